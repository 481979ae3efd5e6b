#pragma once
// The log grid appearance of section LogGridOptions of kq7.ini.

#include <cstdint>
#include <string>

namespace kq::core {
class IniFile;
}

namespace kq::logs {

struct LogGridOptions {
    static constexpr std::int32_t kInfoBackground = -16777192;  // the tooltip background

    std::string DateDisplayFormat = "yyyymmdd";
    bool dgTitles = true;
    bool dgIndicator = true;
    bool dgColLines = true;
    bool dgRowLines = true;
    std::int32_t Color = kInfoBackground;

    static LogGridOptions read(const core::IniFile& ini);
};

}  // namespace kq::logs
