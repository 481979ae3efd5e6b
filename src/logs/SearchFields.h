#pragma once
// The contents of the main window's search toolbar as the domain sees them:
// calls in upper case (Windows-1252), band and mode ("" = any), the date and
// time range. Wiping gives the fields their start values.

#include <string>

#include "core/DateTime.h"

namespace kq::logs {

struct SearchFields {
    std::string callFrom;
    std::string callTo;
    std::string manager;
    std::string band;  // "" = the first, empty entry: any band
    std::string mode;
    core::DateTime dateFrom{1950, 1, 1};
    core::DateTime dateTo{1950, 1, 1};
    int timeFrom = 0;  // minutes after midnight
    int timeTo = 0;

    // Calls, band, mode and manager emptied; dates from 1 January 1950
    // 00:00 up to today 00:00, so QSOs of today after midnight stay outside
    // until the time-to field is changed.
    static SearchFields wiped(const core::DateTime& now);
};

}  // namespace kq::logs
