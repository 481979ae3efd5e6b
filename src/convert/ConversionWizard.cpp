/*
 * Drives the log-conversion wizard without its window. It keeps a list of input logs and a running
 * QSO total: the engine counts each input once when it is added. It also keeps the output format,
 * folder, file name and call, and loads and stores remembered folders, specification names and
 * output choices through the ini file and `Settings`. `convert` gives every input the run's date
 * range and options, puts an existing own log first when updating, builds the output spec and
 * hands over to `run`, which reads the inputs from the front and then writes once. Macros store
 * the inputs and the output spec and replay them through `readMacro` and `run`.
 */
#include "convert/ConversionWizard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Cp1252Text.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;
using logs::LogFiles;

namespace {

constexpr const char* kImportPath = "ImportPath";
constexpr const char* kImportSpec = "ImportSpec";

// The format number as a decimal string, used as the key under "ImportPath" and "ImportSpec", so
// each format keeps its own folder and specification.
std::string key(LogFormat f) { return std::to_string(formatNumber(f)); }

// Takes the part after the last slash or backslash, or the whole string when there is none. For
// example, "C:\logs\a.adi" gives "a.adi". A path that ends in a separator gives an empty name.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the part before the last separator, without the separator, or an empty string when there
// is none. For example, "C:\logs\a.adi" gives "C:\logs".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The extension as it is told in the wrong-extension message: with its dot.
std::string extensionOf(const std::string& path) {
    // Only the file name is searched, so a dot in a folder name is never taken. For example,
    // "a.b.adi" gives ".adi", and "dir.x/log" gives "".
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Keeps only the ASCII digits, in order. For example, "1/2-34" gives "1234".
std::string digitsOnly(const std::string& typed) {
    std::string d;
    for (char c : typed)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// Compares case-insensitively, for ASCII letters only. Separators are not normalised, so "a/b" and
// "a\b" count as different paths.
bool samePath(const std::string& a, const std::string& b) {
    return core::asciiLower(a) == core::asciiLower(b);
}

}  // namespace

// Only references are held: the engine, ini file, settings and user interface must outlive the
// wizard.
ConversionWizard::ConversionWizard(ConversionEngine& engine, core::IniFile& ini,
                                   core::Settings& settings, core::UserInterface& ui)
    : engine_(engine), ini_(ini), settings_(settings), ui_(ui) {}

// An empty folder falls back to the temp folder. A '/' is appended unless the folder already ends
// in '/' or '\'. For example, "C:\out" becomes "C:\out/", and with no temp folder the result is
// "/".
std::string ConversionWizard::folderWithSeparator(std::string folder) const {
    if (folder.empty()) folder = settings_.tempFolder;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}

void ConversionWizard::open() {
    writeMode = settings_.writeMode;
    // The last input format is taken only if it is listed and readable. Otherwise the first input
    // entry is used, so `inputFormats()` must not be empty.
    const FormatEntry* last = FormatList::find(settings_.lastInputFormat);
    inputFormat_ =
        last && last->readable ? last->format : FormatList::inputFormats().front()->format;
    output_ = LogSpec{};
    output_.format = LogFormat::OwnLog;
    output_.bandOrMhz = -1;
    outputFolder_ = folderWithSeparator(settings_.outputLogFolder);
    // `setOutputFormat(OwnLog)` sets the final folder (the log folder) and the remembered file
    // name with the own-log extension.
    setOutputFormat(LogFormat::OwnLog);
    // Records left in the engine from an earlier run are dropped before any input is counted.
    engine_.records().clear();
    setInputFormat(inputFormat_);
}

void ConversionWizard::close() {
    // The members are copied into `settings_` first, and only these four are written. A write
    // failure is only warned about, and the input list is cleared either way.
    settings_.lastInputFormat = formatNumber(inputFormat_);
    settings_.outputLogCall = outputCall_;
    settings_.writeMode = writeMode;
    try {
        settings_.write(ini_, &core::Settings::lastInputFormat);
        settings_.write(ini_, &core::Settings::outputLogFolder);
        settings_.write(ini_, &core::Settings::outputLogCall);
        settings_.write(ini_, &core::Settings::writeMode);
    } catch (const std::exception& e) {
        ui_.warning(e.what());
    }
    clearInputs();
}

// ---------------------------------------------------------------- input

void ConversionWizard::setInputFormat(LogFormat format) {
    inputFormat_ = format;
    // Empty when no specification is remembered for this format.
    specName_ = ini_.readString(kImportSpec, key(format), "");
}

std::string ConversionWizard::rememberedFolder(LogFormat format) const {
    // Own logs always come from the log folder. Other formats use their remembered "ImportPath",
    // or the temp folder when none is stored.
    if (format == LogFormat::OwnLog) return settings_.logFolder;
    return ini_.readString(kImportPath, key(format), folderWithSeparator({}));
}

std::string ConversionWizard::inputFolder() const { return rememberedFolder(inputFormat_); }

std::string ConversionWizard::fileMask() const {
    const FormatEntry* e = FormatList::find(inputFormat_);
    // For example, extension "adi" gives "*.adi". A format without a list entry gives "*.*".
    return "*." + std::string(e ? e->extension : "*");
}

void ConversionWizard::setSpecificationName(const std::string& name) {
    // The member is set before the ini write, so it stays changed even when writing fails and only
    // a warning is shown.
    specName_ = name;
    try {
        ini_.writeString(kImportSpec, key(inputFormat_), name);
    } catch (const std::exception& e) {
        ui_.warning(e.what());
    }
}

int ConversionWizard::addChosenFiles(const std::vector<std::string>& paths) {
    const FormatEntry* e = FormatList::find(inputFormat_);
    int added = 0;
    for (const std::string& path : paths) {
        // The extension check is skipped when the format has no list entry. The count includes
        // only paths that `addInputLog` accepted; duplicates return false and are not counted.
        if (e && !FormatList::hasExtension(path, inputFormat_)) {
            ui_.warning("Wrong file extension: " + extensionOf(path) + "\n\r" +
                        "Change it to: " + "." + std::string(e->extension));
            continue;
        }
        if (addInputLog(path)) ++added;
    }
    return added;
}

bool ConversionWizard::addInputLog(const std::string& path, bool asFirst) {
    // A path already listed (compared case-insensitively) is refused unless `asFirst` is set. With
    // `asFirst`, the old entry is removed and its QSOs taken off the total, so the log is counted
    // once, at the front.
    lastError_.clear();
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (!samePath(inputs_[i].spec.fileName, path)) continue;
        // A plain duplicate returns false with `lastError_` left empty, so callers see no reason
        // text.
        if (!asFirst) return false;
        total_ -= inputs_[i].spec.qsoCount;
        inputs_.erase(inputs_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    LogSpec spec;
    spec.fileName = path;
    std::error_code ec;
    // The time is read without throwing; on error `fileDate` keeps its default.
    const auto modified = fs::last_write_time(path, ec);
    if (!ec)
        spec.fileDate =
            std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count();
    // `asFirst` is used for the existing own log in an update, so its format is forced to the own
    // log whatever input format is selected.
    spec.format = asFirst ? LogFormat::OwnLog : inputFormat_;
    spec.specName = specName_;
    const FormatEntry* entry = FormatList::find(spec.format);
    // For dBase-kind formats, a fixed specification name wins over the remembered one. A matching
    // ".kqid" file in the user folder supplies the date format, band/MHz and field list, and marks
    // the spec checked so the specification wizard is not opened.
    if (entry && entry->specification == SpecificationKind::Dbase) {
        if (!entry->fixedSpecificationName.empty())
            spec.specName = std::string(entry->fixedSpecificationName);
        const fs::path kqid = fs::path(settings_.userFolder) / (spec.specName + ".kqid");
        if (!spec.specName.empty() && fs::is_regular_file(kqid, ec)) {
            const core::IniFile specFile(kqid);
            spec.dateFormat = specFile.readString("Options", "DateFormat", spec.dateFormat);
            spec.bandOrMhz = specFile.readInteger("Options", "BandOrMHz", spec.bandOrMhz);
            spec.fields = specFile.readSection("Fields");
            spec.specChecked = true;
        }
    }

    // A count-only read. `countOnly` is reset afterwards whether or not the read succeeded, so
    // later full reads are not affected. The `qsoCount` and `callSign` used below are what this
    // read leaves in `spec`.
    engine_.countOnly = true;
    engine_.beginConversion(outputFormat_, true);
    const bool counted = engine_.readLog(spec);
    engine_.countOnly = false;
    // On failure nothing is listed and the total does not change. Failures of other formats are
    // warned about here.
    if (!counted) {
        lastError_ =
            engine_.lastError().empty() ? path + ": the log cannot be read" : engine_.lastError();
        // The own-log reader has told the user already.
        if (spec.format != LogFormat::OwnLog) ui_.warning(lastError_);
        return false;
    }

    total_ += spec.qsoCount;
    // The first input accepted while the call is empty sets it: its own call sign, or else the
    // remembered output call. Later inputs do not change a call that is already set.
    if (outputCall_.empty())
        outputCall_ = !spec.callSign.empty() ? spec.callSign : settings_.outputLogCall;
    // The first accepted input names the output: its file name gets the output format's extension
    // and is lowercased. It is also stored in `rememberedFileName_` so switching formats keeps it.
    // The applet output has no file name, so only its folder is reset.
    if (outputFileName_.empty()) {
        if (outputFormat_ == LogFormat::LogSearchApplet) {
            outputFolder_ = folderWithSeparator({});
        } else {
            outputFileName_ =
                core::asciiLower(FormatList::withExtension(fileNameOf(path), outputFormat_));
            rememberedFileName_ = outputFileName_;
        }
    }
    Input input;
    input.spec = std::move(spec);
    // The tick starts as the spec's analysed flag; `analyze` changes it later.
    input.ticked = input.spec.analyzed;
    if (asFirst)
        inputs_.insert(inputs_.begin(), std::move(input));
    else
        inputs_.push_back(std::move(input));
    // The reference is taken after insertion, so it points at the element in its new place in the
    // vector.
    const LogSpec& added = asFirst ? inputs_.front().spec : inputs_.back().spec;
    try {
        if (added.format != LogFormat::OwnLog)
            ini_.writeString(kImportPath, key(added.format), folderWithSeparator(folderOf(path)));
        if (!added.specName.empty())
            ini_.writeString(kImportSpec, key(added.format), added.specName);
    } catch (const std::exception& e) {
        ui_.warning(e.what());
    }
    // The wizard opens only for a format that needs a specification, whose spec is not already
    // checked, and only when a callback is set.
    if (entry && entry->specification != SpecificationKind::None && !added.specChecked &&
        specificationWizard) {
        LogSpec& s = asFirst ? inputs_.front().spec : inputs_.back().spec;
        if (specificationWizard(s)) {
            s.specChecked = true;
            setSpecificationName(s.specName);
        }
    }
    return true;
}

void ConversionWizard::removeInput(std::size_t index) {
    // An index out of range is ignored. When the list becomes empty, `clearInputs` sets the total
    // to exactly 0.
    if (index >= inputs_.size()) return;
    total_ -= inputs_[index].spec.qsoCount;
    inputs_.erase(inputs_.begin() + static_cast<std::ptrdiff_t>(index));
    if (inputs_.empty()) clearInputs();
}

void ConversionWizard::clearInputs() {
    inputs_.clear();
    total_ = 0;
}

void ConversionWizard::setComment(std::size_t index, const std::string& comment) {
    // The comment is cut to its first 60 bytes.
    if (index < inputs_.size()) inputs_[index].spec.comment = comment.substr(0, 60);
}

bool ConversionWizard::analyze(std::size_t index) {
    if (index >= inputs_.size()) return false;
    Input& input = inputs_[index];
    // A full read (not count-only) so that the engine counts errors.
    const std::int32_t counted = input.spec.qsoCount;
    engine_.countOnly = false;
    engine_.beginConversion(outputFormat_, true);
    const bool ok = engine_.readLog(input.spec);
    // A read can leave `qsoCount` at 0. The count from adding is then kept, because `removeInput`
    // and `run` subtract `qsoCount` from the total, and the total must stay in step with them.
    if (input.spec.qsoCount == 0) input.spec.qsoCount = counted;
    if (!ok) {
        input.greyed = true;
        input.ticked = false;
        lastError_ = engine_.lastError();
        if (!lastError_.empty() && input.spec.format != LogFormat::OwnLog) ui_.warning(lastError_);
        return false;
    }
    // A negative `errorCount` is read as "no errors": the input is ticked. Zero or more is shown
    // as a count, for example "3 error(s)!", and the input is greyed and unticked.
    if (engine_.errorCount < 0) {
        input.ticked = true;
        input.greyed = false;
    } else {
        ui_.warning(std::to_string(engine_.errorCount) + " error(s)!");
        input.ticked = false;
        input.greyed = true;
    }
    input.spec.analyzed = true;
    return true;
}

// ---------------------------------------------------------------- output

void ConversionWizard::setOutputFormat(LogFormat format) {
    // The current name of a file-based, non-own output is remembered before switching. For
    // example, "a.adi" survives a switch to the own log and comes back, with the new extension, on
    // a switch to another format.
    if (outputFormat_ != LogFormat::OwnLog && outputFormat_ != LogFormat::LogSearchApplet &&
        !outputFileName_.empty())
        rememberedFileName_ = outputFileName_;
    outputFormat_ = format;
    switch (format) {
        case LogFormat::LogSearchApplet:
            outputFolder_ = folderWithSeparator(settings_.outputLogFolder);
            outputFileName_.clear();
            break;
        case LogFormat::OwnLog:
            outputFolder_ = folderWithSeparator(settings_.logFolder);
            // The own log always takes the remembered name, even an empty one, replacing the
            // current name.
            outputFileName_ = rememberedFileName_;
            break;
        default:
            outputFolder_ = folderWithSeparator(settings_.outputLogFolder);
            if (outputFileName_.empty()) outputFileName_ = rememberedFileName_;
            break;
    }
    if (!outputFileName_.empty())
        outputFileName_ = FormatList::withExtension(outputFileName_, format);
}

void ConversionWizard::setOutputFileName(const std::string& name) {
    // Only the file-name part is kept; any typed folder is dropped. An empty name does not erase
    // the remembered one.
    outputFileName_ = fileNameOf(name);
    if (!outputFileName_.empty()) rememberedFileName_ = outputFileName_;
}

void ConversionWizard::setOutputCall(const std::string& call) {
    // Upper-cased (ASCII only) and cut to 13 characters.
    outputCall_ = core::asciiUpper(call).substr(0, 13);
}

bool ConversionWizard::leaveOutputFolder(const std::string& typed) {
    // The own-log folder is fixed: the typed text is ignored and true is returned.
    if (outputFormat_ == LogFormat::OwnLog) {
        outputFolder_ = folderWithSeparator(settings_.logFolder);
        return true;
    }
    // An empty entry becomes the temp folder. The folder must exist as a directory. It is stored
    // both in the member and in the settings, which `close` writes out.
    const std::string folder = folderWithSeparator(typed);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        ui_.warning(kPathMissing);
        return false;
    }
    outputFolder_ = folder;
    settings_.outputLogFolder = folder;
    if (!outputFileName_.empty())
        outputFileName_ = FormatList::withExtension(outputFileName_, outputFormat_);
    takeOutputCall();
    // Refusing to replace keeps the user in the folder field. Once the user has agreed,
    // `agreeToReplace` does not ask again.
    if (outputExists() && !agreeToReplace()) return false;
    return true;
}

void ConversionWizard::takeOutputCall() {
    // Does nothing when a call is already set or when there is no existing output to read a call
    // from.
    if (!outputCall_.empty() || !outputExists()) return;
    const FormatEntry* e = FormatList::find(outputFormat_);
    // The existing output is read in count-only mode only when its format is readable and carries
    // its own call. An own log is read through its descriptor in the log folder. The read result
    // is ignored: an empty call sign falls through to the remembered call below.
    if (e && e->readable && e->ownCall) {
        LogSpec probe;
        probe.fileName = outputFormat_ == LogFormat::OwnLog
                             ? LogFiles::descriptorPath(settings_.logFolder, outputFileName_)
                             : outputPath();
        probe.format = outputFormat_;
        engine_.countOnly = true;
        engine_.beginConversion(outputFormat_, true);
        engine_.readLog(probe);
        engine_.countOnly = false;
        outputCall_ = probe.callSign;
    }
    if (outputCall_.empty()) outputCall_ = settings_.outputLogCall;
}

bool ConversionWizard::leaveOutputFileName() {
    // The extension is fixed first so that the open-log and existence checks look at the name that
    // will actually be written.
    if (!outputFileName_.empty())
        outputFileName_ = FormatList::withExtension(outputFileName_, outputFormat_);
    // An open own log is refused before any call is taken or any replace question is asked.
    if (outputFormat_ == LogFormat::OwnLog && outputLogOpen()) {
        ui_.warning(kLogOpen);
        return false;
    }
    takeOutputCall();
    if (outputExists() && !agreeToReplace()) return false;
    return true;
}

bool ConversionWizard::callUsed() const {
    const FormatEntry* e = FormatList::find(outputFormat_);
    // True only when the format's entry marks it as carrying its own call.
    return e && e->ownCall;
}

bool ConversionWizard::startEnabled() const {
    // A call needs more than two characters: "AB" keeps Start disabled, "ABC" enables it. The
    // applet output needs a folder instead of a file name.
    if (outputFormat_ == LogFormat::LogSearchApplet)
        return !outputFolder_.empty() && outputCall_.size() > 2;
    if (callUsed()) return !outputFileName_.empty() && outputCall_.size() > 2;
    return !outputFileName_.empty();
}

std::string ConversionWizard::outputPath() const {
    // The applet writes into a folder. Other formats join the folder and the name, so the folder
    // has to end in a separator.
    if (outputFormat_ == LogFormat::LogSearchApplet) return outputFolder_;
    return outputFolder_ + outputFileName_;
}

bool ConversionWizard::outputExists() const {
    // The applet output never counts as existing, so it never asks to replace. An own log is
    // looked up by its descriptor in the log folder, not in `outputFolder_`.
    if (outputFormat_ == LogFormat::LogSearchApplet || outputFileName_.empty()) return false;
    std::error_code ec;
    if (outputFormat_ == LogFormat::OwnLog)
        return fs::exists(LogFiles::descriptorPath(settings_.logFolder, outputFileName_), ec);
    return fs::exists(outputPath(), ec);
}

bool ConversionWizard::outputLogOpen() const {
    if (outputFormat_ != LogFormat::OwnLog || outputFileName_.empty()) return false;
    // Both the output name and each open name are reduced with `LogFiles::logName` before they are
    // compared.
    const std::string name = LogFiles::logName(outputFileName_);
    for (const std::string& open : openLogs_)
        if (LogFiles::logName(open) == name) return true;
    // A log window of another KQ, or kq7cli, may hold it too.
    return dbase::Table::isInUse(LogFiles::tablePath(settings_.logFolder, name));
}

bool ConversionWizard::agreeToReplace() {
    // A "yes" is kept until `setReplaceAgreed` resets it. A "no" stores false, so the question is
    // asked again next time.
    if (replaceAgreed_) return true;
    const core::Answer a =
        ui_.message(core::MessageKind::Warning,
                    outputPath() + " exists already." + "\n\r" + "You want to replace it?",
                    core::ButtonYes | core::ButtonNo);
    replaceAgreed_ = a == core::Answer::Yes;
    return replaceAgreed_;
}

ConversionWizard::StartStep ConversionWizard::startFromOutputPage() {
    // Formats with a field page always go to Fields, with their options loaded. An existing own
    // log goes to WriteMode unless it is open (then Stay). Everything else goes straight to
    // Protocol.
    if (FormatList::hasFieldPage(outputFormat_)) {
        loadExportOptions();
        return StartStep::Fields;
    }
    if (outputFormat_ == LogFormat::OwnLog && outputExists()) {
        if (outputLogOpen()) {
            ui_.warning(kLogOpen);
            return StartStep::Stay;
        }
        return StartStep::WriteMode;
    }
    return StartStep::Protocol;
}

void ConversionWizard::loadExportOptions() {
    exportOptions = ExportOptions::load(settings_.userFolder, outputFormat_);
}

void ConversionWizard::saveExportOptions(LogSpec& out) {
    // A failure to save the options is only warned about; they are applied to `out` either way.
    try {
        exportOptions.save(settings_.userFolder, out.format);
    } catch (const std::exception& e) {
        ui_.warning(e.what());
    }
    exportOptions.applyTo(out);
}

// ---------------------------------------------------------------- run

void ConversionWizard::protocolLine(const std::string& line) {
    // The line is always stored, and it is also passed to the callback when one is set.
    protocol_.push_back(line);
    if (onProtocolLine) onProtocolLine(line);
}

void ConversionWizard::buildOutputSpec() {
    // Built from scratch, so nothing from an earlier spec or macro is left over. An own log is
    // named by its descriptor path in the log folder.
    output_ = LogSpec{};
    output_.fileName = outputFormat_ == LogFormat::OwnLog
                           ? LogFiles::descriptorPath(settings_.logFolder, outputFileName_)
                           : outputPath();
    output_.format = outputFormat_;
    output_.callSign = outputCall_;
    output_.writeMode = writeMode;
    output_.onlyUnsentQsos = onlyUnsentQsos;
    output_.removeContestExchanges = removeContestExchanges;
    output_.standardReports = standardReports;
    output_.dateFrom = digitsOnly(dateFrom);
    output_.dateTo = digitsOnly(dateTo);
    if (FormatList::hasFieldPage(outputFormat_)) exportOptions.applyTo(output_);
}

ConversionWizard::RunResult ConversionWizard::convert(bool stopOnFailedInput) {
    // Clears the state of any earlier run, including a macro run, so these sums and the protocol
    // describe only this run.
    macroRun_ = false;
    protocol_.clear();
    inputSum_.clear();
    outputSum_.clear();
    errorLogWritten_ = false;
    RunResult result;
    // An open own log is refused before anything is read or changed.
    if (outputFormat_ == LogFormat::OwnLog && outputLogOpen()) {
        ui_.warning(kLogOpen);
        result.failed.push_back(outputPath() + ": the log is open");
        return result;
    }
    // Each reader filters by its own spec, so every input gets the run's date range and the three
    // options.
    for (Input& input : inputs_) {
        input.spec.dateFrom = digitsOnly(dateFrom);
        input.spec.dateTo = digitsOnly(dateTo);
        input.spec.onlyUnsentQsos = onlyUnsentQsos;
        input.spec.removeContestExchanges = removeContestExchanges;
        input.spec.standardReports = standardReports;
    }
    // An update reads the existing log first, as one more input.
    if (outputFormat_ == LogFormat::OwnLog && outputExists() && writeMode != WriteMode::Overwrite) {
        const std::string log = LogFiles::descriptorPath(settings_.logFolder, outputFileName_);
        if (!addInputLog(log, true)) {
            // Writing without its QSOs would lose them: the log stays as it is.
            const std::string why =
                log + ": the log cannot be read to update it; it is left as it is";
            ui_.warning(why);
            result.failed.push_back(why);
            return result;
        }
    }
    // The call is remembered in the settings before the output spec is built.
    settings_.outputLogCall = outputCall_;
    buildOutputSpec();
    if (FormatList::hasFieldPage(outputFormat_)) saveExportOptions(output_);
    // A macro named by `saveMacroAs` is written again with the final inputs and output. A failure
    // is only warned about and the run goes on.
    if (!macroFile_.empty()) {
        try {
            writeMacro(macroFile_);
        } catch (const std::exception& e) {
            ui_.warning(e.what());
        }
    }
    return run(stopOnFailedInput);
}

ConversionWizard::RunResult ConversionWizard::run(bool stopOnFailedInput) {
    RunResult result;
    // A macro run always overwrites, whatever write mode is stored in its output spec.
    engine_.writeMode = macroRun_ ? WriteMode::Overwrite : output_.writeMode;
    engine_.beginConversion(output_.format, false);
    engine_.records().clear();
    // The total is captured before the loop, because reading subtracts from `total_`; the captured
    // value is used in the input sum.
    const long long total = total_;
    // Inputs are consumed from the front: each is erased after its read, whether it succeeded or
    // failed. Only a cancel leaves inputs in the list.
    while (!inputs_.empty() && !engine_.cancelRequested()) {
        LogSpec& spec = inputs_.front().spec;
        protocolLine("Reading: " + fileNameOf(spec.fileName));
        engine_.countOnly = false;
        if (!macroRun_) ++engine_.logsRead;
        const std::int32_t before = engine_.qsosRead;
        if (!engine_.readLog(spec)) {
            const std::string why = engine_.lastError().empty()
                                        ? spec.fileName + ": the log cannot be read"
                                        : engine_.lastError();
            result.failed.push_back(why);
            protocolLine("Not read: " + why);
        } else if (stopOnFailedInput && engine_.qsosRead == before && !engine_.cancelRequested()) {
            result.failed.push_back(spec.fileName + ": no QSO of " +
                                    FormatList::describe(spec.format) + " found in it");
        } else if (spec.format == LogFormat::Adif) {
            const std::string cut = cutOffRecord(spec.fileName);
            if (!cut.empty()) {
                protocolLine(cut);
                if (stopOnFailedInput) result.failed.push_back(cut);
            }
        }
        total_ -= spec.qsoCount;
        inputs_.erase(inputs_.begin());
    }
    if (inputs_.empty()) total_ = 0;
    // On cancel, the records read so far are dropped and nothing is written. The remaining inputs
    // keep their part of the total.
    if (engine_.cancelRequested()) {
        engine_.records().clear();
        ui_.information(kAborted);
        result.cancelled = true;
        return result;
    }
    // With the stop flag, any failed input discards every record read, so nothing is written.
    if (stopOnFailedInput && !result.failed.empty()) {
        engine_.records().clear();
        return result;
    }
    // For example, 98 read OK of 100, with 100 read, gives "98 QSOs read OK of 100" followed by "2
    // read errors.".
    inputSum_ = std::to_string(engine_.qsosReadOk) + " QSOs read OK of " + std::to_string(total);
    if (engine_.qsosRead != engine_.qsosReadOk)
        inputSum_ +=
            "         " + std::to_string(engine_.qsosRead - engine_.qsosReadOk) + " read errors.";
    if (onWriting) onWriting();
    if (output_.format == LogFormat::LogSearchApplet) {
        const FormatEntry* e = FormatList::find(output_.format);
        protocolLine("Writing: " + std::string(e ? e->name : "") + " Files");
    } else {
        protocolLine("Writing: " + fileNameOf(output_.fileName));
    }
    const bool hadRecords = engine_.recordCount() > 0;
    const bool ok = engine_.writeLog(output_);
    // True only when the writer succeeded and there were records to write.
    result.written = ok && hadRecords;
    if (!ok) {
        result.writeError = engine_.lastError().empty()
                                ? output_.fileName + ": the log cannot be written"
                                : engine_.lastError();
        protocolLine("Not written: " + result.writeError);
    }
    // The gap between QSOs read OK and QSOs written is reported as dupes (not in macro runs). For
    // example, 98 read OK and 95 written gives "3 dupes ignored.".
    if (!macroRun_ && engine_.qsosWritten != engine_.qsosReadOk)
        protocolLine("         " + std::to_string(engine_.qsosReadOk - engine_.qsosWritten) +
                     " dupes ignored.");
    protocolLine("Finished.");
    outputSum_ = std::to_string(engine_.qsosWritten) + " QSOs written";
    // An `errorCount` of -1 is read as "no error log was written".
    errorLogWritten_ = engine_.errorCount != -1 && !engine_.errorLogFileName.empty();
    // Cleared so that the next `convert` does not write this macro again.
    macroFile_.clear();
    return result;
}

std::string ConversionWizard::cutOffRecord(const std::string& adifFile) {
    // Only the last 64 KiB of the file are read. For a 100000-byte file, reading starts at offset
    // 34464; for a 500-byte file it starts at 0.
    std::ifstream in(adifFile, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.seekg(from);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const std::string lower = core::asciiLower(tail);
    const std::size_t eor = lower.rfind("<eor>");
    // When there is no end-of-record tag and the file was longer than the tail, nothing can be
    // judged, so an empty string is returned. When the whole file was read, the end-of-header tag
    // is used as the starting point instead.
    if (eor == std::string::npos && from > 0) return {};  // a record longer than the tail
    const std::size_t rest = eor == std::string::npos ? lower.find("<eoh>") : eor;
    if (rest == std::string::npos) return {};
    // A tag after the last end of record starts a QSO the file never ends.
    if (lower.find('<', rest + 5) != std::string::npos)
        return adifFile + ": the file ends inside a QSO record (cut off?); that QSO was not read";
    return {};
}

// ---------------------------------------------------------------- macros

void ConversionWizard::writeMacro(const std::string& path) {
    LogMacro m;
    for (const Input& input : inputs_) m.inputs.push_back(input.spec);
    // `output_` is saved and restored around `buildOutputSpec`, so writing a macro never changes
    // the spec used by a run already built.
    const LogSpec kept = output_;
    buildOutputSpec();
    m.output = output_;
    // A field list is stored only for formats that have a field page.
    if (!FormatList::hasFieldPage(outputFormat_)) m.output.fields.clear();
    m.write(path);
    output_ = kept;
}

void ConversionWizard::saveMacroAs(const std::string& path) {
    writeMacro(path);
    // The path is remembered so that `convert` writes the macro again at the start of the run.
    macroFile_ = path;
}

bool ConversionWizard::readMacro(const std::string& path) {
    // A read failure throws out of here before the input list is touched.
    const LogMacro m = LogMacro::read(path);
    clearInputs();
    bool all = true;
    const LogFormat chosen = inputFormat_;
    for (const LogSpec& input : m.inputs) {
        // Each input is added with its own format selected, so it takes that format's remembered
        // specification name, not one from the macro. The chosen input format is restored
        // afterwards.
        setInputFormat(input.format);
        if (!addInputLog(input.fileName)) all = false;
    }
    setInputFormat(chosen);
    output_ = m.output;
    outputFormat_ = output_.format;
    outputCall_ = output_.callSign;
    // For an own log, the folder is always the log folder and only the name comes from the macro.
    // For the applet, the stored file name is the folder itself.
    if (outputFormat_ == LogFormat::OwnLog) {
        outputFolder_ = folderWithSeparator(settings_.logFolder);
        outputFileName_ = fileNameOf(output_.fileName);
    } else if (outputFormat_ == LogFormat::LogSearchApplet) {
        outputFolder_ = output_.fileName;
        outputFileName_.clear();
    } else {
        outputFolder_ = folderWithSeparator(folderOf(output_.fileName));
        outputFileName_ = fileNameOf(output_.fileName);
    }
    // A macro keeps no field list: the format's option file gives the fields.
    if (FormatList::hasFieldPage(outputFormat_)) {
        loadExportOptions();
        output_.fields.clear();
        for (const auto& [code, on] : exportOptions.fields)
            if (on) output_.fields.push_back(code);
    }
    return all;
}

ConversionWizard::RunResult ConversionWizard::performMacro(const std::string& path,
                                                           bool stopOnFailedInput) {
    protocol_.clear();
    inputSum_.clear();
    outputSum_.clear();
    errorLogWritten_ = false;
    RunResult result;
    bool all = false;
    try {
        // Exceptions from reading the macro become a failure entry and a warning.
        all = readMacro(path);
    } catch (const std::exception& e) {
        ui_.warning(e.what());
        result.failed.push_back(e.what());
        return result;
    }
    // Set after the macro has been read. It stays set after the run, until `convert` clears it.
    macroRun_ = true;
    if (!all && stopOnFailedInput) {
        // `lastError_` holds the reason for the last failed add. It is empty for a duplicate path,
        // and then the generic text is used.
        result.failed.push_back(lastError_.empty() ? path + ": an input of the macro cannot be read"
                                                   : lastError_);
        clearInputs();
        return result;
    }
    if (output_.format == LogFormat::OwnLog && outputLogOpen()) {
        ui_.warning(kLogOpen);
        result.failed.push_back(output_.fileName + ": the log is open");
        clearInputs();
        return result;
    }
    result = run(stopOnFailedInput);
    return result;
}

// Lists regular files with a ".kqm" extension, in any case. A directory error ends the listing
// without throwing. Names are sorted case-insensitively.
std::vector<std::string> ConversionWizard::macroNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(settings_.userFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && core::asciiLower(it->path().extension().string()) == ".kqm")
            names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return core::asciiLower(a) < core::asciiLower(b);
    });
    return names;
}

std::string ConversionWizard::macroPath(const std::string& name) const {
    // Builds the path only; whether the file exists is not checked.
    return (fs::path(settings_.userFolder) / (name + ".kqm")).string();
}

}  // namespace kq::convert
