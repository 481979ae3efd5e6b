#pragma once
// The settings the conversion engine works with, taken from kq7.ini by the
// data module (section "Convert" and the folder keys).

#include <string>

namespace kq::convert {

struct ConversionSettings {
    bool importDupes = false;                  // ImportDupes
    std::string logPath;                       // KQLogPath
    std::string tmpPath;                       // KQTmpPath
    std::string adifCommentTag = "<COMMENT>";  // AdifComment
};

}  // namespace kq::convert
