/*
 * Checks the band and mode tables of BandModeTables in both directions: from index to name and
 * one-character code, and from name or code back to index. Known rows are traced round trip.
 * Unknown or out-of-range input is shown to give index 0, an empty name or the code '@'. A final
 * sweep over every index up to maxBand and maxMode checks that the codes can live in lists that
 * ignore ASCII case and split records at separator characters.
 */
#include <gtest/gtest.h>

#include "core/BandModeTables.h"

using kq::core::BandModeTables;

// Each row is checked four ways, so a table that is right in one direction but wrong in the other
// fails here. Codes from index 33 on are bytes above 0x7F, so they are written as escapes.
TEST(BandModeTablesTest, IndexesNamesAndCodes) {
    struct Case {
        int index;
        const char* name;
        char code;
    };
    const Case bands[] = {{1, "2190m", 'A'},    {4, "60m", 'D'},  {7, "20m", 'G'},
                          {23, "1.25cm", 'W'},  {29, "SAT", ']'}, {30, "630m", '^'},
                          {31, "560m", '_'},    {32, "8m", '`'},  {33, "5m", '\x80'},
                          {34, "submm", '\x81'}};
    for (const auto& c : bands) {
        EXPECT_EQ(BandModeTables::bandName(c.index), c.name);
        EXPECT_EQ(BandModeTables::bandIndex(c.name), c.index);
        EXPECT_EQ(BandModeTables::bandCode(c.index), c.code);
        EXPECT_EQ(BandModeTables::bandIndexOfCode(c.code), c.index);
    }
    const Case modes[] = {{1, "SSB", 'A'},          {3, "RTTY", 'C'},    {17, "PSK125", 'Q'},
                          {32, "FSK441", '`'},      {33, "FT8", '\x80'}, {34, "FT4", '\x81'},
                          {50, "DIGVOICE", '\x91'}, {70, "DATA", '\xA5'}};
    for (const auto& c : modes) {
        EXPECT_EQ(BandModeTables::modeName(c.index), c.name);
        EXPECT_EQ(BandModeTables::modeIndex(c.name), c.index);
        EXPECT_EQ(BandModeTables::modeCode(c.index), c.code);
        EXPECT_EQ(BandModeTables::modeIndexOfCode(c.code), c.index);
    }
}

// bandIndex and modeIndex match names without regard to case ("sat" gives 29, "cw" gives 2).
// exactBandIndex and exactModeIndex need the stored spelling and give 0 otherwise. Index 0 stands
// for no entry: its name is empty and its code is '@', the same as an index past the table end
// such as 35.
TEST(BandModeTablesTest, UnknownEntries) {
    EXPECT_EQ(BandModeTables::bandIndex("sat"), 29);
    EXPECT_EQ(BandModeTables::modeIndex("cw"), 2);
    EXPECT_EQ(BandModeTables::bandIndex("SUBMM"), 34);
    EXPECT_EQ(BandModeTables::exactBandIndex("SUBMM"), 0);
    EXPECT_EQ(BandModeTables::exactModeIndex("ft8"), 0);
    EXPECT_EQ(BandModeTables::bandIndex("11m"), 0);
    EXPECT_EQ(BandModeTables::modeIndex(""), 0);
    EXPECT_EQ(BandModeTables::modeIndex("DIGITALVOICE"), 0);
    EXPECT_EQ(BandModeTables::bandName(0), "");
    EXPECT_EQ(BandModeTables::bandName(35), "");
    EXPECT_EQ(BandModeTables::modeName(71), "");
    EXPECT_EQ(BandModeTables::bandCode(0), '@');
    EXPECT_EQ(BandModeTables::bandCode(35), '@');
    // '\x82' is one past the last band code, and 'a' is a lowercase letter, which no code may be,
    // so neither finds an index. '@' belongs to index 0, not to a table entry.
    EXPECT_EQ(BandModeTables::bandIndexOfCode('\x82'), 0);
    EXPECT_EQ(BandModeTables::modeIndexOfCode('a'), 0);
    EXPECT_EQ(BandModeTables::modeIndexOfCode('@'), 0);
}

// The engines' lists compare codes without regard to ASCII case and split
// records at "{", "|", "}" and "=": no code may be one of these, and no two
// codes may be equal once case is ignored. The codes sort in table order.
TEST(BandModeTablesTest, CodesStayApartInCaseBlindLists) {
    // One loop serves both tables; bands picks which lookup the lambda calls. The cast to unsigned
    // char lets codes above 0x7F compare as larger than ASCII codes in the ordering check.
    for (int max : {BandModeTables::maxBand, BandModeTables::maxMode}) {
        const bool bands = max == BandModeTables::maxBand;
        const auto code = [&](int i) {
            return static_cast<unsigned char>(bands ? BandModeTables::bandCode(i)
                                                    : BandModeTables::modeCode(i));
        };
        for (int i = 1; i <= max; ++i) {
            const unsigned char c = code(i);
            EXPECT_FALSE(c >= 'a' && c <= 'z') << i;
            EXPECT_EQ(std::string_view("{|}= ").find(static_cast<char>(c)), std::string_view::npos);
            EXPECT_EQ(bands ? BandModeTables::bandIndexOfCode(static_cast<char>(c))
                            : BandModeTables::modeIndexOfCode(static_cast<char>(c)),
                      i);
            // Strictly rising codes make code order equal index order and also rule out any
            // repeated code.
            if (i > 1) EXPECT_LT(code(i - 1), c) << i;
        }
    }
}
