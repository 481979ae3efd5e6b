/*
 * Checks LogFiles, which defines the 18-field log table and derives a log name from a path.
 * createLogTable builds a fresh empty table, replacing any existing one, with CALL and DATETIME
 * index tags. The descriptor file holds the call and at most nine footer lines in rows numbered
 * from "000". Creating a table in a missing folder returns false, while reading a missing
 * descriptor throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/TempFolder.h"

using kq::logs::LogDescriptor;
using kq::logs::LogFiles;
namespace fs = std::filesystem;

namespace {

class LogFilesTest : public ::testing::Test {
  protected:
    kq::test::TempFolder dir;
    std::string folder() const { return dir.str(); }
};

TEST_F(LogFilesTest, FieldListsAndNames) {
    EXPECT_EQ(LogFiles::fieldNames().size(), 18u);
    EXPECT_EQ(LogFiles::fieldNames().front(), "CALL");
    EXPECT_EQ(LogFiles::fieldNames().back(), "MARK");
    EXPECT_EQ(LogFiles::fieldTitles()[14], "Freqency");
    // Starts at 1 for the deletion flag byte that begins every dBase record.
    int recordLength = 1;
    for (const auto& f : LogFiles::fieldDefs()) recordLength += f.width;
    EXPECT_EQ(recordLength, 182);
    EXPECT_EQ(LogFiles::logName("C:\\logs\\Mine.Log.adi"), "mine");
    // The folder part is dropped, the name is cut at the first dot and lowercased, with backslash
    // and slash paths alike.
    EXPECT_EQ(LogFiles::logName("/x/y/DL1QQX"), "dl1qqx");
}

TEST_F(LogFilesTest, CreateReplacesAnExistingLog) {
    ASSERT_TRUE(LogFiles::createLogTable(folder(), "Mine.Log.adi"));
    {
        kq::dbase::OpenOptions o;
        o.fileName = (dir / "mine.dbf").string();
        kq::dbase::Table t(o);
        t.append();
        t.setField("CALL", "K1ABC");
        t.setField("DATE", "20030101");
        t.setField("TIME", "1200");
        t.post();
    }
    // "MINE" maps to the same mine.dbf, so the table with one record is replaced by an empty one.
    ASSERT_TRUE(LogFiles::createLogTable(folder(), "MINE"));
    ASSERT_TRUE(LogFiles::createLogDescriptor(folder(), "Mine.Log.adi"));
    EXPECT_TRUE(fs::exists(dir / "mine.dbf"));
    EXPECT_TRUE(fs::exists(dir / "mine.mdx"));
    EXPECT_TRUE(fs::exists(dir / "mine.kq7"));
    kq::dbase::OpenOptions o;
    o.fileName = (dir / "mine.dbf").string();
    kq::dbase::Table t(o);
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_EQ(t.fields().size(), 18u);
    std::vector<std::string> tags;
    for (const auto& tag : t.tags()) tags.push_back(tag.name);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"CALL", "DATETIME"}));
    // A folder that does not exist gives false rather than an exception.
    EXPECT_FALSE(LogFiles::createLogTable((dir / "no/such/folder").string(), "x"));
}

TEST_F(LogFilesTest, DescriptorRowsRoundTrip) {
    ASSERT_TRUE(LogFiles::createLogDescriptor(folder(), "log"));
    const std::string file = (dir / "log.kq7").string();
    LogFiles::appendDescriptorCall(file, "Q9LUM  ");
    // Trailing spaces of the stored call are trimmed on reading.
    EXPECT_EQ(LogFiles::readDescriptor(file).call, "Q9LUM");
    LogDescriptor d{"DL1QQX", {}};
    for (int i = 1; i <= 10; ++i) d.footerLines.push_back("Line " + std::to_string(i));
    LogFiles::writeDescriptor(file, d);
    LogDescriptor back = LogFiles::readDescriptor(file);
    EXPECT_EQ(back.call, "DL1QQX");
    ASSERT_EQ(back.footerLines.size(), 9u);  // at most nine footer lines
    EXPECT_EQ(back.footerLines[8], "Line 9");
    kq::dbase::OpenOptions o;
    o.fileName = file;
    o.readOnly = true;
    kq::dbase::Table t(o);
    std::vector<std::string> keys;
    for (t.first(); !t.eof(); t.next()) keys.push_back(t.fieldText("KEY0"));
    EXPECT_EQ(keys.front(), "000");
    // The call row "000" plus nine footer rows end at "009", so the tenth line was never stored.
    EXPECT_EQ(keys.back(), "009");
    EXPECT_THROW(LogFiles::readDescriptor((dir / "none.kq7").string()), std::exception);
}

}  // namespace
