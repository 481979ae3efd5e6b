// Searches over several open logs, as the search toolbar runs them.

#include <gtest/gtest.h>

#include <fstream>

#include "logs/LogSearch.h"
#include "logs/LogSession.h"
#include "support/LogFolder.h"

using namespace kq::logs;
using kq::test::LogFolder;
using kq::test::Qso;

namespace {

// The calls a window shows, in its order, read through the grid's pager.
std::string shown(LogSession& s) {
    LogGridPager& pager = s.pager();
    // Keeps learning rows in steps of 1000 until discover reports nothing more, so rowCount also
    // covers a restricted or filtered view.
    while (pager.discover(1000)) {
    }
    std::string calls;
    // Each call is followed by a space, so one row reads "Q1AB " and an empty view is "".
    for (std::int64_t i = 0; i < pager.rowCount(); ++i) calls += pager.row(i)->fields[0] + " ";
    return calls;
}

// Log one holds seven QSOs covering the prefix, exact, wildcard, QSL flag, mark, manager and date
// cases. Log two holds three calls with default fields, so every search is checked across two
// windows.
class LogSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // K1AB and K2AB fall on the fixed today 20261212 at 00:00 and 00:01, which the date order
        // test needs.
        logs.createLog("one", "DL1ONE",
                       {{"Q1AB", "20040101", "1200", "20m", "CW", "Y", "W1M"},
                        {"Q1ABC", "20050101", "0800", "40m", "SSB", "N"},
                        {"Q2AB", "20060101", "0000", "20m", "SSB", "!", "W1M"},
                        {"QXAB", "20070101", "1000", "20m", "CW", "B"},
                        {"4X4AB", "20080101", "1000", "20m", "CW", "N", "", true},
                        {"K1AB", "20261212", "0000", "20m", "CW", "D"},
                        {"K2AB", "20261212", "0001", "20m", "CW", "N"}});
        logs.createLog("two", "DL2TWO", {{"Q1AA"}, {"Q3ZZ"}, {"W1AW"}});
        one = std::make_unique<LogSession>(logs.folder(), "one", DisplayOrder::Call);
        two = std::make_unique<LogSession>(logs.folder(), "two", DisplayOrder::Call);
        ASSERT_FALSE(one->broken()) << one->openError();
        ASSERT_FALSE(two->broken()) << two->openError();
    }

    // Starts from wiped fields with today fixed at 2026-12-12 so date keys are reproducible, and
    // sets only the call range; sessions are passed two before one.
    SearchOutcome search(const std::string& from, DisplayOrder order = DisplayOrder::Call,
                         SearchOptions options = {}, const std::string& to = "") {
        SearchFields fields = SearchFields::wiped(kq::core::DateTime{2026, 12, 12});
        fields.callFrom = from;
        fields.callTo = to;
        return LogSearch::run(order, fields, options, {two.get(), one.get()});
    }

    LogFolder logs;
    std::unique_ptr<LogSession> one, two;
};

TEST_F(LogSearchTest, PrefixPositionsEveryWindowWithoutRestricting) {
    // A bare prefix moves each window to the first call at or after it without narrowing the rows.
    const SearchOutcome o = search("Q1");
    EXPECT_EQ(o.request.method, SearchRequest::kFindNearest);
    EXPECT_FALSE(o.exactMatch);
    EXPECT_FALSE(one->table()->hasRange());
    EXPECT_EQ(one->currentKeys().call, "Q1AB");
    EXPECT_EQ(two->currentKeys().call, "Q1AA");
    EXPECT_EQ(shown(*two), "Q1AA Q3ZZ W1AW ");
    EXPECT_EQ(one->pager().positionOfCurrent(), 3);  // after 4X4AB, K1AB, K2AB
}

TEST_F(LogSearchTest, CompleteCallRestrictsEveryWindow) {
    // Both the plain call and the call with a trailing space count as complete. Log two has no
    // Q1AB, so it ends up with a range and no rows.
    for (const char* typed : {"Q1AB", "Q1AB "}) {
        SCOPED_TRACE(typed);
        const SearchOutcome o = search(typed);
        EXPECT_TRUE(o.exactMatch);
        EXPECT_EQ(o.request.method, SearchRequest::kRange);
        EXPECT_EQ(shown(*one), "Q1AB ");
        EXPECT_EQ(shown(*two), "");
        EXPECT_TRUE(two->table()->hasRange());
    }
    // Back to a prefix: the range goes again.
    search("Q");
    EXPECT_EQ(shown(*two), "Q1AA Q3ZZ W1AW ");
}

TEST_F(LogSearchTest, Wildcards) {
    struct Case {
        const char* typed;
        const char* to;
        const char* one;
    } cases[] = {
        {"Q?AB", "", "Q1AB Q2AB "},  // never QXAB: the range ends at Q999999999999
        {"*AB", "", "4X4AB "},       // only calls inside "" .. 999999999999
        {"*", "", ""},
        {"Q1*", "", ""},  // no "?": the range is "" .. 999999999999 again
        {"Q1*", "ZZ", "Q1AB Q1ABC "},
        {"*AB", "ZZ", "4X4AB K1AB K2AB Q1AB Q2AB QXAB "},
    };
    // All cases run on the same sessions, so each also checks that the previous search's range or
    // pattern is dropped.
    for (const Case& c : cases) {
        const SearchOutcome o = search(c.typed, DisplayOrder::Call, {}, c.to);
        // No wildcard search counts as an exact match, even when it narrows the view.
        EXPECT_FALSE(o.exactMatch) << c.typed;
        EXPECT_EQ(shown(*one), c.one) << c.typed;
    }
}

TEST_F(LogSearchTest, FiltersOfBandModeMarksAndQslFlags) {
    // In log one the sent flags are Y, N, !, B, N, D, N, so four QSOs pass and the three with N do
    // not.
    SearchOptions sent;
    sent.qslSent = 'Y';
    search("", DisplayOrder::Call, sent);
    EXPECT_EQ(shown(*one), "K1AB Q1AB Q2AB QXAB ");  // "!" counts as not "N"

    SearchOptions marked;
    marked.markedOnly = true;
    search("", DisplayOrder::Call, marked);
    EXPECT_EQ(shown(*one), "4X4AB ");

    SearchFields fields = SearchFields::wiped(kq::core::DateTime{2026, 12, 12});
    // Band and mode combine: Q1ABC is SSB but on 40m, so only Q2AB remains. The session keeps the
    // filter it was given.
    fields.band = "20m";
    fields.mode = "SSB";
    LogSearch::run(DisplayOrder::Call, fields, {}, {two.get(), one.get()});
    EXPECT_EQ(shown(*one), "Q2AB ");
    EXPECT_EQ(one->filterState().band, "20m");

    // A plain search with no options clears the earlier filter, and all seven rows come back.
    search("");
    EXPECT_FALSE(one->table()->filtered());
    EXPECT_EQ(one->pager().rowCount(), 7);
}

TEST_F(LogSearchTest, DateOrderAfterWipingEndsTodayAtMidnight) {
    // Each session must first be switched to date order; an empty string means the switch
    // succeeded.
    ASSERT_EQ(one->setDisplayOrder(DisplayOrder::Date), "");
    ASSERT_EQ(two->setDisplayOrder(DisplayOrder::Date), "");
    const SearchOutcome o = search("", DisplayOrder::Date);
    EXPECT_EQ(o.request.endKey, "202612120000");
    EXPECT_EQ(shown(*one), "Q1AB Q1ABC Q2AB QXAB 4X4AB K1AB ");  // not K2AB at 00:01
}

TEST_F(LogSearchTest, ManagerOrderShowsAllOrOneManager) {
    ASSERT_EQ(one->setDisplayOrder(DisplayOrder::Manager), "");
    ASSERT_EQ(two->setDisplayOrder(DisplayOrder::Manager), "");
    // An empty manager field shows all seven QSOs, including those with no manager. Naming W1M
    // narrows log one to its two W1M QSOs and empties log two.
    search("", DisplayOrder::Manager);
    EXPECT_EQ(one->pager().rowCount(), 7);
    SearchFields fields = SearchFields::wiped(kq::core::DateTime{2026, 12, 12});
    fields.manager = "W1M";
    LogSearch::run(DisplayOrder::Manager, fields, {}, {two.get(), one.get()});
    EXPECT_EQ(shown(*one), "Q1AB Q2AB ");
    EXPECT_EQ(shown(*two), "");
}

TEST(LogSessionTest, ManagerTagIsBuiltWhenMissing) {
    LogFolder logs;
    logs.createLog("plain", "DL1AAA", {{"Q1AB", "20040101", "1200", "20m", "CW", "N", "W1M"}},
                   false);
    LogSession session(logs.folder(), "plain", DisplayOrder::Call);
    ASSERT_FALSE(session.broken()) << session.openError();
    {
        // Another handle on the table: the tag cannot be built now.
        kq::dbase::OpenOptions o;
        o.folder = logs.folder();
        o.fileName = "plain.dbf";
        kq::dbase::Table other(o);
        // The failure message names the log in quotes, and the session stays open in call order.
        const std::string problem = session.setDisplayOrder(DisplayOrder::Manager);
        EXPECT_NE(problem.find("\"plain\""), std::string::npos) << problem;
        EXPECT_EQ(session.order(), DisplayOrder::Call);
        EXPECT_TRUE(session.isOpen());
        // Opened in manager order meanwhile: call order, and the reason kept.
        LogSession second(logs.folder(), "plain", DisplayOrder::Manager);
        EXPECT_FALSE(second.broken());
        EXPECT_EQ(second.order(), DisplayOrder::Call);
        EXPECT_FALSE(second.notice().empty());
    }
    // Once the second handle closes at the end of the block, the tag can be built and becomes the
    // active tag.
    EXPECT_EQ(session.setDisplayOrder(DisplayOrder::Manager), "");
    EXPECT_EQ(session.order(), DisplayOrder::Manager);
    EXPECT_EQ(session.table()->activeTag(), "QMGR");
}

TEST(LogSessionTest, BrokenLogsAndARebuiltIndex) {
    LogFolder logs;
    logs.createLog("good", "DL1AAA", {{"Q1AB"}, {"K1AB"}});
    logs.createLog("nodesc", "DL1AAA", {{"Q1AB"}});
    // Overwriting the .kq7 file with text and replacing the .dbf with text that is not a table
    // give two logs that cannot open; "missing" was never created.
    std::ofstream(logs / "nodesc.kq7", std::ios::binary) << "garbage";
    logs.createLog("notdbf", "DL1AAA", {{"Q1AB"}});
    std::ofstream(logs / "notdbf.dbf", std::ios::binary | std::ios::trunc) << "no table here";

    for (const char* name : {"nodesc", "notdbf", "missing"}) {
        LogSession s(logs.folder(), name, DisplayOrder::Call);
        EXPECT_TRUE(s.broken()) << name;
        EXPECT_FALSE(s.openError().empty()) << name;
    }

    // With the .mdx file removed, the log still opens and lists its calls in call order. A name
    // given as "GOOD" is reported as the stored "good".
    std::filesystem::remove(logs / "good.mdx");
    LogSession good(logs.folder(), "GOOD", DisplayOrder::Call);
    ASSERT_FALSE(good.broken()) << good.openError();
    EXPECT_EQ(good.name(), "good");
    EXPECT_EQ(good.call(), "DL1AAA");
    EXPECT_EQ(shown(good), "K1AB Q1AB ");
}

}  // namespace
