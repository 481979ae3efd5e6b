#pragma once
// A conversion macro (".kqm"): an ini-style file with the input logs in
// sections "0", "1", ... (section "Common" key "NumberLogs" counts them) and
// the output in section "ExportLog", each as the fields of its LogSpec.
// Numbers are decimal, flags "1"/"0", Delimiter and Qualifier the decimal
// character code.

#include <string>
#include <vector>

#include "convert/LogSpec.h"

namespace kq::convert {

struct LogMacro {
    std::vector<LogSpec> inputs;
    LogSpec output;

    // Writes the file anew (beside it first, then renamed over it). Throws
    // core::Error naming the file when it cannot be written.
    void write(const std::string& path) const;
    // Reads a macro as it is performed: of the inputs only FileName and
    // LogType; of the output every key but ExportMode (which stays
    // Overwrite). Missing keys read as empty, 0 or false, but Analyzed and
    // SpecChecked as true. Throws core::Error when the file is missing.
    static LogMacro read(const std::string& path);
};

}  // namespace kq::convert
