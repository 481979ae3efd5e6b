// The grid's row access over logs larger than a checkpoint span, compared
// with a plain walk of the table.

#include <gtest/gtest.h>

#include "LogFixture.h"
#include "logs/LogGridPager.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"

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

    // Before the order is learnt, a position far down is not known yet.
    LogSession fresh(logs.folder(), "big", DisplayOrder::Call);
    fresh.table()->findNearest("W0DUP");
    EXPECT_EQ(fresh.pager().knownPositionOfCurrent(), LogGridPager::kNotYet);
    while (fresh.pager().discover(300)) {
    }
    EXPECT_EQ(fresh.pager().knownPositionOfCurrent(), 400);  // after 200 K... and 200 Q...

    for (std::int64_t position : {0, 300, 555, 999, 257}) {
        ASSERT_TRUE(pager.moveTableTo(position));
        EXPECT_EQ(session.table()->recNo(), order[position]);
        EXPECT_EQ(pager.positionOfCurrent(), position);
    }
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
