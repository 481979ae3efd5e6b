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

std::string NewLogConversion::run(const std::string& adifFile, const std::string& logPath,
                                  const std::string& callSign,
                                  const std::function<void(Phase)>& onPhase) {
    lastError_.clear();
    LogSpec spec;
    spec.FileName = adifFile;
    spec.LogType = 45;
    spec.BandOrMHz = 0;
    spec.DateFormat = "yyyymmdd";
    spec.ExportMode = imOverwrite;
    engine_.records().clear();
    engine_.AppendUpdate = imOverwrite;
    engine_.beginConversion(45, false);
    engine_.LogSizeOnly = false;
    if (onPhase) onPhase(Phase::Reading);
    if (!engine_.readLog(spec)) lastError_ = engine_.lastError();
    if (engine_.cancelRequested()) {
        engine_.records().clear();
        return {};
    }
    spec.FileName = logPath;
    spec.LogType = 42;
    spec.CallSign = callSign;
    spec.QSOCount = 0;
    spec.ExportMode = imOverwrite;
    if (onPhase) onPhase(Phase::Writing);
    const bool written = engine_.writeLog(spec);
    if (!written && lastError_.empty()) lastError_ = engine_.lastError();
    if (!written || engine_.QSOWritten == 0) return {};
    return logPath;
}

}  // namespace kq::convert
