/*
 * Checks LogCatalogue, which lists every log in a folder. For each log it reads the call from the
 * descriptor, and the QSO count and last-changed date from the table header. Missing, damaged,
 * truncated or open files are marked instead of failing the listing. The tests also cover sorting
 * by each column with logs in use placed last, and the status line texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "logs/LogCatalogue.h"
#include "support/LogFolder.h"

using kq::logs::CatalogueEntry;
using kq::logs::LogCatalogue;
using kq::test::LogFolder;
using kq::test::Qso;

namespace {

// Returns the entry with that name, or nullptr so that a test can assert on it.
const CatalogueEntry* find(const std::vector<CatalogueEntry>& entries, const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const CatalogueEntry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

// Overwrites one byte of a file in place. In a dBase header, byte 1 holds the last-update year
// counted from 1900.
void patchHeader(const std::filesystem::path& dbf, int offset, unsigned char value) {
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(static_cast<char>(value));
}

TEST(LogCatalogueTest, HeaderDateRule) {
    struct Case {
        int y, m, d;
        const char* shown;
    } cases[] = {
        {104, 3, 7, "2004.03.07"}, {5, 12, 31, "2005.12.31"}, {50, 1, 1, "2050.01.01"},
        {51, 1, 1, "1951.01.01"},  {150, 6, 1, "2050.06.01"}, {151, 1, 1, "0151.01.01"},
        {104, 2, 30, ""},          {104, 13, 1, ""},          {0, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogCatalogue::headerDate(c.y, c.m, c.d), c.shown) << c.y << "/" << c.m;
}

TEST(LogCatalogueTest, ListsCallsCountsDatesAndProblems) {
    LogFolder logs;
    logs.createLog("alpha", "DL1AAA", {{"Q1AB"}, {"Q2AB"}, {"K1XX"}});
    logs.createLog("beta", "DL2BBB", {{"Q1AB"}});
    patchHeader(logs / "alpha.dbf", 1, 104);  // last written in 2004
    // b.kq7 without its table: shows no count, its call read regardless.
    logs.createLog("gamma", "DL3CCC", {});
    std::filesystem::remove(logs / "gamma.dbf");
    // A descriptor that is not a table.
    logs.createLog("delta", "DL4DDD", {{"W1AW"}});
    // The descriptor is overwritten with plain text. The call shows as damaged, while the count
    // still comes from the intact table.
    std::ofstream(logs / "delta.kq7", std::ios::binary) << "not a table";
    // A log held open by a log window.
    logs.createLog("omega", "DL9ZZZ", {{"W1AW"}});
    kq::dbase::OpenOptions o;
    o.folder = logs.folder();
    o.fileName = "omega.dbf";
    // Keeps omega's table open while the catalogue is listed.
    kq::dbase::Table open(o);

    const auto entries = LogCatalogue::list(logs.folder());
    // All five logs appear despite their problems.
    ASSERT_EQ(entries.size(), 5u);
    const CatalogueEntry* alpha = find(entries, "alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->call, "DL1AAA");
    EXPECT_EQ(alpha->qsos, "3");
    EXPECT_EQ(alpha->lastChanged.substr(0, 5), "2004.");
    EXPECT_EQ(find(entries, "beta")->qsos, "1");

    const CatalogueEntry* gamma = find(entries, "gamma");
    EXPECT_EQ(gamma->call, "DL3CCC");
    EXPECT_EQ(gamma->qsos, "");
    EXPECT_EQ(gamma->lastChanged, LogCatalogue::kInUse);

    const CatalogueEntry* delta = find(entries, "delta");
    EXPECT_EQ(delta->call, LogCatalogue::kDamaged);
    EXPECT_EQ(delta->qsos, "1");

    const CatalogueEntry* omega = find(entries, "omega");
    EXPECT_EQ(omega->call, "DL9ZZZ");
    EXPECT_TRUE(omega->inUse());
    EXPECT_EQ(omega->lastChanged, LogCatalogue::kInUse);
}

TEST(LogCatalogueTest, ShortHeaderAndUnreadableFolder) {
    LogFolder logs;
    logs.createLog("short", "DL1AAA", {});
    // Cut to 10 bytes, shorter than a header, so the count reads "?".
    std::filesystem::resize_file(logs / "short.dbf", 10);
    const auto entries = LogCatalogue::list(logs.folder());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].qsos, "?");
    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(LogCatalogue::list((logs / "missing").string()).empty());
}

TEST(LogCatalogueTest, SortingKeepsLogsInUseLast) {
    auto entry = [](const char* name, const char* call, const char* qsos, const char* date) {
        return CatalogueEntry{name, call, qsos, date};
    };
    const std::vector<CatalogueEntry> all{
        entry("b", "K2B", "20", "2004.01.01"), entry("used", "A1A", "", "log in use"),
        entry("a", "k1a", "3", "2005.01.01"), entry("c", "W3C", "?", ""),
        entry("d", "***damaged***", "100", "2003.01.01")};
    auto names = [](const std::vector<CatalogueEntry>& e) {
        std::string s;
        for (const auto& x : e) s += x.name + " ";
        return s;
    };
    struct Case {
        LogCatalogue::Column column;
        bool ascending;
        const char* order;
    } cases[] = {
        {LogCatalogue::Column::Name, true, "a b c d used "},
        {LogCatalogue::Column::Name, false, "used d c b a "},
        {LogCatalogue::Column::Qsos, true, "c a b d used "},
        {LogCatalogue::Column::Qsos, false, "d b a c used "},
        {LogCatalogue::Column::Call, true, "d a b c used "},
        {LogCatalogue::Column::Call, false, "c b a d used "},
        {LogCatalogue::Column::LastChanged, true, "c d b a used "},
        {LogCatalogue::Column::LastChanged, false, "a b d c used "},
    };
    for (const auto& c : cases) {
        auto e = all;
        LogCatalogue::sort(e, c.column, c.ascending);
        EXPECT_EQ(names(e), c.order) << static_cast<int>(c.column) << " " << c.ascending;
    }
}

TEST(LogCatalogueTest, StatusTexts) {
    EXPECT_EQ(LogCatalogue::foundText(3), " 3 Log(s) found");
    EXPECT_EQ(LogCatalogue::selectedText(1), " 1 Log(s) selected");
    // Each status text starts with a space, and the folder text gains a trailing slash.
    EXPECT_EQ(LogCatalogue::folderText("/home/kq/logs"), " Log File Path: /home/kq/logs/");
}

}  // namespace
