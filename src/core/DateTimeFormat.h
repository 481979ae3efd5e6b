#pragma once
// The one date and time pattern formatter of the program.
//
// Pattern letters (any letter case): d dd ddd dddd (short date "ddddd",
// long date "dddddd"), m mm mmm mmmm (m/mm right after h/hh means minutes),
// yy yyyy, h hh, n nn (minutes), s ss, t tt (short/long time), c (short
// date, then the long time when the time is not 0:00:00), am/pm and a/p (12-hour
// clock), "/" the date separator, ":" the time separator, '...' and "..."
// literal text. Every other character is copied as it is.

#include <string>
#include <string_view>

#include "core/DateFormatSettings.h"
#include "core/DateTime.h"

namespace kq::core {

// With the process-wide DateFormatSettings.
std::string formatDateTime(std::string_view pattern, const DateTime& value);
std::string formatDateTime(std::string_view pattern, const DateTime& value,
                           const DateFormatSettings& settings);

}  // namespace kq::core
