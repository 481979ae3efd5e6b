#pragma once
// The export options of an output with a field page (ASCII by date or by
// call, the log search applet, XML), kept per format in an ini-style
// ".kqeo" file in the user folder: date format, band or frequency, text
// type, delimiter and qualifier (stored as character codes), header row,
// and the exported fields in their export order.

#include <string>
#include <utility>
#include <vector>

#include "convert/LogFormat.h"
#include "convert/LogSpec.h"

namespace kq::convert {

struct ExportOptions {
    std::string dateFormat = "yyyymmdd";
    int bandOrMhz = 0;  // 0 band in metres, 1 frequency in MHz
    int textType = 0;   // 0 delimited, 1 fixed width
    char delimiter = ';';
    char qualifier = 0;
    int headerRows = 0;
    // Field code and whether it is exported, in export order.
    std::vector<std::pair<std::string, bool>> fields;

    // The file of a format in the user folder ("" when it has none).
    static std::string filePath(const std::string& userFolder, LogFormat format);
    // Reads the format's file; what it lacks keeps the default (every log
    // field but MARK, in field order, exported).
    static ExportOptions load(const std::string& userFolder, LogFormat format);
    // Writes the file anew in the fields' order. Throws core::Error when
    // it cannot be written.
    void save(const std::string& userFolder, LogFormat format) const;
    // Copies the options into an output spec; Fields = the exported codes.
    void applyTo(LogSpec& out) const;
};

}  // namespace kq::convert
