#pragma once
// The month names, day names, separators and system patterns that every
// date and time pattern of the program uses. One process-wide instance,
// set at start-up from the [DateFormats] section of kq7.ini.

#include <array>
#include <string>

namespace kq::core {

struct DateFormatSettings {
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> longDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    char dateSeparator = '-';
    char timeSeparator = ':';
    // The "system" forms behind "c", "ddddd", "dddddd", "t" and "tt".
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longDateFormat = "dddd, d mmmm yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";

    // The process-wide settings; changing them affects every later format.
    static const DateFormatSettings& current();
    static void setCurrent(const DateFormatSettings& settings);
};

}  // namespace kq::core
