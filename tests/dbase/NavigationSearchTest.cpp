// Navigation, searches, ranges and filters as the log window and the print
// queue use them.
#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

class LogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.file("log.dbf");
        Table::create(path, logFields(), logTags());
        Table t(openOptions(path, "CALL"));
        // recNo:               1         2          3         4         5          6
        const char* calls[] = {"W1AW", "DL1ABC", "DL1ABC", "G4XYZ", "DL1ABC/P", "dl1abc"};
        const char* bands[] = {"20m", "40m", "20m", "20m", "15m", "20m"};
        // Records 2 (40m) and 4 (20m) are the only SSB ones, and records 1, 3, 4 and 6 are on 20m;
        // the filter cases rely on both.
        const char* modes[] = {"CW", "SSB", "CW", "SSB", "CW", "CW"};
        // The date is "2024010" plus 6 - i, so record 1 gets 20240106 and record 6 gets 20240101.
        // With every time at 1200, the DATETIME order runs backwards through the record numbers.
        for (int i = 0; i < 6; ++i)
            appendQso(t, calls[i], "2024010" + std::to_string(6 - i), "1200", bands[i], modes[i]);
        // Record 4 is G4XYZ, and it is the only record whose MARK becomes true.
        t.gotoRecord(4);
        t.edit();
        t.setLogical("MARK", true);
        t.post();
    }
    TempFolder dir;
    std::string path;
};

TEST_F(LogFixture, OrdersFollowTheTagsByteOrder) {
    Table t(openOptions(path, "CALL"));
    // upper case before lower case, "/" after the blank padding
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"DL1ABC", "DL1ABC", "DL1ABC/P", "G4XYZ",
                                                           "W1AW", "dl1abc"}));
    t.setActiveTag("DATETIME");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"dl1abc", "DL1ABC/P", "G4XYZ", "DL1ABC",
                                                           "DL1ABC", "W1AW"}));
    t.setActiveTag("");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"W1AW", "DL1ABC", "DL1ABC", "G4XYZ",
                                                           "DL1ABC/P", "dl1abc"}));
    EXPECT_THROW(t.setActiveTag("NOSUCH"), Error);
}

TEST_F(LogFixture, NavigationEndsBookmarksAndMoves) {
    Table t(openOptions(path, "CALL"));
    t.last();
    EXPECT_EQ(t.fieldText("CALL"), "dl1abc");
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldText("CALL"), "dl1abc");  // stays on the last record
    // At eof the cursor still sits on the last record, so prior lands on the one before it, W1AW,
    // rather than on dl1abc.
    t.prior();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.fieldText("CALL"), "W1AW");
    t.first();
    t.prior();
    EXPECT_TRUE(t.bof());
    // The bof state costs no step. From DL1ABC (record 2), three steps pass DL1ABC (record 3) and
    // DL1ABC/P and reach G4XYZ.
    EXPECT_EQ(t.moveBy(3), 3);
    EXPECT_EQ(t.fieldText("CALL"), "G4XYZ");
    const Bookmark mark = t.bookmark();
    // Only W1AW and dl1abc follow G4XYZ, so moveBy reports the 2 steps it could make and sets eof.
    EXPECT_EQ(t.moveBy(10), 2);
    EXPECT_TRUE(t.eof());
    // From eof on dl1abc, two steps back pass W1AW and return to G4XYZ.
    EXPECT_EQ(t.moveBy(-2), -2);
    EXPECT_EQ(t.fieldText("CALL"), "G4XYZ");
    t.first();
    t.gotoBookmark(mark);
    EXPECT_EQ(t.fieldText("CALL"), "G4XYZ");
    // The bookmark brings back the record's fields as well, and only record 4 has MARK set.
    EXPECT_TRUE(t.fieldBool("MARK"));
    t.next();
    EXPECT_EQ(t.fieldText("CALL"), "W1AW");  // order continues from the bookmark
    EXPECT_EQ(t.recordCount(), 6u);
}

TEST_F(LogFixture, DeletedRecordsAreSkippedEverywhere) {
    Table t(openOptions(path, "CALL"));
    ASSERT_TRUE(t.findKey("G4XYZ"));
    const Bookmark gone = t.bookmark();
    // The cursor was on G4XYZ, and the next live record in CALL order is W1AW.
    t.deleteRecord();
    EXPECT_EQ(t.fieldText("CALL"), "W1AW");  // the cursor moved on
    EXPECT_FALSE(t.bookmarkValid(gone));
    EXPECT_THROW(t.gotoBookmark(gone), Error);
    EXPECT_FALSE(t.findKey("G4XYZ"));
    EXPECT_EQ(t.recordCount(), 5u);
    // The deleted record keeps its slot in the file: the physical count stays at six while
    // recordCount skips it.
    EXPECT_EQ(t.physicalRecordCount(), 6u);
    // G4XYZ was the only call between "G" and "Gzzzz", so the range is empty.
    t.setRange("G", "Gzzzz");
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recordCount(), 0u);
    t.cancelRange();
    t.setActiveTag("");
    EXPECT_EQ(column(t, "CALL").size(), 5u);
    t.last();
    // Record 6 is deleted, and the record before it in record order is 5, DL1ABC/P.
    t.deleteRecord();  // the last one: the cursor goes back
    EXPECT_EQ(t.fieldText("CALL"), "DL1ABC/P");
}

TEST_F(LogFixture, ScanReadsLiveRecordsInFileOrderPastRangeAndFilter) {
    Table t(openOptions(path, "CALL"));
    ASSERT_TRUE(t.findKey("G4XYZ"));
    t.deleteRecord();
    t.setRange("DL1ABC", "DL1ABC");
    t.setFilter("MODE = 'SSB'");
    // The current call and date are kept to show that scan leaves the cursor where it was.
    const std::string current = t.fieldText("CALL") + t.fieldText("DATE");
    const int call = t.fieldIndex("CALL"), band = t.fieldIndex("BAND");
    // Drops trailing blanks. An all-blank view gives npos, which plus one wraps to 0 and yields an
    // empty string.
    const auto trimmed = [](std::string_view raw) {
        return std::string(raw.substr(0, raw.find_last_not_of(' ') + 1));
    };
    std::vector<std::string> seen;
    std::size_t width = 0;
    // The callback gets the raw fields in the order of the index list, BAND then CALL. The
    // expected list holds the five live records in record order, so the range, the filter and the
    // CALL order are all ignored.
    t.scan({band, call}, [&](const std::vector<std::string_view>& raw) {
        // Keeps the stored width of the BAND view, blanks included, for the check against
        // fieldRaw.
        width = raw[0].size();
        seen.push_back(trimmed(raw[0]) + " " + trimmed(raw[1]));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"20m W1AW", "40m DL1ABC", "20m DL1ABC",
                                              "15m DL1ABC/P", "20m dl1abc"}));
    EXPECT_EQ(width, t.fieldRaw("BAND").size());                    // bytes as stored
    EXPECT_EQ(t.fieldText("CALL") + t.fieldText("DATE"), current);  // the cursor stays
    EXPECT_THROW(t.scan({99}, [](const std::vector<std::string_view>&) {}), Error);
}

TEST_F(LogFixture, FindKeyAndFindNearest) {
    Table t(openOptions(path, "CALL"));
    struct Case {
        const char* key;
        bool found;
        std::uint32_t recNo;  // after the search
    };
    // Each search starts from record 1, so a miss shows as recNo still being 1.
    const Case exact[] = {
        {"DL1ABC", true, 2},                                     // the first of equal keys
        {"DL1AB", false, 0},                                     // a shorter key is no exact match
        {"dl1abc", true, 6},                                     // case matters
        {"DL1ABC/P", true, 5}, {"DL1ABC          XX", true, 2},  // cut to the key length
    };
    for (const auto& c : exact) {
        t.gotoRecord(1);
        EXPECT_EQ(t.findKey(c.key), c.found) << c.key;
        EXPECT_EQ(t.recNo(), c.found ? c.recNo : 1u) << c.key;  // no match: stays put
    }
    // findNearest stops on the first key not below the search key. "DL1ABD" is above "DL1ABC/P"
    // since 'D' > 'C', so it lands on G4XYZ, and "a" is above every upper-case call. "z" is above
    // all keys and gives eof on the last record, number 6.
    const Case nearest[] = {{"DL1AB", true, 2}, {"DL1ABD", true, 4}, {"H", true, 1},
                            {"a", true, 6},     {"", true, 2},       {"z", false, 6}};
    for (const auto& c : nearest) {
        t.findNearest(c.key);
        EXPECT_EQ(!t.eof(), c.found) << c.key;
        EXPECT_EQ(t.recNo(), c.recNo) << c.key;
    }
    t.setActiveTag("");
    EXPECT_THROW(t.findKey("W1AW"), Error);
}

TEST_F(LogFixture, RangesWithPartialAndPaddedKeys) {
    Table t(openOptions(path, "CALL"));
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> calls;
    };
    // Keys compare byte by byte with blank padding. "DL1ABC/P" exceeds an end of "DL1ABC" because
    // '/' is above the blank, and "G4XYZ" exceeds "G" because '4' is. Every call starts with a
    // letter, which is above '9', so "".."999999999999" holds nothing. A start above the end gives
    // an empty range.
    const std::vector<Case> cases = {
        {"DL1ABC", "DL1ABC", {"DL1ABC", "DL1ABC"}},  // exactly that call
        {"DL1ABC",
         "DL1ABCzzzzzzzzzz",
         {"DL1ABC", "DL1ABC", "DL1ABC/P"}},  // "z" takes in longer keys
        {"DL1ABC", "DL1ABC||||||||||", {"DL1ABC", "DL1ABC", "DL1ABC/P"}},
        {"D", "G", {"DL1ABC", "DL1ABC", "DL1ABC/P"}},  // G4XYZ is above "G"
        {"D", "Gzzzzzz", {"DL1ABC", "DL1ABC", "DL1ABC/P", "G4XYZ"}},
        {"", "999999999999", {}},
        {"X", "A", {}},
    };
    for (const auto& c : cases) {
        t.setRange(c.start, c.end);
        EXPECT_EQ(column(t, "CALL"), c.calls) << c.start << " .. " << c.end;
        EXPECT_EQ(t.recordCount(), c.calls.size()) << c.start << " .. " << c.end;
        t.last();
        EXPECT_EQ(t.eof(), c.calls.empty());
        if (!c.calls.empty()) {
            EXPECT_EQ(t.fieldText("CALL"), c.calls.back());
        }
    }
    t.setRange("DL1ABC", "DL1ABCzzzz");
    EXPECT_FALSE(t.findKey("W1AW"));  // searches stay inside the range
    t.cancelRange();
    EXPECT_TRUE(t.findKey("W1AW"));
    EXPECT_EQ(t.recordCount(), 6u);

    t.setActiveTag("DATETIME");
    // Both bounds are inclusive. The keys 202401031200, 202401041200 and 202401051200 belong to
    // records 4, 3 and 2.
    t.setRange("202401031200", "202401051200");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"G4XYZ", "DL1ABC", "DL1ABC"}));
}

TEST_F(LogFixture, FilterTextsAndCallback) {
    Table t(openOptions(path, "CALL"));
    struct Case {
        const char* filter;
        std::vector<std::string> calls;
    };
    // Blanks around "=" and "and" do not matter, and strings may use single or double quotes. A
    // logical field stands alone as a condition. Results come in CALL order.
    const std::vector<Case> cases = {
        {"BAND = '20m'  and MODE = 'CW' ", {"DL1ABC", "W1AW", "dl1abc"}},
        {"BAND='20m' and MODE='CW'", {"DL1ABC", "W1AW", "dl1abc"}},
        {"MARK", {"G4XYZ"}},
        {"BAND = '20m'  and MARK", {"G4XYZ"}},
        {"QSLS <> 'N'", {"DL1ABC", "DL1ABC", "DL1ABC/P", "G4XYZ", "W1AW", "dl1abc"}},
        {"QSLS =  'N'", {}},
        {"MODE = \"SSB\"", {"DL1ABC", "G4XYZ"}},
        {"CALL = 'DL1ABC '", {"DL1ABC", "DL1ABC"}},  // trailing blanks do not count
        {"not MARK and BAND = '20m'", {"DL1ABC", "W1AW", "dl1abc"}},
    };
    for (const auto& c : cases) {
        t.setFilter(c.filter);
        EXPECT_EQ(column(t, "CALL"), c.calls) << c.filter;
        EXPECT_EQ(t.recordCount(), c.calls.size()) << c.filter;
    }
    t.setFilter("BAND = '20m' ");
    // The text filter and the callback both apply. Of the 20m records, only DL1ABC (record 3) and
    // dl1abc have six-character calls.
    t.setFilterCallback([](const Table& row) { return row.fieldText("CALL").size() == 6; });
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"DL1ABC", "dl1abc"}));
    // Lower-case "dl1abc" lies above "DLzzz", so the range leaves only DL1ABC.
    t.setRange("DL", "DLzzz");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"DL1ABC"}));
    EXPECT_EQ(t.recordCount(), 1u);
    t.cancelRange();
    // The count of six shows that neither the text filter nor the callback still applies.
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 6u);

    // Each of these texts is expected to be rejected: an unquoted value, an unknown field, a
    // character field with no comparison, "or", and an unclosed quote. The message must name the
    // table file.
    for (const char* bad :
         {"BAND = 20m", "NOSUCH = 'x'", "BAND", "BAND = 'x' or MODE = 'y'", "BAND = 'open"}) {
        try {
            t.setFilter(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("log.dbf"), std::string::npos) << bad;
        }
    }
}

// The log, ordered by CALL, shows only the records whose call equals the master's current HISCALL,
// and it follows each move of the master without a further call.
TEST_F(LogFixture, DetailFollowsItsMaster) {
    const std::string callsPath = dir.file("calls.dbf");
    Table::create(callsPath, {FieldDef::character("HISCALL", 20)}, {TagDef::field("HISCALL")});
    Table calls(openOptions(callsPath, "HISCALL"));
    for (const char* c : {"DL1ABC", "K9NONE", "W1AW"}) {
        calls.append();
        calls.setField("HISCALL", c);
        calls.post();
    }
    Table log(openOptions(path, "CALL"));
    log.linkToMaster(calls, "HISCALL");
    calls.first();
    // Only exact matches count: records 2 and 3 (dates 20240105 and 20240104) are listed, but not
    // DL1ABC/P or dl1abc.
    EXPECT_EQ(column(log, "DATE"), (std::vector<std::string>{"20240105", "20240104"}));
    EXPECT_EQ(log.recordCount(), 2u);
    calls.next();
    EXPECT_TRUE(log.eof());
    EXPECT_EQ(log.recordCount(), 0u);
    calls.next();
    EXPECT_EQ(column(log, "CALL"), (std::vector<std::string>{"W1AW"}));
    log.unlinkMaster();
    EXPECT_EQ(log.recordCount(), 6u);
}

}  // namespace
}  // namespace kq::dbase::test
