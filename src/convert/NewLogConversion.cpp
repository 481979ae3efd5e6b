#include "convert/NewLogConversion.h"

#include <filesystem>

#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;

std::string NewLogConversion::logPathFor(const std::string& logFolder,
                                         const std::string& typedName) {
    std::size_t slash = typedName.find_last_of("/\\");
    std::string file = slash == std::string::npos ? typedName : typedName.substr(slash + 1);
    file = file.substr(0, file.find('.'));
    if (file.empty()) return {};
    return (fs::path(logFolder) / file).string();
}

bool NewLogConversion::logExists(const std::string& logFolder, const std::string& typedName) {
    if (logs::LogFiles::logName(typedName).empty()) return false;
    std::error_code ec;
    return fs::exists(logs::LogFiles::descriptorPath(logFolder, typedName), ec);
}

std::string NewLogConversion::Outcome::counts() const {
    std::string text = std::to_string(read) + (read == 1 ? " QSO read" : " QSOs read");
    if (refused == 0 && duplicates == 0 && written == read)
        text += " and written";
    else
        text += ", " + std::to_string(written) + " written";
    if (refused > 0) text += ", " + std::to_string(refused) + " refused";
    if (duplicates > 0)
        text += ", " + std::to_string(duplicates) +
                (duplicates == 1 ? " duplicate left out" : " duplicates left out");
    if (notes > 0) text += ", " + std::to_string(notes) + (notes == 1 ? " note" : " notes");
    if (!errorLog.empty()) text += "; error log: " + errorLog;
    return text;
}

std::string NewLogConversion::run(const std::string& adifFile, const std::string& logPath,
                                  const std::string& callSign,
                                  const std::function<void(Phase)>& onPhase) {
    lastError_.clear();
    outcome_ = Outcome{};
    LogSpec spec;
    spec.fileName = adifFile;
    spec.format = LogFormat::Adif;
    spec.bandOrMhz = 0;
    spec.dateFormat = "yyyymmdd";
    spec.writeMode = WriteMode::Overwrite;
    engine_.records().clear();
    engine_.writeMode = WriteMode::Overwrite;
    engine_.beginConversion(LogFormat::Adif, false);
    engine_.countOnly = false;
    if (onPhase) onPhase(Phase::Reading);
    if (!engine_.readLog(spec)) {
        lastError_ = engine_.lastError();
        outcome_.readToEnd = false;
    }
    outcome_.read = engine_.qsosRead;
    outcome_.refused = engine_.qsosRead - engine_.qsosReadOk;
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
    if (!written && lastError_.empty()) lastError_ = engine_.lastError();
    outcome_.written = written ? engine_.qsosWritten : 0;
    outcome_.duplicates = written ? engine_.qsosReadOk - engine_.qsosWritten : 0;
    outcome_.notes = engine_.noteCount;
    if (engine_.errorCount >= 0 || engine_.noteCount > 0)
        outcome_.errorLog = engine_.errorLogFileName;
    if (!written || engine_.qsosWritten == 0) return {};
    return logPath;
}

}  // namespace kq::convert
