#pragma once
// The working settings of the data module: every key of the kq7.ini
// sections System, Print, Sort and Convert, held under the key's name, plus
// the new-folder values, the QSL sent and received dates, the band and mode
// pick lists, the frequency list and the date formats. Values read from the
// file that are out of range or not numbers fall back to their defaults.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/DateFormatSettings.h"
#include "core/DateTime.h"

namespace kq::core {

class IniFile;

class Settings {
  public:
    // Section System.
    std::string KQLogPath, KQLayoutPath, KQManagerPath, KQTmpPath, KQUserPath;
    std::string KQADIFExportPath;
    bool UseManagerDB = true;
    std::string LastKQD = "sample.kqd";
    std::string LastPQ;  // default: program folder + "kq7pq.dbf"
    bool ClearSearchFields = false;
    bool ConfirmF2 = true;
    int MDIDock = 0;  // 0 top, 1 bottom, 2 left, 3 right
    bool Maximize = false;
    int SlashedZero = 216;
    int LogGridSetup = 0;
    bool MergeLabels = true;
    int BDEDBaseLevel = 4;
    std::string BDELangDriver = "DBWINUS0";
    bool QSLsDate = true;
    bool QSLrDate = true;

    // Section Print.
    std::string LabelDateFormat = "yyyy-mm-dd";
    int LabelTimeFormat = 0;
    int LabelBandFormat = 0;
    std::string PseText = "PSE";
    std::string TnxText = "TNX";
    std::string ManagerText = "via: ";
    int PriRows = 6;
    int PriBoLN = 2;
    std::string QSLsFlag = "Y";
    std::string QSLrFlag = "N";
    bool FillDashes = false;

    // Section Sort.
    int SortTyp = 3;
    bool CfmAgnQ = false;
    bool CfmAllQ = false;
    bool CfmNewB = false;
    bool CfmNewM = false;
    bool PriFiFo = false;
    int IndexOnKQPQ = 0;
    int PageConf = 1;
    bool AutoDeleteKQPQ = false;

    // Section Convert.
    std::string AdifComment = "<COMMENT>";
    bool ImportDupes = false;
    int LastInputType = 23;
    int WriteMode = 2;
    std::string OutputLogPath;  // default: temporary folder + separator
    std::string OutputLogCall;

    // Folders chosen in the configuration dialog, written at shutdown and
    // used from the next start on; empty until one is chosen.
    std::string KQLogPathNew, KQLayoutPathNew, KQManagerPathNew, KQTmpPathNew, KQUserPathNew;

    // The QSL sent and received dates: a date, or none.
    std::optional<DateTime> QSLSentDate;
    std::optional<DateTime> QSLReceivedDate;

    // "" first, then the offered band (mode) names in table order.
    std::vector<std::string> bandPickList;
    std::vector<std::string> modePickList;
    // The FreqFormats lines "band=frequency text" in file order.
    std::vector<std::string> frequencyList;

    DateFormatSettings dateFormats;

    // Settings of a program in programFolder before anything is read.
    explicit Settings(const std::filesystem::path& programFolder = {});

    // The program folder as stored in paths: it ends with the separator.
    const std::string& programFolder() const { return programFolder_; }

    // Reads kq7.ini as at start-up: first-start entries when the file does
    // not exist, System/Print/Sort/DateFormats, the older band section
    // converted, pick lists, FreqFormats (written when missing), Convert,
    // then the five folders (defaulted ones created and written back).
    // `today` gives the QSL dates when QSLsDate/QSLrDate are set.
    void load(IniFile& ini, const DateTime& today);

    // The start-up writes after the batch tables: UseManagerDB = 1 (a 0
    // holds for one run only) and LastKQD as read.
    void writeStartUpKeys(IniFile& ini) const;

    // The shutdown writes, in their fixed order.
    void writeAtShutdown(IniFile& ini) const;

    // The entries a missing kq7.ini starts with.
    static void writeFirstStartEntries(IniFile& ini);
    // Default of BandComboBox2 key n (1..29) and ModeComboBox key n (1..32).
    static bool bandOfferedByDefault(int n);
    static bool modeOfferedByDefault(int n);
    // The 29 default FreqFormats entries in order, as "band=text".
    static const std::vector<std::string>& defaultFrequencyList();

  private:
    void readSystem(const IniFile& ini);
    void readPrint(const IniFile& ini);
    void readSort(const IniFile& ini);
    void readDateFormats(const IniFile& ini);
    void readConvert(const IniFile& ini);
    static void convertOldBandSection(IniFile& ini);
    void buildPickLists(const IniFile& ini);
    void readFrequencyList(IniFile& ini);
    void setUpFolders(IniFile& ini);

    std::string programFolder_;
};

}  // namespace kq::core
