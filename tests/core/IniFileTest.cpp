/*
 * Tests IniFile, which reads and writes sections and keys of a settings file. Reads match section
 * and key names without regard to case, trim blanks and fall back to the given default. Writes go
 * to the file at once with CRLF line ends. Invalid names or values throw kq::core::Error and leave
 * the file as it was.
 */
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/IniFile.h"
#include "support/TempFolder.h"

using kq::core::IniFile;
using kq::test::readFile;
using kq::test::TempFolder;
using kq::test::writeFile;

namespace {

// Mixed case, blanks around names and values, garbage lines, a comment,
// a key before any section and a repeated section name.
const char* kMessyIni =
    "orphan=1\r\n"
    "[System]\r\n"
    "  KQLogPath = /logs  \r\n"
    "this line has no equals sign\r\n"
    "; Comment=not a key\r\n"
    "Number=42\r\n"
    "Signed=-7\r\n"
    "Plus=+8\r\n"
    "Text=12abc\r\n"
    "Huge=99999999999\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "\r\n"
    "[ print ]\n"
    "QSLsFlag=B\n"
    "[system]\r\n"
    "Number=1\r\n";

// readInteger returns the default for text that is not a whole number or that overflows: "12abc",
// "99999999999" and an empty value all give 5. readBool treats a non-zero number such as -7 as
// true and gives the default for a missing key.
TEST(IniFileTest, ReadsValuesAsTheProfileFunctionsDo) {
    TempFolder dir;
    writeFile(dir / "a.ini", kMessyIni);
    IniFile ini(dir / "a.ini");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"SYSTEM", "kqlogpath", "/logs"},  // case-insensitive, blanks trimmed
        {"System", "Equals", "a=b"},       // value runs from the first "="
        {"System", "Empty", ""},
        {"System", "Comment", "default"},  // comment lines are no keys
        {"System", "this line has no equals sign", "default"},
        {"Print", "qslsflag", "B"},  // LF line ends, blanks in the header
        {"System", "orphan", "default"},
        {"Missing", "Number", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected) << c.key;

    struct IntCase {
        const char* key;
        int expected;
    };
    const IntCase ints[] = {{"Number", 42},  // the first section of a repeated name counts
                            {"Signed", -7}, {"Plus", 8},  {"Text", 5},
                            {"Huge", 5},    {"Empty", 5}, {"Missing", 5}};
    for (const auto& c : ints) EXPECT_EQ(ini.readInteger("System", c.key, 5), c.expected) << c.key;
    EXPECT_TRUE(ini.readBool("System", "Signed", false));
    EXPECT_FALSE(ini.readBool("System", "Missing", false));
    EXPECT_TRUE(ini.readBool("System", "Text", true));
}

// A file that does not exist reads as empty, and reading never creates it.
TEST(IniFileTest, MissingFileReadsDefaults) {
    TempFolder dir;
    IniFile ini(dir / "none.ini");
    EXPECT_EQ(ini.readString("A", "B", "x"), "x");
    EXPECT_FALSE(ini.sectionExists("A"));
    EXPECT_TRUE(ini.readSection("A").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

// Writing an existing key in any case replaces its value and keeps the stored spelling. A new
// section starts after a blank line, and bools are stored as 1 and 0. The directory count shows
// that no temporary or backup file remains.
TEST(IniFileTest, WritesGoStraightToTheFile) {
    TempFolder dir;
    IniFile writer(dir / "w.ini");
    writer.writeString("System", "KQLogPath", "/a");
    writer.writeInteger("System", "MDIDock", 2);
    writer.writeBool("Print", "FillDashes", true);
    writer.writeBool("Print", "Other", false);
    writer.writeString("system", "KQLOGPATH", "/b");  // replaces, keeps the stored spelling
    EXPECT_EQ(
        readFile(dir / "w.ini"),
        "[System]\r\nKQLogPath=/b\r\nMDIDock=2\r\n\r\n[Print]\r\nFillDashes=1\r\nOther=0\r\n");
    IniFile reader(dir / "w.ini");
    EXPECT_EQ(reader.readInteger("SYSTEM", "mdidock", 0), 2);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// z goes after the last non-blank line of [A], here the garbage line, and before the blank line in
// front of [B]. Lines that do not parse are kept as they are.
TEST(IniFileTest, NewKeyGoesAfterTheSectionsLastEntryAndGarbageStays) {
    TempFolder dir;
    writeFile(dir / "g.ini", "[A]\r\nx=1\r\ngarbage\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(dir / "g.ini");
    ini.writeString("a", "z", "3");
    EXPECT_EQ(readFile(dir / "g.ini"), "[A]\r\nx=1\r\ngarbage\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

// readSection returns key=value entries of the first matching section only, with blanks around "="
// removed and lines without "=" skipped. eraseSection removes every section of that name, and
// erasing an absent section leaves the file unchanged.
TEST(IniFileTest, SectionsCanBeListedAndErased) {
    TempFolder dir;
    writeFile(dir / "s.ini",
              "[FreqFormats]\r\n160m = 1.8\r\nnoise\r\n80m=3.5\r\n[Keep]\r\nk=v\r\n"
              "[freqformats]\r\n40m=7.\r\n");
    IniFile ini(dir / "s.ini");
    EXPECT_TRUE(ini.sectionExists("FREQFORMATS"));
    EXPECT_EQ(ini.readSection("FreqFormats"), (std::vector<std::string>{"160m=1.8", "80m=3.5"}));
    ini.eraseSection("FreqFormats");  // every section of that name
    EXPECT_FALSE(ini.sectionExists("FreqFormats"));
    EXPECT_EQ(readFile(dir / "s.ini"), "[Keep]\r\nk=v\r\n");
    ini.eraseSection("Absent");
    EXPECT_EQ(readFile(dir / "s.ini"), "[Keep]\r\nk=v\r\n");
}

// A value with line breaks, a key containing "=" and a section name holding "]" and a newline are
// each rejected before writing, so the file keeps only the first valid write.
TEST(IniFileTest, RejectsTextThatWouldBreakTheFile) {
    TempFolder dir;
    IniFile ini(dir / "r.ini");
    ini.writeString("A", "k", "v");
    EXPECT_THROW(ini.writeString("A", "k", "two\r\nlines"), kq::core::Error);
    EXPECT_THROW(ini.writeString("A", "k=x", "v"), kq::core::Error);
    EXPECT_THROW(ini.writeString("A]\n[B", "k", "v"), kq::core::Error);
    EXPECT_EQ(readFile(dir / "r.ini"), "[A]\r\nk=v\r\n");
}

// The error message names the file, the folder in its place survives, the read still gives the
// default, and no other file appears. A write under a folder that does not exist also throws and
// creates no folder.
TEST(IniFileTest, FailedWriteThrowsAndLeavesNothingBehind) {
    TempFolder dir;
    // The new file cannot replace a folder that stands in its place.
    std::filesystem::create_directory(dir / "dir.ini");
    IniFile ini(dir / "dir.ini");
    try {
        ini.writeString("A", "k", "new");
        FAIL() << "no error";
    } catch (const kq::core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("dir.ini"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "dir.ini"));
    EXPECT_EQ(ini.readString("A", "k", "default"), "default");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    IniFile nowhere(dir / "missing" / "x.ini");
    EXPECT_THROW(nowhere.writeBool("A", "k", true), kq::core::Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
