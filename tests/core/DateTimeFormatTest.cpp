/*
 * Tests formatDateTime, which expands pattern letters for date and time parts, separators, quoted
 * literals and the compound forms c, t, tt, ddddd and dddddd. It uses either a given
 * DateFormatSettings or the process-wide current one. The expected strings show that the default
 * settings use '-' as the date separator and ':' as the time separator.
 */
#include <gtest/gtest.h>

#include "core/DateTimeFormat.h"

using kq::core::DateFormatSettings;
using kq::core::DateTime;
using kq::core::formatDateTime;

namespace {

// The count of a letter picks the form: d, dd, ddd and dddd give the day, the padded day, the
// short day name and the long day name. Uppercase letters act like lowercase, and unquoted
// brackets are copied as they are.
TEST(DateTimeFormatTest, PatternLetters) {
    const DateFormatSettings s;
    const DateTime tue{2024, 3, 5, 14, 7, 9};  // Tuesday
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"dd mmm yy", "05 Mar 24"},
        {"d/m/yyyy", "5-3-2024"},  // "/" is the date separator
        {"mmmm d, yyyy", "March 5, 2024"},
        {"ddd dddd", "Tue Tuesday"},
        {"YYYYMMDD", "20240305"},
        {"y", "24"},
        {"yyy", "2024"},
        {"hh:nn:ss", "14:07:09"},
        {"h:n:s", "14:7:9"},
        {"hhmm", "1407"},  // m right after h means minutes
        {"hh:mm dd.mm", "14:07 05.03"},
        {"h am/pm", "2 pm"},
        {"hh a/p", "02 p"},
        {"hh AMPM", "02 PM"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"c", "05-03-2024 14:07:09"},
        {"ddddd", "05-03-2024"},
        {"dddddd", "Tuesday, 5 March 2024"},
        {"'yyyy' \"dd\" yyyy", "yyyy dd 2024"},
        {"'open", "open"},  // an unclosed literal runs to the end
        {"[x] yyyy", "[x] 2024"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.pattern, tue, s), c.expected) << c.pattern;
    // At midnight c prints only the date, hour 0 shows as 12 am, and year 7 is zero-padded to four
    // and to two digits.
    EXPECT_EQ(formatDateTime("c", DateTime{2024, 3, 5}, s), "05-03-2024");
    EXPECT_EQ(formatDateTime("h am/pm", DateTime{2024, 3, 5, 0}, s), "12 am");
    EXPECT_EQ(formatDateTime("yyyy yy", DateTime{7, 1, 1}, s), "0007 07");
}

// A c inside the short date format is not expanded again, so the call ends instead of recursing
// without limit.
TEST(DateTimeFormatTest, SystemFormsThatNameThemselvesDoNotRecurse) {
    DateFormatSettings s;
    s.shortDateFormat = "c dd";
    EXPECT_EQ(formatDateTime("c", DateTime{2024, 3, 5}, s), " 05 05");
}

// setCurrent replaces the settings used by the overload without a settings argument. The test
// saves them first and checks that restoring brings back the '-' separator.
TEST(DateTimeFormatTest, ProcessWideNamesAndSeparatorsReachEveryPattern) {
    const DateFormatSettings saved = DateFormatSettings::current();
    DateFormatSettings german;
    german.shortMonthNames[2] = "Mrz";
    german.longMonthNames[2] = "M\xE4rz";  // Windows-1252 bytes pass through
    german.dateSeparator = '.';
    german.timeSeparator = '.';
    DateFormatSettings::setCurrent(german);
    const DateTime d{2024, 3, 5, 9, 30};
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", d), "05.03.2024");
    EXPECT_EQ(formatDateTime("d mmm yy", d), "5 Mrz 24");
    EXPECT_EQ(formatDateTime("mmmm", d), "M\xE4rz");
    EXPECT_EQ(formatDateTime("hh:nn", d), "09.30");
    EXPECT_EQ(formatDateTime("c", d), "05.03.2024 09.30.00");
    DateFormatSettings::setCurrent(saved);
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", d), "05-03-2024");
}

// Month 13, day 32 and 29 February 2023 give empty names instead of failing, while the day number
// is still printed.
TEST(DateTimeFormatTest, ImpossibleDatesNeverCrash) {
    const DateFormatSettings s;
    EXPECT_EQ(formatDateTime("dd mmm ddd", DateTime{2024, 13, 32}, s), "32  ");
    EXPECT_EQ(formatDateTime("dddd", DateTime{2023, 2, 29}, s), "");
}

}  // namespace
