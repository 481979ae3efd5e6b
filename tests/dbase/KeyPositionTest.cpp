// Positions in a tag's order found from the index (ordinalAt, seekOrdinal)
// against a model of the entries, and the table's key positions built on them.

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "DbaseTestSupport.h"
#include "dbase/Engine.h"
#include "dbase/FileHandle.h"
#include "dbase/MdxFile.h"
#include "dbase/MdxTag.h"

namespace kq::dbase::test {
namespace {

struct TreeCase {
    const char* name;
    int keyLength;
    bool descending;
    std::size_t cacheBlocks;
    int entries;
};

void printTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class TagOrdinals : public ::testing::TestWithParam<TreeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Trees, TagOrdinals,
    ::testing::Values(
        // 42 entries a node: three levels from a few thousand random keys
        TreeCase{"Key20", 20, false, 65536, 6000},
        TreeCase{"Key20Descending", 20, true, 65536, 6000},
        // 84 entries a node
        TreeCase{"Key8", 8, false, 65536, 15000},
        // 9 entries a node: a deep tree, read through a cache that evicts all the time
        TreeCase{"Key100SmallCache", 100, false, 16, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TagOrdinals, EveryEntrysOrdinalMatchesTheWalkAfterInsertsKeyChangesAndRemovals) {
    const TreeCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.file("keys.dbf");
    Table::create(path, {FieldDef::character("K", c.keyLength)},
                  {TagDef{"K", "K", c.descending, false}});
    MdxFile mdx(FileHandle(Table::indexPathFor(path), true), c.cacheBlocks);
    MdxTag& tag = *mdx.findTag("K");

    // The tag's order: key (reversed when descending), then record number.
    auto before = [&](const std::pair<std::string, std::uint32_t>& a,
                      const std::pair<std::string, std::uint32_t>& b) {
        const int k = a.first.compare(b.first);
        if (k != 0) return c.descending ? k > 0 : k < 0;
        return a.second < b.second;
    };
    std::set<std::pair<std::string, std::uint32_t>, decltype(before)> model(before);
    std::mt19937 rng(11);
    auto randomKey = [&] {
        // A quarter share one key, which then runs over many leaves and nodes.
        char text[32];
        if (rng() % 4 == 0)
            std::snprintf(text, sizeof text, "DUP");
        else
            std::snprintf(text, sizeof text, "K%05u", static_cast<unsigned>(rng() % 2000));
        std::string key(text);
        key.resize(static_cast<std::size_t>(c.keyLength), ' ');
        return key;
    };
    auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const std::vector<std::pair<std::string, std::uint32_t>> expected(model.begin(),
                                                                          model.end());
        std::vector<MdxTag::Path> walk;
        MdxTag::Path p;
        std::string key(static_cast<std::size_t>(c.keyLength), ' ');
        for (bool ok = tag.seekFirst(p); ok; ok = tag.next(p)) {
            ASSERT_LT(walk.size(), expected.size());
            tag.keyAt(p, key.data());
            ASSERT_EQ(std::make_pair(key, tag.recNoAt(p)), expected[walk.size()]) << walk.size();
            walk.push_back(p);
        }
        ASSERT_EQ(walk.size(), expected.size());
        // Entries by position first, while the counts are still being learnt
        // (partly: only as far as each position needs), then positions.
        for (std::uint64_t i = 0; i < walk.size(); ++i) {
            MdxTag::Path at;
            ASSERT_TRUE(tag.seekOrdinal(i, at)) << i;
            ASSERT_EQ(at.size(), walk[i].size());
            ASSERT_EQ(at.back().page, walk[i].back().page) << i;
            ASSERT_EQ(at.back().index, walk[i].back().index) << i;
        }
        for (std::uint64_t i = walk.size(); i-- > 0;) ASSERT_EQ(tag.ordinalAt(walk[i]), i);
        MdxTag::Path untouched{{1, 2}};
        EXPECT_FALSE(tag.seekOrdinal(expected.size(), untouched));
        EXPECT_FALSE(tag.seekOrdinal(expected.size() + 100000, untouched));
        EXPECT_EQ(untouched.size(), 1u);
    };

    std::uint32_t nextRecNo = 1;
    for (int i = 0; i < c.entries; ++i) {
        const std::string key = randomKey();
        tag.insert(key.data(), nextRecNo);
        model.emplace(key, nextRecNo++);
    }
    {
        MdxTag::Path first;
        ASSERT_TRUE(tag.seekFirst(first));
        ASSERT_GE(first.size(), 3u) << "the tree should have three levels at least";
    }
    check("after inserts");

    // Key changes and removals with the learnt counts in place; every few
    // changes one entry's ordinal is asked, so the counts are kept and used.
    for (int round = 0; round < c.entries; ++round) {
        auto it = model.lower_bound({randomKey(), static_cast<std::uint32_t>(rng() % nextRecNo)});
        if (it == model.end()) it = model.begin();
        const auto [oldKey, recNo] = *it;
        ASSERT_TRUE(tag.remove(oldKey.data(), recNo));
        model.erase(it);
        if (rng() % 3 != 0) {
            const std::string key = randomKey();
            tag.insert(key.data(), recNo);
            model.emplace(key, recNo);
        }
        if (round % 32 == 0 && !model.empty()) {
            auto probe = model.begin();
            const auto index = static_cast<std::uint64_t>(rng() % model.size());
            std::advance(probe, static_cast<long>(index));
            MdxTag::Path at;
            ASSERT_TRUE(tag.seek(probe->first.data(), probe->second, at));
            ASSERT_EQ(tag.ordinalAt(at), index) << "round " << round;
            // and the other way round, sometimes before anything is counted
            const auto other = static_cast<std::uint64_t>(rng() % model.size());
            ASSERT_TRUE(tag.seekOrdinal(other, at));
            auto there = model.begin();
            std::advance(there, static_cast<long>(other));
            ASSERT_EQ(tag.recNoAt(at), there->second) << "round " << round;
        }
    }
    check("after key changes and removals");

    // Emptied down to a few entries, and to none.
    while (model.size() > 3) {
        auto it = model.lower_bound({randomKey(), static_cast<std::uint32_t>(rng() % nextRecNo)});
        if (it == model.end()) it = model.begin();
        ASSERT_TRUE(tag.remove(it->first.data(), it->second));
        model.erase(it);
    }
    check("three entries left");
    while (!model.empty()) {
        ASSERT_TRUE(tag.remove(model.begin()->first.data(), model.begin()->second));
        model.erase(model.begin());
    }
    MdxTag::Path none;
    EXPECT_FALSE(tag.seekOrdinal(0, none));
}

// ---------------------------------------------------------------- Table

std::vector<std::uint32_t> order(Table& t) {
    std::vector<std::uint32_t> records;
    for (t.first(); !t.eof(); t.next()) records.push_back(t.recNo());
    return records;
}

TEST(KeyPosition, RecordsAndPositionsMatchTheWalkOfTheOrder) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    Table t(openOptions(path, "CALL", true));
    std::mt19937 rng(3);
    for (int i = 0; i < 3000; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "DL%uABC", static_cast<unsigned>(rng() % 300));
        appendQso(t, call, "2024010" + std::to_string(1 + rng() % 9), "1200");
    }
    // Key changes move entries between leaves.
    for (std::uint32_t r = 1; r <= 3000; r += 7) {
        t.gotoRecord(r);
        t.edit();
        t.setField("CALL", r % 2 ? "W1AW" : "A" + std::to_string(r));
        t.post();
    }
    const std::vector<std::uint32_t> records = order(t);
    ASSERT_EQ(records.size(), 3000u);

    std::int64_t i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) ASSERT_EQ(t.keyPosition(), i);
    for (std::int64_t position : {0, 1, 2999, 1500, 42, 2998}) {
        ASSERT_TRUE(t.gotoKeyPosition(position)) << position;
        EXPECT_EQ(t.recNo(), records[static_cast<std::size_t>(position)]) << position;
        // The cursor stands in the order: it walks on from there.
        if (position + 1 < 3000) {
            t.next();
            EXPECT_EQ(t.recNo(), records[static_cast<std::size_t>(position + 1)]);
        }
        // A record reached by its number finds its position as well.
        t.gotoRecord(records[static_cast<std::size_t>(position)]);
        EXPECT_EQ(t.keyPosition(), position);
    }
    t.gotoRecord(records[10]);
    EXPECT_FALSE(t.gotoKeyPosition(3000));
    EXPECT_FALSE(t.gotoKeyPosition(-1));
    EXPECT_EQ(t.recNo(), records[10]);  // a failed jump keeps the cursor

    // After an edit the positions follow at once.
    t.gotoRecord(records[0]);
    t.edit();
    t.setField("CALL", "ZZ9ZZZ");
    t.post();
    EXPECT_EQ(t.keyPosition(), 2999);
    ASSERT_TRUE(t.gotoKeyPosition(0));
    EXPECT_EQ(t.recNo(), records[1]);
}

TEST(KeyPosition, NoAnswerWhereTheEntriesAreNotTheRows) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    Table t(openOptions(path, "CALL", true));
    EXPECT_EQ(t.keyPosition(), -1);  // no current record
    EXPECT_FALSE(t.gotoKeyPosition(0));
    for (const char* call : {"K1A", "G4B", "DL1C", "W2D"}) appendQso(t, call, "20240101", "1200");
    t.first();
    ASSERT_EQ(t.keyPosition(), 0);

    t.setRange("G", "K");
    EXPECT_EQ(t.keyPosition(), -1);
    EXPECT_FALSE(t.gotoKeyPosition(0));
    t.cancelRange();
    t.setFilter("CALL = 'W2D'");
    EXPECT_EQ(t.keyPosition(), -1);
    EXPECT_FALSE(t.gotoKeyPosition(0));
    t.setFiltered(false);
    t.setActiveTag("");
    EXPECT_EQ(t.keyPosition(), -1);
    EXPECT_FALSE(t.gotoKeyPosition(0));
    t.setActiveTag("CALL");

    EXPECT_FALSE(t.hasDeletedRecords());
    ASSERT_TRUE(t.findKey("G4B"));
    t.deleteRecord();  // its entry stays in the index
    EXPECT_TRUE(t.hasDeletedRecords());
    EXPECT_EQ(t.keyPosition(), -1);
    EXPECT_FALSE(t.gotoKeyPosition(0));
    t.pack();
    EXPECT_FALSE(t.hasDeletedRecords());
    ASSERT_TRUE(t.findKey("W2D"));
    EXPECT_EQ(t.keyPosition(), 2);
    ASSERT_TRUE(t.gotoKeyPosition(0));
    EXPECT_EQ(t.fieldText("CALL"), "DL1C");
}

}  // namespace
}  // namespace kq::dbase::test
