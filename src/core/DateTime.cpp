/*
 * Gives DateTime its local-time today(), checks calendar dates with Gregorian leap years, and
 * computes the weekday.
 */
#include "core/DateTime.h"

#include <ctime>

namespace kq::core {

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only February changes with the year; m must be 1..12, which isValidDate checks before
    // calling.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

DateTime DateTime::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool DateTime::isValidDate() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= daysInMonth(year, month);
}

int DateTime::dayOfWeek() const {
    // Sakamoto's method.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so a leap day falls at that
    // year's end.
    int y = month < 3 ? year - 1 : year;
    return (y + y / 4 - y / 100 + y / 400 + t[month - 1] + day) % 7;
}

}  // namespace kq::core
