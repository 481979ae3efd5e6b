#pragma once
// What the conversion wizard does, without its window: the input list
// (AddInputLog with counting, the call take-over and the remembered folder
// and specification of each format), the output and its rules, the write
// modes against an existing own log, the date range and the three options,
// the run with its protocol lines and sums, macros and the export options.
// The wizard window and `kq7cli convert` both drive this one class.

#include <functional>
#include <string>
#include <vector>

#include "convert/ConversionEngine.h"
#include "convert/ExportOptions.h"
#include "convert/FormatList.h"
#include "convert/LogMacro.h"
#include "convert/LogSpec.h"

namespace kq::core {
class IniFile;
class Settings;
}  // namespace kq::core

namespace kq::convert {

class ConversionWizard {
  public:
    struct Input {
        LogSpec spec;
        bool ticked = false;  // analysed without a problem
        bool greyed = false;  // analysed with problems, or the analysis failed
    };

    // How a run ends.
    struct RunResult {
        bool cancelled = false;
        bool written = false;             // the writer succeeded (or had nothing to write)
        std::vector<std::string> failed;  // "file: why" of each input that could not be read
        std::string writeError;           // why writing failed
    };

    // Where Start on the output page leads.
    enum class StartStep { Fields, WriteMode, Protocol, Stay };

    static constexpr const char* kPathMissing = "Path does not exist!";
    static constexpr const char* kLogOpen =
        "This log is still open!\r\nClose the log first or choose another filename.";
    static constexpr const char* kAborted = "Import aborted.";

    ConversionWizard(ConversionEngine& engine, core::IniFile& ini, core::Settings& settings,
                     core::UserInterface& ui);

    // Reads the "Convert" settings, selects the input format of
    // LastInputType (else the first input entry) and the own log as output.
    void open();
    // Stores LastInputType, OutputLogPath, OutputLogCall and WriteMode.
    void close();

    // Logs open in log windows ("name.kq7"): never written over.
    void setOpenLogs(std::vector<std::string> names) { openLogs_ = std::move(names); }

    // ---- input
    LogFormat inputFormat() const { return inputFormat_; }
    void setInputFormat(LogFormat format);
    // The folder to look for inputs of the current format in: the log folder
    // for own logs, else the remembered "ImportPath" of the format.
    std::string inputFolder() const;
    std::string fileMask() const;  // "*." + extension
    const std::string& specificationName() const { return specName_; }
    // Takes a confirmed specification name for the current format ("ImportSpec").
    void setSpecificationName(const std::string& name);
    // Opens the specification wizard for an input whose specification is
    // not confirmed; true when confirmed. Unset: the input stays unconfirmed.
    std::function<bool(LogSpec&)> specificationWizard;

    // Files chosen in the file dialog: a wrong extension is told and skipped,
    // the others are added. The number added.
    int addChosenFiles(const std::vector<std::string>& paths);
    bool addInputLog(const std::string& path, bool asFirst = false);
    const std::vector<Input>& inputs() const { return inputs_; }
    long long totalQsos() const { return total_; }
    std::string totalText() const { return std::to_string(total_) + " QSOs"; }
    void removeInput(std::size_t index);
    void clearInputs();
    void setComment(std::size_t index, const std::string& comment);
    // "Anal&yze log" on one input; true when it could be read.
    bool analyze(std::size_t index);
    // Why the last addInputLog failed (the reader's words).
    const std::string& lastError() const { return lastError_; }

    // ---- output
    LogFormat outputFormat() const { return outputFormat_; }
    void setOutputFormat(LogFormat format);
    const std::string& outputFolder() const { return outputFolder_; }
    const std::string& outputFileName() const { return outputFileName_; }
    const std::string& outputCall() const { return outputCall_; }
    void setOutputFileName(const std::string& name);
    void setOutputCall(const std::string& call);
    // Leaving the folder field: false after "Path does not exist!".
    bool leaveOutputFolder(const std::string& typed);
    // Leaving the file-name field: false when the user must change it (the
    // log is open, or replacing was refused).
    bool leaveOutputFileName();
    // An empty call becomes the call of the existing output (or the
    // remembered one).
    void takeOutputCall();
    bool outputFolderFixed() const { return outputFormat_ == LogFormat::OwnLog; }
    bool outputFileNameUsed() const { return outputFormat_ != LogFormat::LogSearchApplet; }
    bool callUsed() const;
    bool startEnabled() const;
    std::string outputPath() const;
    bool outputExists() const;
    bool outputLogOpen() const;
    // Asks once whether an existing output may be replaced.
    bool agreeToReplace();
    void setReplaceAgreed(bool agreed) { replaceAgreed_ = agreed; }
    bool startsConversion() const { return outputFormat_ == LogFormat::OwnLog; }

    WriteMode writeMode = WriteMode::Overwrite;
    std::string dateFrom, dateTo;  // as typed: everything but digits is dropped
    bool onlyUnsentQsos = false, removeContestExchanges = false, standardReports = false;

    // Start on the output page.
    StartStep startFromOutputPage();

    // ---- export options of the Fields page
    ExportOptions exportOptions;
    void loadExportOptions();
    void saveExportOptions(LogSpec& out);

    // ---- the run
    // Called with each protocol line as it is added.
    std::function<void(const std::string&)> onProtocolLine;
    // Called when reading ends and writing begins.
    std::function<void()> onWriting;
    const std::vector<std::string>& protocol() const { return protocol_; }
    const std::string& inputSum() const { return inputSum_; }
    const std::string& outputSum() const { return outputSum_; }
    // Start steps 2 to 8. With stopOnFailedInput nothing is written when an
    // input could not be read or held no QSO (kq7cli); the wizard goes on
    // with the next input and writes what was read.
    RunResult convert(bool stopOnFailedInput = false);
    void cancel() { engine_.cancelConversion(); }
    bool errorLogWritten() const { return errorLogWritten_; }
    const std::string& errorLogFileName() const { return engine_.errorLogFileName; }
    const LogSpec& output() const { return output_; }

    // ---- macros
    void saveMacroAs(const std::string& path);  // writes now and again at the start
    const std::string& macroFile() const { return macroFile_; }
    void writeMacro(const std::string& path);
    // Reads a macro into the input list and the output; false when an input
    // could not be added.
    bool readMacro(const std::string& path);
    RunResult performMacro(const std::string& path, bool stopOnFailedInput = false);
    // Macro files of the user folder, by name without extension, sorted.
    std::vector<std::string> macroNames() const;
    std::string macroPath(const std::string& name) const;
    bool performingMacro() const { return macroRun_; }

    // "file: why" when an ADIF file ends inside a QSO record (a file cut
    // off in copying); empty otherwise. Only the file's end is read.
    static std::string cutOffRecord(const std::string& adifFile);

    ConversionEngine& engine() { return engine_; }
    core::IniFile& ini() { return ini_; }
    core::UserInterface& ui() { return ui_; }
    const core::Settings& settings() const { return settings_; }

  private:
    std::string rememberedFolder(LogFormat format) const;
    RunResult run(bool stopOnFailedInput);
    void protocolLine(const std::string& line);
    std::string folderWithSeparator(std::string folder) const;
    void buildOutputSpec();

    ConversionEngine& engine_;
    core::IniFile& ini_;
    core::Settings& settings_;
    core::UserInterface& ui_;

    std::vector<Input> inputs_;
    long long total_ = 0;
    LogFormat inputFormat_ = LogFormat::Adif;
    LogFormat outputFormat_ = LogFormat::OwnLog;
    std::string specName_;
    std::string outputFolder_, outputFileName_, outputCall_;
    std::string rememberedFileName_;
    bool replaceAgreed_ = false;
    std::vector<std::string> openLogs_;
    LogSpec output_;
    std::string macroFile_;
    bool macroRun_ = false;
    std::vector<std::string> protocol_;
    std::string inputSum_, outputSum_;
    bool errorLogWritten_ = false;
    std::string lastError_;
};

}  // namespace kq::convert
