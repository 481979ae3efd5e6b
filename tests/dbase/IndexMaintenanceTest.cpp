/*
 * Exercises index maintenance on the log table's CALL and DATETIME tags. It runs long seeded
 * sequences of appends, key edits and deletes, or ordered bulk appends and mass key moves, then
 * compares tag walks with an in-memory model. Walks go forward, backward, and again after
 * reopening from the file. The fixture runs each test twice, setting the engine-wide index cache
 * size in SetUp and restoring it in TearDown, so the same checks also cover a cache that evicts
 * constantly. walk and walkBackwards collect (key, record number) pairs from whichever tag is
 * active.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// Keys of the active tag read in index order, each with its record number.
std::vector<std::pair<std::string, std::uint32_t>> walk(Table& t) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (t.first(); !t.eof(); t.next()) out.emplace_back(t.currentKey(), t.recNo());
    return out;
}

std::vector<std::pair<std::string, std::uint32_t>> walkBackwards(Table& t) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (t.last(); !t.bof(); t.prior()) out.emplace_back(t.currentKey(), t.recNo());
    // Reversed so the result compares directly with walk's output and the model.
    std::reverse(out.begin(), out.end());
    return out;
}

// Random appends, key changes and deletes against a model of the expected
// order; enough records for multi-level trees with splits and merges.
class IndexMaintenance : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        // The cache size is a static Engine setting, so it is saved here and restored afterwards
        // for later tests.
        saved_ = Engine::indexCacheBlocks();
        Engine::setIndexCacheBlocks(GetParam());
    }
    void TearDown() override { Engine::setIndexCacheBlocks(saved_); }
    std::size_t saved_ = 0;
};

// Run with the normal cache and with one so small that blocks are evicted
// and read back all the time.
INSTANTIATE_TEST_SUITE_P(CacheSizes, IndexMaintenance, ::testing::Values(65536, 16));

TEST_P(IndexMaintenance, RandomChangesKeepBothTagsInOrder) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    Table t(openOptions(path, "CALL"));
    // A fixed seed makes the operation sequence repeatable.
    std::mt19937 rng(7);
    std::map<std::uint32_t, std::pair<std::string, std::string>> live;  // recNo -> call, date+time
    auto randomCall = [&] {
        static const char* prefixes[] = {"DL", "G", "K", "W1", "JA", "VK", "9A", "OH"};
        std::string c = prefixes[rng() % 8];
        c += std::to_string(rng() % 10);
        for (int i = 0; i < 3; ++i) c += static_cast<char>('A' + rng() % 26);
        return c;
    };
    auto randomDate = [&] { return std::to_string(19900101 + rng() % 300000); };
    auto randomTime = [&] {
        char b[8];
        std::snprintf(b, sizeof b, "%04u", static_cast<unsigned>(rng() % 2400));
        return std::string(b);
    };
    for (int round = 0; round < 6000; ++round) {
        const unsigned op = rng() % 10;
        // Operations 0 to 5 append (60%), 6 and 7 edit, 8 and 9 delete. An empty model forces an
        // append, so nothing is ever picked from an empty map.
        if (op < 6 || live.empty()) {
            std::string call = randomCall(), date = randomDate(), time = randomTime();
            appendQso(t, call, date, time);
            // After appendQso, recNo is the new record's number. date + time mirrors the DATETIME
            // tag's key.
            live[t.recNo()] = {call, date + time};
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            t.gotoRecord(it->first);
            if (op < 8) {
                // One edit in three keeps the old call, so only the DATETIME entry moves.
                std::string call = rng() % 3 == 0 ? it->second.first : randomCall();
                std::string date = randomDate(), time = randomTime();
                t.edit();
                t.setField("CALL", call);
                t.setField("DATE", date);
                t.setField("TIME", time);
                t.post();
                it->second = {call, date + time};
            } else {
                t.deleteRecord();
                live.erase(it);
            }
        }
    }
    std::vector<std::pair<std::string, std::uint32_t>> byCall, byDate;
    for (const auto& [r, v] : live) {
        std::string call = v.first;
        // Calls are padded to 16 with spaces to compare like stored keys, e.g. "K5ABC" plus 11
        // spaces. Sorting the pairs puts equal keys in record-number order, as the tags do.
        call.resize(16, ' ');
        byCall.emplace_back(call, r);
        byDate.emplace_back(v.second, r);
    }
    std::sort(byCall.begin(), byCall.end());
    std::sort(byDate.begin(), byDate.end());
    EXPECT_EQ(t.recordCount(), live.size());
    EXPECT_EQ(walk(t), byCall);
    EXPECT_EQ(walkBackwards(t), byCall);
    t.setActiveTag("DATETIME");
    EXPECT_EQ(walk(t), byDate);
    t.close();

    // The same after reopening, from the file.
    Table again(openOptions(path, "DATETIME"));
    EXPECT_EQ(walk(again), byDate);
    again.setActiveTag("CALL");
    EXPECT_EQ(walk(again), byCall);
}

TEST_P(IndexMaintenance, AppendsInKeyOrderAndDuplicatesKeepRecordOrder) {
    TempFolder dir;
    const std::string path = dir.file("seq.dbf");
    Table::create(path, logFields(), logTags());
    Table t(openOptions(path, "CALL"));
    for (int i = 0; i < 3000; ++i) {
        char call[16];
        // i % 1000 repeats each call: K00500 comes from i = 500, 1500 and 2500, which are records
        // 501, 1501 and 2501.
        std::snprintf(call, sizeof call, "K%05d", i % 1000);  // three records per call
        appendQso(t, call, "20240101", "1200");
    }
    auto keys = walk(t);
    ASSERT_EQ(keys.size(), 3000u);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        ASSERT_LE(keys[i - 1].first, keys[i].first);
        if (keys[i - 1].first == keys[i].first) {
            ASSERT_LT(keys[i - 1].second, keys[i].second);
        }
    }
    ASSERT_TRUE(t.findKey("K00500"));
    EXPECT_EQ(t.recNo(), 501u);  // the first record of the key
    t.next();
    EXPECT_EQ(t.recNo(), 1501u);
}

// Moving every key elsewhere empties leaves and whole subtrees one after
// the other; freed blocks are used again by the keys that come back.
TEST_P(IndexMaintenance, KeyChangesThatEmptyWholeSubtrees) {
    TempFolder dir;
    const std::string path = dir.file("move.dbf");
    Table::create(path, logFields(), logTags());
    char call[16];
    {
        Table t(openOptions(path, "CALL"));
        for (int i = 0; i < 2000; ++i) {
            std::snprintf(call, sizeof call, "K%04d", i);
            appendQso(t, call, "20240101", "1200");
        }
    }
    const auto sizeBefore = std::filesystem::file_size(Table::indexPathFor(path));
    Table t(openOptions(path, "CALL"));
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t r = 1; r <= 2000; ++r) {
            t.gotoRecord(r);
            t.edit();
            // Record r gets key 2000 - r, so record 2000 takes Z0000 and record 1 takes Z1999.
            // Round 0 moves every K key past the end, and round 1 moves every key before where the
            // K keys were.
            std::snprintf(call, sizeof call, round == 0 ? "Z%04u" : "A%04u", 2000 - r);
            t.setField("CALL", call);
            t.post();
        }
        auto keys = walk(t);
        ASSERT_EQ(keys.size(), 2000u);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::snprintf(call, sizeof call, round == 0 ? "Z%04zu" : "A%04zu", i);
            ASSERT_EQ(keys[i].first.substr(0, 5), call);
            // Position i must hold key prefix i and record 2000 - i.
            ASSERT_EQ(keys[i].second, 2000 - i);
        }
        EXPECT_EQ(walkBackwards(t), keys);
    }
    t.close();
    Table again(openOptions(path, "CALL"));
    EXPECT_EQ(again.recordCount(), 2000u);
    ASSERT_TRUE(again.findKey("A0000"));
    EXPECT_EQ(again.recNo(), 2000u);
    // emptied blocks were reused; without that each round adds as much again
    EXPECT_LT(std::filesystem::file_size(Table::indexPathFor(path)), 2 * sizeBefore);
}

}  // namespace
}  // namespace kq::dbase::test
