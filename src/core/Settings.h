#pragma once
// The working settings of the data module: every key of the kq7.ini
// sections System, Print, Sort and Convert, held under the key's name, plus
// the new-folder values, the QSL sent and received dates, the band and mode
// pick lists, the frequency list and the date formats. Values read from the
// file that are out of range or not numbers fall back to their defaults.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/DateFormatSettings.h"
#include "core/DateTime.h"
#include "core/WriteMode.h"

namespace kq::core {

class IniFile;
class Settings;

// Where the log windows' status toolbar docks; the values are those of the
// "MDIDock" key.
enum class DockPosition { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// One kq7.ini key of a single setting: where it is stored, how its text
// reads, and the member it fills. Every such key is named once, in the
// table Settings::keys() returns; loading, the shutdown writes and the
// configuration dialog all go through it.
struct SettingKey {
    enum class Kind {
        Bool,
        Integer,       // in [min, max], else the default
        Count,         // an integer; a negative one is the default
        Text,
        NonEmptyText,  // an empty value is the default
        QslMark,       // first letter of Y B D N I -, x meaning -
    };
    using Member = std::variant<bool Settings::*, int Settings::*, std::string Settings::*,
                                DockPosition Settings::*, WriteMode Settings::*>;

    std::string_view section;
    std::string_view name;
    Kind kind;
    Member member;
    int min = 0;
    int max = 0;
};

class Settings {
  public:
    // Section System.
    std::string logFolder, layoutFolder, managerFolder, tempFolder, userFolder;
    std::string queueAdifExportFile;
    bool useManagerDatabase = true;
    std::string lastLayoutFile = "sample.kqd";
    std::string printQueueFile;  // default: program folder + "kq7pq.dbf"
    bool clearSearchFieldsAfterFill = false;
    bool confirmFillWithoutMatch = true;
    DockPosition statusToolbarDock = DockPosition::Top;
    bool maximizeLogWindows = false;
    int slashedZeroCode = 216;
    int logGridColumnSet = 0;
    bool mergeLabels = true;
    int dbaseLevel = 4;
    std::string languageDriver = "DBWINUS0";
    bool qslSentDateIsToday = true;
    bool qslReceivedDateIsToday = true;

    // Section Print.
    std::string labelDateFormat = "yyyy-mm-dd";
    int labelTimeFormat = 0;
    int labelBandFormat = 0;
    std::string pseText = "PSE";
    std::string tnxText = "TNX";
    std::string managerText = "via: ";
    int qsoLinesPerLabel = 6;
    int footerLinesPerLabel = 2;
    std::string qslSentMark = "Y";
    std::string qslReceivedMark = "N";
    bool fillEmptyLinesWithDashes = false;
    // The print preview's "Show label outlines".
    bool previewLabelOutlines = false;

    // Section Sort.
    int qsoOrderOnLabel = 3;
    bool confirmAgainIfConfirmed = false;
    bool confirmAllQsos = false;
    bool confirmOnlyNewBands = false;
    bool confirmOnlyNewModes = false;
    bool earliestQsoFirst = false;
    int printQueueOrder = 0;
    int askEveryPages = 1;
    bool emptyQueueAfterPrint = false;

    // Section Convert.
    std::string adifCommentTag = "<COMMENT>";
    bool importDuplicates = false;
    int lastInputFormat = 23;
    WriteMode writeMode = WriteMode::Overwrite;
    std::string outputLogFolder;  // default: temporary folder + separator
    std::string outputLogCall;

    // Folders chosen in the configuration dialog, written at shutdown and
    // used from the next start on; empty until one is chosen.
    std::string newLogFolder, newLayoutFolder, newManagerFolder, newTempFolder, newUserFolder;

    // The QSL sent and received dates: a date, or none.
    std::optional<DateTime> qslSentDate;
    std::optional<DateTime> qslReceivedDate;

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

    // The keys of the single settings of sections System, Print, Sort and
    // Convert, in the order they are read.
    static const std::vector<SettingKey>& keys();
    // The key that stores member (which must have one).
    static const SettingKey& keyOf(SettingKey::Member member);
    // The member's value as the key stores it.
    std::string storedText(const SettingKey& key) const;
    // Writes the member's value under its key.
    void write(IniFile& ini, SettingKey::Member member) const;

    // The entries a missing kq7.ini starts with.
    static void writeFirstStartEntries(IniFile& ini);
    // Default of BandComboBox2 key n (1..29) and ModeComboBox key n (1..32).
    static bool bandOfferedByDefault(int n);
    static bool modeOfferedByDefault(int n);
    // The 29 default FreqFormats entries in order, as "band=text".
    static const std::vector<std::string>& defaultFrequencyList();

  private:
    void read(const IniFile& ini, const SettingKey& key, const Settings& defaults);
    static void writeText(IniFile& ini, SettingKey::Member member, std::string_view text);
    void readDateFormats(const IniFile& ini);
    static void convertOldBandSection(IniFile& ini);
    void buildPickLists(const IniFile& ini);
    void readFrequencyList(IniFile& ini);
    void setUpFolders(IniFile& ini);

    std::string programFolder_;
};

}  // namespace kq::core
