/*
 * Unit tests of ManagerListLine's static functions. detect() picks a layout (semicolon, comma or
 * QSL VIA) from a list's first line, or none. parse() turns one line of a given layout into a
 * ManagerListEntry and returns Entry, Skipped or Broken, optionally reporting a valid-from it
 * could not read. format() writes an entry back as a semicolon or comma line.
 */
#include <gtest/gtest.h>

#include "managers/ManagerListLine.h"

namespace {

using kq::managers::ManagerListEntry;
using kq::managers::ManagerListFormat;
using kq::managers::ManagerListLine;
using Outcome = ManagerListLine::Outcome;

// A ";" wins over a "," on the same line, and "QSL VIA" marks the third layout. Lines holding only
// blanks or a single call have no layout.
TEST(ManagerListLineTest, FirstLineDecidesTheLayout) {
    EXPECT_EQ(ManagerListLine::detect("a;b,c"), ManagerListFormat::Semicolon);
    EXPECT_EQ(ManagerListLine::detect("a,b   c"), ManagerListFormat::Comma);
    EXPECT_EQ(ManagerListLine::detect("A1A   QSL VIA B"), ManagerListFormat::QslVia);
    EXPECT_EQ(ManagerListLine::detect("K1ABC  W1XYZ"), std::nullopt);
    EXPECT_EQ(ManagerListLine::detect("K1ABC"), std::nullopt);
    EXPECT_EQ(ManagerListLine::detect(""), std::nullopt);
}

TEST(ManagerListLineTest, ParsesEachLayout) {
    struct Case {
        ManagerListFormat format;
        const char* line;
        Outcome outcome;
        ManagerListEntry entry;
    };
    // One-letter names keep the case table readable.
    const auto S = ManagerListFormat::Semicolon, C = ManagerListFormat::Comma,
               Q = ManagerListFormat::QslVia;
    // Semicolon lines need at least call and manager fields and a non-empty call. A comma line
    // with fewer than three fields is Broken, but an empty or blank-plus-Ctrl-Z line is Skipped.
    // In QSL VIA lines the last year found wins ("1998 then 2002" gives 2002), years like 1800 or
    // 2100 give none, and a manager of HOME is skipped.
    const Case cases[] = {
        {S, "vp8abc;g3xyz;2003;A;", Outcome::Entry, {"VP8ABC", "G3XYZ", "2003", "A"}},
        // The address needs its ";": an export of an older version has none.
        {S, "VP8ABC;G3XYZ;20050601;A", Outcome::Entry, {"VP8ABC", "G3XYZ", "20050601", ""}},
        {S, "VP8ABC;G3XYZ;;;", Outcome::Entry, {"VP8ABC", "G3XYZ", "", ""}},
        {S, "VP8ABC;G3XYZ", Outcome::Skipped, {}},
        {S, ";G3XYZ;;;", Outcome::Skipped, {}},
        {C, "4U1ITU,,HB9AA", Outcome::Entry, {"4U1ITU", "HB9AA", "", ""}},
        {C, "zs6xx,2003,g4abc", Outcome::Entry, {"ZS6XX", "G4ABC", "2003", ""}},
        {C, "3B8XY,01/06/2005,K2BBB", Outcome::Entry, {"3B8XY", "K2BBB", "20050601", ""}},
        {C, "3B8XY,2003-06,K2BBB", Outcome::Entry, {"3B8XY", "K2BBB", "2003", ""}},
        {C, "3B8XY,,", Outcome::Skipped, {}},
        {C, "3B8XY,2003", Outcome::Broken, {}},
        {C, "3B8XY", Outcome::Broken, {}},
        {C, "", Outcome::Skipped, {}},
        {C, " \x1a", Outcome::Skipped, {}},
        // A heading line is no entry: calls hold no blanks.
        {S, "DX call;Manager;valid from;Adr;", Outcome::Skipped, {}},
        {S, "3B8XY;K2BBB;200306;;", Outcome::Entry, {"3B8XY", "K2BBB", "200306", ""}},
        {Q,
         "A41XX     QSL VIA  G3ZZZ   since 1998",
         Outcome::Entry,
         {"A41XX", "G3ZZZ", "1998", ""}},
        {Q,
         "a71zz     qsl via n2abc   1998 then 2002",
         Outcome::Entry,
         {"A71ZZ", "N2ABC", "2002", ""}},
        {Q, "A71ZZ     QSL VIA N2ABC   1800 2100", Outcome::Entry, {"A71ZZ", "N2ABC", "", ""}},
        {Q, "D2BB      QSL VIA EA5XX", Outcome::Entry, {"D2BB", "EA5XX", "", ""}},
        {Q, "A61YY     QSL VIA HOME    2001", Outcome::Skipped, {}},
        {Q, "C21AA     something else", Outcome::Skipped, {}},
        {Q, "DX CALL         MANAGER", Outcome::Skipped, {}},
    };
    for (const Case& c : cases) {
        // Prefilled with "junk" so that any field parse() fails to overwrite would show. Fields
        // are only compared when the outcome is Entry.
        ManagerListEntry e{"junk", "junk", "junk", "junk"};
        EXPECT_EQ(ManagerListLine::parse(c.format, c.line, e), c.outcome) << c.line;
        if (c.outcome == Outcome::Entry) EXPECT_EQ(e, c.entry) << c.line;
    }
}

// A valid-from that is no clean date is read where it can be, else left
// out and named; the call and its manager are kept either way.
TEST(ManagerListLineTest, ValidFromIsReadWhereItCanBeElseLeftOut) {
    // Day-first forms such as 15.06.2003 and 1/6/2003 are read, as is year-first 2003/06/15. A
    // two-digit year, month 13, 31 February, nine digits or words are left out and returned
    // through unread.
    struct Case {
        ManagerListFormat format;
        const char* line;
        const char* dateFrom;
        const char* unread;
    };
    const auto S = ManagerListFormat::Semicolon, C = ManagerListFormat::Comma,
               Q = ManagerListFormat::QslVia;
    const Case cases[] = {
        {S, "K1ABC;W1XYZ;2003-06;;", "200306", ""},
        {S, "K1ABC;W1XYZ;2003-6-1;;", "20030601", ""},
        {S, "K1ABC;W1XYZ;15.06.2003;;", "20030615", ""},
        {S, "K1ABC;W1XYZ;1/6/2003;;", "20030601", ""},
        {S, "K1ABC;W1XYZ;03;;", "", "03"},
        {S, "K1ABC;W1XYZ;2003-13;;", "", "2003-13"},
        {S, "K1ABC;W1XYZ;31/02/2003;;", "", "31/02/2003"},
        {S, "K1ABC;W1XYZ;200301011;;", "", "200301011"},
        {S, "K1ABC;W1XYZ;sometime;;", "", "sometime"},
        {C, "K1ABC,2003/06/15,W1XYZ", "20030615", ""},
        {C, "K1ABC,June 2003,W1XYZ", "", "June 2003"},
        // "199," is no year: an address is no valid-from.
        {Q, "K1ABC QSL VIA W1XYZ PO Box 199, Muscat", "", ""},
        {Q, "K1ABC     QSL VIA W1XYZ  1999/2000", "2000", ""},
    };
    for (const Case& c : cases) {
        ManagerListEntry e;
        // Starts as "junk", so parse() must clear it to "" whenever the date was read or absent.
        std::string unread = "junk";
        ASSERT_EQ(ManagerListLine::parse(c.format, c.line, e, &unread), Outcome::Entry) << c.line;
        EXPECT_EQ(e.call, "K1ABC") << c.line;
        EXPECT_EQ(e.manager, "W1XYZ") << c.line;
        EXPECT_EQ(e.dateFrom, c.dateFrom) << c.line;
        EXPECT_EQ(unread, c.unread) << c.line;
    }
}

// The comma layout fills a missing month or day with 01 ("200306" gives 01/06/2003) and drops the
// address. The semicolon layout ends with ";".
TEST(ManagerListLineTest, WritesSemicolonAndCommaLines) {
    struct Case {
        ManagerListFormat format;
        ManagerListEntry entry;
        const char* line;
    };
    const Case cases[] = {
        {ManagerListFormat::Semicolon, {"VP8ABC", "G3XYZ", "2003", "A"}, "VP8ABC;G3XYZ;2003;A;"},
        {ManagerListFormat::Semicolon, {"VP8ABC", "G3XYZ", "", ""}, "VP8ABC;G3XYZ;;;"},
        {ManagerListFormat::Comma, {"VP8ABC", "G3XYZ", "2003", "A"}, "VP8ABC,01/01/2003,G3XYZ"},
        {ManagerListFormat::Comma, {"VP8ABC", "G3XYZ", "200306", ""}, "VP8ABC,01/06/2003,G3XYZ"},
        {ManagerListFormat::Comma, {"VP8ABC", "G3XYZ", "20050601", ""}, "VP8ABC,01/06/2005,G3XYZ"},
        {ManagerListFormat::Comma, {"VP8ABC", "G3XYZ", "", ""}, "VP8ABC,,G3XYZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(ManagerListLine::format(c.format, c.entry), c.line);
}

}  // namespace
