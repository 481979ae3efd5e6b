#pragma once
// A calendar date with an optional time of day, as the domain passes them to
// the pattern formatter and holds them as working values (QSL dates).

namespace kq::core {

struct DateTime {
    int year = 0;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Today's date in local time, time of day 0.
    static DateTime today();
    // True for a real calendar date (year 1..9999).
    bool isValidDate() const;
    // 0 = Sunday .. 6 = Saturday; the date must be valid.
    int dayOfWeek() const;
    bool hasTime() const { return hour != 0 || minute != 0 || second != 0; }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace kq::core
