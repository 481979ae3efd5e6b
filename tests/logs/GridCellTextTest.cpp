#include <gtest/gtest.h>

#include "logs/GridCellText.h"

using kq::logs::GridCellText;

namespace {

TEST(GridCellTextTest, DatesInThePatternOrFlagged) {
    // Each case gives the stored text, the display pattern and the text expected in the grid.
    struct Case {
        const char* raw;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"20040105", "yyyymmdd", "20040105"},
        {"20040105", "dd.mm.yyyy", "05.01.2004"},
        {"20040230", "yyyy-mm-dd", "20040230???"},  // 30 February
        {"20041301", "yyyy-mm-dd", "20041301"},     // month 13: out of bounds, raw
        {"00000101", "yyyy-mm-dd", "00000101"},     // year 0
        {"2004AB01", "yyyy-mm-dd", "2004AB01???"},
        {"2004", "yyyy-mm-dd", "2004???"},
        {"", "yyyy-mm-dd", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GridCellText::date(c.raw, c.pattern), c.shown) << c.raw;
}

TEST(GridCellTextTest, TimesAndOtherFields) {
    EXPECT_EQ(GridCellText::cell("TIME", "1234", "", 0), "12:34");
    // Mode 1 shows the time as stored.
    EXPECT_EQ(GridCellText::cell("TIME", "1234", "", 1), "1234");
    EXPECT_EQ(GridCellText::cell("TIME", "", "", 0), "");
    EXPECT_EQ(GridCellText::cell("DATS", "20040230", "yyyymmdd", 0), "20040230???");
    // The same date-like text in a CALL field is not treated as a date.
    EXPECT_EQ(GridCellText::cell("CALL", "20040230", "yyyymmdd", 0), "20040230");
}

}  // namespace
