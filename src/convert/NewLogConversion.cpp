/*
 * Makes a new own log from an ADIF file by driving the shared ConversionEngine through one read
 * and one write, and works out log paths from typed names. run fills the engine's record list from
 * an ADIF LogSpec. It then points the same spec at the own-log format and writes those records. An
 * error from reading is kept in preference to one from writing. The path is returned only when the
 * write succeeded and at least one QSO was written.
 */
#include "convert/NewLogConversion.h"

#include <filesystem>

#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;

std::string NewLogConversion::logPathFor(const std::string& logFolder,
                                         const std::string& typedName) {
    // Both kinds of separator are searched, so "C:\logs\my.log.adi" and "logs/my.log.adi" both
    // give "my.log.adi", which the cut at the first "." below turns into "my".
    std::size_t slash = typedName.find_last_of("/\\");
    std::string file = slash == std::string::npos ? typedName : typedName.substr(slash + 1);
    file = file.substr(0, file.find('.'));
    // A name that is only an extension, such as ".adi", leaves nothing, and the empty result means
    // no path.
    if (file.empty()) return {};
    return (fs::path(logFolder) / file).string();
}

bool NewLogConversion::logExists(const std::string& logFolder, const std::string& typedName) {
    if (logs::LogFiles::logName(typedName).empty()) return false;
    std::error_code ec;
    return fs::exists(logs::LogFiles::descriptorPath(logFolder, typedName), ec);
}

std::string NewLogConversion::run(const std::string& adifFile, const std::string& logPath,
                                  const std::string& callSign,
                                  const std::function<void(Phase)>& onPhase) {
    lastError_.clear();
    LogSpec spec;
    spec.fileName = adifFile;
    spec.format = LogFormat::Adif;
    spec.bandOrMhz = 0;
    spec.dateFormat = "yyyymmdd";
    spec.writeMode = WriteMode::Overwrite;
    // Records left in the engine from an earlier conversion are dropped first, so the new log
    // holds only this file's QSOs.
    engine_.records().clear();
    engine_.writeMode = WriteMode::Overwrite;
    engine_.beginConversion(LogFormat::Adif, false);
    engine_.countOnly = false;
    if (onPhase) onPhase(Phase::Reading);
    if (!engine_.readLog(spec)) lastError_ = engine_.lastError();
    // On a cancel during reading, nothing is written and the records read so far are discarded.
    if (engine_.cancelRequested()) {
        engine_.records().clear();
        return {};
    }
    spec.fileName = logPath;
    spec.format = LogFormat::OwnLog;
    spec.callSign = callSign;
    spec.qsoCount = 0;
    spec.writeMode = WriteMode::Overwrite;
    if (onPhase) onPhase(Phase::Writing);
    const bool written = engine_.writeLog(spec);
    // A message recorded by a failed read is not overwritten by the write's message.
    if (!written && lastError_.empty()) lastError_ = engine_.lastError();
    // A successful write of zero QSOs also returns empty, so no caller opens an empty log.
    if (!written || engine_.qsosWritten == 0) return {};
    return logPath;
}

}  // namespace kq::convert
