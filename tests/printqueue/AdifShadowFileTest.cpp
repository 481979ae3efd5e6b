/*
 * Tests the ADIF shadow file that sits next to the print queue. appendAdifShadowFile opens the
 * file on demand, writes a fixed header only when the file is new, and ends each record line with
 * CRLF; closeAdifShadowFile and discardAdifShadowFile end a run, and discard also deletes the
 * file. exportAdifShadowFile copies the shadow records into a destination file under a fresh
 * header. A record counts as new only if no existing line matches it without regard to letter
 * case. Each test works in its own TempFolder, and the shadow file is always KQADIFExport.adi
 * inside the folder given to the constructor.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Error.h"
#include "printqueue/AdifShadowFile.h"
#include "support/TempFolder.h"

namespace kq::printqueue {
namespace {

using kq::test::readFile;
using kq::test::TempFolder;
using kq::test::writeFile;

// Exact header bytes expected at the top of a new shadow file and of every export; the tests
// compare whole files against this string.
const std::string kHeader =
    "ADIF Export for KQ Version 7 - QSL Administration and Label Printing by "
    "Q9LUM\r\n\r\n<eoh>\r\n";
// Record lines are passed without a line ending; the expected file texts add "\r\n" after each
// one.
const std::string kLine1 = "<call:5>W1QQX <qso_date:8:d>20240305 <eor>";
const std::string kLine2 = "<call:6>DL1ABC <qso_date:8:d>20240306 <eor>";

TEST(AdifShadowFileTest, CreatesWithHeaderAndAppendsAcrossRuns) {
    TempFolder dir;
    {
        // The scope ends the object before the file is read, so the expectation below also depends
        // on the destructor leaving kLine2 written.
        AdifShadowFile shadow(dir.str());
        EXPECT_EQ(shadow.path(), dir.file("KQADIFExport.adi"));
        shadow.appendAdifShadowFile(kLine1);
        EXPECT_TRUE(shadow.isOpen());
        shadow.closeAdifShadowFile();
        EXPECT_FALSE(shadow.isOpen());
        // The next fill appends without a second header.
        shadow.appendAdifShadowFile(kLine2);
    }
    // The header appears once even though the file was closed and reopened: header, kLine1, CRLF,
    // kLine2, CRLF.
    EXPECT_EQ(readFile(dir.file("KQADIFExport.adi")), kHeader + kLine1 + "\r\n" + kLine2 + "\r\n");
}

TEST(AdifShadowFileTest, LineThatCannotBeWrittenIsDroppedAndNextTriesAgain) {
    TempFolder dir;
    // The folder does not exist yet, so the first append cannot open the file: the line is lost,
    // the object stays closed and no exception reaches the test.
    AdifShadowFile shadow(dir.file("missing-folder"));
    shadow.appendAdifShadowFile(kLine1);
    EXPECT_FALSE(shadow.isOpen());
    std::filesystem::create_directory(dir.file("missing-folder"));
    // Once the folder exists, the next append opens a new file and writes the header, so only
    // kLine2 ends up in it.
    shadow.appendAdifShadowFile(kLine2);
    shadow.closeAdifShadowFile();
    EXPECT_EQ(readFile(shadow.path()), kHeader + kLine2 + "\r\n");
}

TEST(AdifShadowFileTest, DiscardClosesAndDeletes) {
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    shadow.appendAdifShadowFile(kLine1);
    shadow.discardAdifShadowFile();
    EXPECT_FALSE(shadow.isOpen());
    EXPECT_FALSE(std::filesystem::exists(shadow.path()));
    shadow.discardAdifShadowFile();  // nothing to delete is no error
}

// One export scenario: destination content before the export, shadow records after the header, the
// append flag, and the destination records expected after the header.
struct ExportCase {
    const char* what;
    std::string destination;  // empty: no destination file
    std::string shadowRecords;
    bool append;
    std::string expectedRecords;
};

// Lets gtest name each parameter by its description in failure output.
void printTo(const ExportCase& c, std::ostream* os) { *os << c.what; }

class ExportAdifShadowFileTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportAdifShadowFileTest, WritesHeaderAndDistinctLines) {
    const auto& c = GetParam();
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    // The shadow file is written directly rather than through append, so its records are exactly
    // c.shadowRecords.
    writeFile(shadow.path(), kHeader + c.shadowRecords);
    const std::string dest = dir.file("out.adi");
    if (!c.destination.empty()) writeFile(dest, c.destination);
    // Example from "append keeps old, adds new": the destination holds A and X and the shadow
    // holds A and B; A is already there, so only B is added, giving A, X, B.
    shadow.exportAdifShadowFile(dest, c.append);
    EXPECT_EQ(readFile(dest), kHeader + c.expectedRecords);
    EXPECT_EQ(readFile(shadow.path()), kHeader + c.shadowRecords);  // left as it was
}

// In "letter case" both shadow lines fold onto the destination's <call:2>ab line, so nothing is
// added. The Windows-1252 pair differs only in the case of one letter, so only the first line is
// written. The last case replaces a three-line LF header ending in <EOH> with kHeader and rewrites
// the kept record with CRLF.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExportAdifShadowFileTest,
    testing::Values(
        ExportCase{"new file", "", "A <eor>\r\nB <eor>\r\n", true, "A <eor>\r\nB <eor>\r\n"},
        ExportCase{"append keeps old, adds new", kHeader + "A <eor>\r\nX <eor>\r\n",
                   "A <eor>\r\nB <eor>\r\n", true, "A <eor>\r\nX <eor>\r\nB <eor>\r\n"},
        ExportCase{"letter case does not make a new line", kHeader + "<call:2>ab <eor>\r\n",
                   "<CALL:2>AB <EOR>\r\n<call:2>Ab <eor>\r\n", true, "<call:2>ab <eor>\r\n"},
        ExportCase{"Windows-1252 letters fold too", "", "Q9\xF8Z\r\nQ9\xD8Z\r\n", false,
                   "Q9\xF8Z\r\n"},
        ExportCase{"overwrite drops old records", kHeader + "X <eor>\r\n", "A <eor>\r\n", false,
                   "A <eor>\r\n"},
        ExportCase{"foreign header of three lines skipped, LF lines",
                   "Other header\n\n<EOH>\nX <eor>\n", "A <eor>\r\n", true,
                   "X <eor>\r\nA <eor>\r\n"}));

// The second append-mode export finds both lines already in the destination and adds nothing.
TEST(ExportAdifShadowFileTest, TwiceInAppendModeLeavesEachLineOnce) {
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    shadow.appendAdifShadowFile(kLine1);
    shadow.appendAdifShadowFile(kLine2);
    shadow.closeAdifShadowFile();
    const std::string dest = dir.file("out.adi");
    shadow.exportAdifShadowFile(dest, true);
    shadow.exportAdifShadowFile(dest, true);
    EXPECT_EQ(readFile(dest), kHeader + kLine1 + "\r\n" + kLine2 + "\r\n");
}

// Without a shadow file, the export returns written false and does not create the destination.
TEST(ExportAdifShadowFileTest, NoShadowFileWritesNothing) {
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    EXPECT_FALSE(shadow.exportAdifShadowFile(dir.file("out.adi"), false).written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.adi")));
}

// The counts say how many records went where: kept from the file, added
// from the queue, and queue records the file held already.
TEST(ExportAdifShadowFileTest, CountsTheRecordsOfEachSide) {
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    writeFile(shadow.path(), kHeader + "A <eor>\r\nB <eor>\r\nb <EOR>\r\n");
    const std::string dest = dir.file("out.adi");
    writeFile(dest, kHeader + "a <eor>\r\nX <eor>\r\n");
    // Trace: the destination holds a and X, and the queue holds A, B and b. Kept is 2 (a and X). A
    // matches a, and b matches B once B is written, so alreadyThere is 2 and added is 1 (B).
    // total() is 3, the number of records the destination then holds.
    auto counts = shadow.exportAdifShadowFile(dest, true);
    EXPECT_TRUE(counts.written);
    EXPECT_EQ(counts.kept, 2);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.alreadyThere, 2);
    EXPECT_EQ(counts.total(), 3);
    // Overwrite keeps nothing from the file: A and B are added, and b still counts as already
    // there because it folds onto B.
    counts = shadow.exportAdifShadowFile(dest, false);
    EXPECT_EQ(counts.kept, 0);
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.alreadyThere, 1);
}

TEST(ExportAdifShadowFileTest, WriteErrorNamesTheDestination) {
    TempFolder dir;
    AdifShadowFile shadow(dir.str());
    shadow.appendAdifShadowFile(kLine1);
    // The parent folders do not exist, so the export has to throw core::Error, and its message
    // must contain the destination path.
    const std::string dest = dir.file("no/such/folder/out.adi");
    try {
        shadow.exportAdifShadowFile(dest, false);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find(dest), std::string::npos);
    }
}

}  // namespace
}  // namespace kq::printqueue
