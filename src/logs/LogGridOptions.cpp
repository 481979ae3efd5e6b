/*
 * Reads the grid appearance from section LogGridOptions, passing each member's default as the
 * fallback value of its key.
 */
#include "logs/LogGridOptions.h"

#include "core/IniFile.h"

namespace kq::logs {

LogGridOptions LogGridOptions::read(const core::IniFile& ini) {
    constexpr const char* section = "LogGridOptions";
    LogGridOptions o;
    // Each read uses the value already in o, so a key missing from the ini keeps the default set
    // in the struct.
    o.DateDisplayFormat = ini.readString(section, "DateDisplayFormat", o.DateDisplayFormat);
    o.dgTitles = ini.readBool(section, "dgTitles", o.dgTitles);
    o.dgIndicator = ini.readBool(section, "dgIndicator", o.dgIndicator);
    o.dgColLines = ini.readBool(section, "dgColLines", o.dgColLines);
    o.dgRowLines = ini.readBool(section, "dgRowLines", o.dgRowLines);
    o.Color = ini.readInteger(section, "Color", o.Color);
    return o;
}

}  // namespace kq::logs
