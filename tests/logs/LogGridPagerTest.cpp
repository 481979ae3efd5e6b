// The grid's row access over logs larger than a checkpoint span, compared
// with a plain walk of the table.

#include <gtest/gtest.h>

#include <random>

#include "logs/LogGridPager.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"
#include "support/LogFolder.h"

using namespace kq::logs;
using kq::test::LogFolder;
using kq::test::Qso;

namespace {

// 1000 QSOs; call W0DUP 600 times, so equal keys span several checkpoints.
std::vector<Qso> manyQsos() {
    std::vector<Qso> qsos;
    for (int i = 0; i < 1000; ++i) {
        Qso q;
        q.call = i % 5 == 0 ? "K" + std::to_string(1000 + i)
                            : (i % 5 == 1 ? "Q" + std::to_string(i) : "W0DUP");
        q.band = i % 2 ? "20m" : "40m";
        qsos.push_back(q);
    }
    return qsos;
}

std::vector<std::uint32_t> walk(kq::dbase::Table& t) {
    std::vector<std::uint32_t> order;
    for (t.first(); !t.eof(); t.next()) order.push_back(t.recNo());
    return order;
}

TEST(LogGridPagerTest, RowsPositionsAndJumpsMatchTheTableOrder) {
    LogFolder logs;
    logs.createLog("big", "DL1AAA", manyQsos());
    LogSession session(logs.folder(), "big", DisplayOrder::Call);
    ASSERT_FALSE(session.broken()) << session.openError();
    const std::vector<std::uint32_t> order = walk(*session.table());
    session.table()->first();
    LogGridPager& pager = session.pager();
    ASSERT_EQ(pager.rowCount(), 1000);
    EXPECT_TRUE(pager.complete());

    for (std::int64_t position : {999, 0, 257, 256, 255, 512, 700, 63, 64}) {
        const GridRow* row = pager.row(position);
        ASSERT_TRUE(row) << position;
        EXPECT_EQ(row->recNo, order[position]) << position;
        // Reading rows leaves the current QSO alone.
        EXPECT_EQ(session.table()->recNo(), order[0]);
    }
    EXPECT_FALSE(pager.row(1000));

    // The index tells a position far down at once: nothing to learn first.
    LogSession fresh(logs.folder(), "big", DisplayOrder::Call);
    fresh.table()->findNearest("W0DUP");
    EXPECT_EQ(fresh.pager().knownPositionOfCurrent(), 400);  // after 200 K... and 200 Q...
    EXPECT_FALSE(fresh.pager().discover(300));

    for (std::int64_t position : {0, 300, 555, 999, 257}) {
        ASSERT_TRUE(pager.moveTableTo(position));
        EXPECT_EQ(session.table()->recNo(), order[position]);
        EXPECT_EQ(pager.positionOfCurrent(), position);
    }
}

// Calls spread over the alphabet, each a few times.
std::vector<Qso> bigLog(int count) {
    std::vector<Qso> qsos;
    std::mt19937 random(5);
    for (int i = 0; i < count; ++i) {
        Qso q;
        q.call = std::string(1, static_cast<char>('A' + random() % 26)) +
                 std::to_string(random() % 10) + std::string(1, static_cast<char>('A' + i % 26)) +
                 std::to_string(random() % 800);
        qsos.push_back(q);
    }
    return qsos;
}

TEST(LogGridPagerTest, SearchRightAfterOpeningABigLogHasItsRowAtOnce) {
    LogFolder logs;
    const std::vector<Qso> qsos = bigLog(20000);
    logs.createLog("big", "DL1AAA", qsos);
    std::vector<std::uint32_t> order;
    {
        LogSession reader(logs.folder(), "big", DisplayOrder::Call);
        order = walk(*reader.table());
    }
    ASSERT_EQ(order.size(), 20000u);

    // Prefixes (no call is one exactly), so the search keeps the whole log in view.
    for (const std::string prefix : {"Z9", "M5K", "A0"}) {
        SCOPED_TRACE(prefix);
        std::string padded = prefix;
        padded.resize(16, ' ');
        std::int64_t expected = 0;  // QSOs whose call sorts before the prefix
        for (const Qso& q : qsos) {
            std::string call = q.call;
            call.resize(16, ' ');
            if (call < padded) ++expected;
        }
        LogSession session(logs.folder(), "big", DisplayOrder::Call);
        SearchFields fields;
        fields.callFrom = prefix;
        ASSERT_FALSE(LogSearch::run(DisplayOrder::Call, fields, {}, {&session}).exactMatch);
        LogGridPager& pager = session.pager();
        const std::int64_t row = pager.knownPositionOfCurrent();
        ASSERT_EQ(row, expected);
        EXPECT_EQ(session.table()->recNo(), order[static_cast<std::size_t>(row)]);
        EXPECT_EQ(pager.row(row)->fields[0].rfind(prefix, 0), 0u);
        EXPECT_EQ(session.table()->recNo(), order[static_cast<std::size_t>(row)]);
        ASSERT_TRUE(pager.moveTableTo(19999 - row));
        EXPECT_EQ(session.table()->recNo(), order[static_cast<std::size_t>(19999 - row)]);
        EXPECT_EQ(pager.positionOfCurrent(), 19999 - row);
    }

    // A deleted QSO keeps its index entry, so rows are learnt by walking again.
    {
        kq::dbase::OpenOptions o;
        o.folder = logs.folder();
        o.fileName = "big.dbf";
        kq::dbase::Table t(o);
        t.gotoRecord(order[0]);
        t.deleteRecord();
    }
    LogSession session(logs.folder(), "big", DisplayOrder::Call);
    session.table()->gotoRecord(order[19990]);
    EXPECT_EQ(session.pager().knownPositionOfCurrent(), LogGridPager::kNotYet);
    EXPECT_EQ(session.pager().positionOfCurrent(), 19989);
    ASSERT_TRUE(session.pager().moveTableTo(0));
    EXPECT_EQ(session.table()->recNo(), order[1]);
}

TEST(LogGridPagerTest, RestrictedRowsAreCountedAsTheyAreWalked) {
    LogFolder logs;
    logs.createLog("big", "DL1AAA", manyQsos());
    LogSession session(logs.folder(), "big", DisplayOrder::Call);
    SearchFields fields;
    fields.band = "20m";
    LogSearch::run(DisplayOrder::Call, fields, {}, {&session});
    LogGridPager& pager = session.pager();
    EXPECT_FALSE(pager.complete());
    EXPECT_EQ(pager.rowCount(), LogGridPager::kPageRows);
    while (pager.discover(100)) {
    }
    EXPECT_TRUE(pager.complete());
    EXPECT_EQ(pager.rowCount(), 500);
    for (std::int64_t i = 0; i < pager.rowCount(); i += 37)
        EXPECT_EQ(pager.row(i)->fields[3], "20m");

    // Without the filter the unrestricted checkpoints are learnt again only once.
    fields.band = "";
    fields.callFrom = "W0DUP";
    const SearchOutcome o = LogSearch::run(DisplayOrder::Call, fields, {}, {&session});
    EXPECT_TRUE(o.exactMatch);
    EXPECT_EQ(pager.rowCount(), LogGridPager::kPageRows);  // the first page at once
    while (pager.discover(100)) {
    }
    EXPECT_EQ(pager.rowCount(), 600);
}

}  // namespace
