#include <gtest/gtest.h>

#include "core/BandModeTables.h"

using kq::core::BandModeTables;

TEST(BandModeTablesTest, IndexesNamesAndCodes) {
    struct Case {
        int index;
        const char* name;
        char code;
    };
    const Case bands[] = {
        {1, "2190m", 'A'}, {4, "60m", 'D'}, {7, "20m", 'G'}, {23, "1.25cm", 'W'}, {29, "SAT", ']'}};
    for (const auto& c : bands) {
        EXPECT_EQ(BandModeTables::bandName(c.index), c.name);
        EXPECT_EQ(BandModeTables::bandIndex(c.name), c.index);
        EXPECT_EQ(BandModeTables::bandCode(c.index), c.code);
        EXPECT_EQ(BandModeTables::bandIndexOfCode(c.code), c.index);
    }
    const Case modes[] = {
        {1, "SSB", 'A'}, {3, "RTTY", 'C'}, {17, "PSK125", 'Q'}, {32, "FSK441", '`'}};
    for (const auto& c : modes) {
        EXPECT_EQ(BandModeTables::modeName(c.index), c.name);
        EXPECT_EQ(BandModeTables::modeIndex(c.name), c.index);
        EXPECT_EQ(BandModeTables::modeCode(c.index), c.code);
        EXPECT_EQ(BandModeTables::modeIndexOfCode(c.code), c.index);
    }
}

TEST(BandModeTablesTest, UnknownEntries) {
    EXPECT_EQ(BandModeTables::bandIndex("sat"), 29);
    EXPECT_EQ(BandModeTables::modeIndex("cw"), 2);
    EXPECT_EQ(BandModeTables::bandIndex("11m"), 0);
    EXPECT_EQ(BandModeTables::modeIndex(""), 0);
    EXPECT_EQ(BandModeTables::bandName(0), "");
    EXPECT_EQ(BandModeTables::bandName(30), "");
    EXPECT_EQ(BandModeTables::modeName(33), "");
    EXPECT_EQ(BandModeTables::bandCode(0), '@');
    EXPECT_EQ(BandModeTables::bandCode(30), '@');
    EXPECT_EQ(BandModeTables::bandIndexOfCode('^'), 0);
    EXPECT_EQ(BandModeTables::modeIndexOfCode('a'), 0);
    EXPECT_EQ(BandModeTables::modeIndexOfCode('@'), 0);
}
