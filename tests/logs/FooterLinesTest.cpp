/*
 * Checks FooterLines, which stores a log's footer text as rows of the log descriptor table. Row
 * "000" holds the call, and rows "001" onward hold one line each in order. Defaults live in the
 * FooterLines ini section under keys 0-8. A failed save must leave the existing path alone, leave
 * no staging file, name the descriptor in its error, and, through saveReporting, show exactly one
 * error message. fromText and toText convert between edit-box text and the line list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ScriptedUserInterface.h"
#include "dbase/Error.h"
#include "logs/FooterLines.h"
#include "support/LogFolder.h"

namespace {

using kq::logs::FooterLines;
using kq::logs::LogFiles;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Opens the descriptor read-only and returns KEY0/KEY1 pairs in table order.
Rows descriptorRows(const std::string& file) {
    kq::dbase::OpenOptions o;
    o.fileName = file;
    o.readOnly = true;
    kq::dbase::Table t(o);
    Rows rows;
    for (t.first(); !t.eof(); t.next()) rows.emplace_back(t.fieldText("KEY0"), t.fieldText("KEY1"));
    return rows;
}

class FooterLinesTest : public ::testing::Test {
  protected:
    // Each test starts with a log "mylog" for DL1ABC holding one QSO, so the descriptor already
    // exists.
    void SetUp() override { folder.createLog("mylog", "DL1ABC", {{"DL1AAA"}}); }
    std::string descriptor() const { return LogFiles::descriptorPath(folder.folder(), "mylog"); }
    kq::test::LogFolder folder;
};

TEST_F(FooterLinesTest, RowsFollowTheCallInOrderAndLongLinesStayWhole) {
    const std::string longLine(80, 'x');
    FooterLines::save(folder.folder(), "mylog", "DL1ABC", {"73 de DL1ABC", "", longLine});
    EXPECT_EQ(descriptorRows(descriptor()),
              (Rows{{"000", "DL1ABC"}, {"001", "73 de DL1ABC"}, {"002", ""}, {"003", longLine}}));
    auto read = LogFiles::readDescriptor(descriptor());
    // An 80-character line survives both the table rows and readDescriptor without being cut.
    EXPECT_EQ(read.footerLines.back(), longLine);

    FooterLines::save(folder.folder(), "mylog", "DL1ABC", {});
    // Saving no lines leaves only the call row.
    EXPECT_EQ(descriptorRows(descriptor()), (Rows{{"000", "DL1ABC"}}));
}

TEST_F(FooterLinesTest, DefaultsWithoutSectionGiveNineEmptyRows) {
    kq::core::IniFile ini(folder / "kq7.ini");
    // With no FooterLines section, nine empty lines come back. Saving them writes rows "000" to
    // "009".
    auto lines = FooterLines::loadDefault(ini);
    EXPECT_EQ(lines, std::vector<std::string>(9));
    FooterLines::save(folder.folder(), "mylog", "DL1ABC", lines);
    Rows rows = descriptorRows(descriptor());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9], (std::pair<std::string, std::string>{"009", ""}));
}

TEST_F(FooterLinesTest, SaveAsDefaultFillsNineKeys) {
    kq::core::IniFile ini(folder / "kq7.ini");
    FooterLines::saveDefault(ini, {"a", "b", "c", "d"});
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ini.readString("FooterLines", std::to_string(i), "missing"),
                  i < 4 ? std::string(1, static_cast<char>('a' + i)) : "")
            << i;
    EXPECT_EQ(FooterLines::loadDefault(ini),
              (std::vector<std::string>{"a", "b", "c", "d", "", "", "", "", ""}));
}

TEST_F(FooterLinesTest, FailedReplaceKeepsNoStagingAndReportsTheDescriptor) {
    // First save creates a valid descriptor to be replaced.
    FooterLines::save(folder.folder(), "mylog", "DL1ABC", {"old"});
    // A descriptor name taken by a folder with content cannot be replaced.
    std::filesystem::remove(descriptor());
    // A non-empty folder now sits at the descriptor path.
    std::filesystem::create_directories(descriptor() + "/keep");
    try {
        FooterLines::save(folder.folder(), "mylog", "DL1ABC", {"new"});
        FAIL() << "no error";
    } catch (const kq::dbase::Error& e) {
        // The error text names the descriptor file.
        EXPECT_NE(std::string(e.what()).find("mylog.kq7"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(descriptor() + "/keep"));
    kq::core::ScriptedUserInterface ui;
    // saveReporting turns the same failure into a false return and a single Error message.
    EXPECT_FALSE(FooterLines::saveReporting(ui, folder.folder(), "mylog", "DL1ABC", {"new"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);
    EXPECT_NE(ui.shown[0].text.find("mylog.kq7"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".kq7-save", 0), std::string::npos);
}

TEST(FooterTextTest, LinesOfTheEditText) {
    // Lines split at "\n" and drop a "\r" before it. A final newline yields a trailing empty line,
    // empty text yields no lines, and anything past nine lines is dropped.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n\nb\n", {"a", "", "b", ""}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(FooterLines::fromText(text), lines) << text;
    // Lines are joined with "\n" and get no trailing newline.
    EXPECT_EQ(FooterLines::toText({"a", "", "b"}), "a\n\nb");
}

}  // namespace
