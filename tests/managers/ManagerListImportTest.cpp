/*
 * Tests that load text and dBase manager lists into a ManagerDatabase, and write them back out
 * with ManagerListExport. Each test gets a fresh manager table in its own temporary folder. add()
 * posts entries straight into the table, write() puts a list file beside it, and importer() builds
 * a ManagerListImport whose progress callbacks are recorded. The tests then check the table
 * through entries(), along with the result counters, the messages the scripted user interface was
 * asked to show, and whether the staging files tmpmgr.dbf and tmpmgr.mdx were removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ScriptedUserInterface.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerListExport.h"
#include "managers/ManagerListImport.h"
#include "support/TempFolder.h"

namespace {

using kq::core::MessageKind;
using kq::dbase::FieldDef;
using kq::dbase::Table;
using kq::managers::ManagerDatabase;
using kq::managers::ManagerListExport;
using kq::managers::ManagerListFormat;
using kq::managers::ManagerListImport;

// The fixture lists (semicolon.txt, comma.txt, qsl.txt, comma-broken.txt) are found through the
// KQ_TEST_DATA_DIR macro, which the build supplies.
const std::filesystem::path kData = std::filesystem::path(KQ_TEST_DATA_DIR) / "managers";

// Reads in binary mode so that "\r\n" line ends survive, because the export checks compare raw
// bytes.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ManagerListImportTest : public ::testing::Test {
  protected:
    // managerFolder is set before openManagerDatabase(), so the manager table is created inside
    // the temporary folder.
    ManagerListImportTest() {
        settings.managerFolder = home.path().string();
        db = std::make_unique<ManagerDatabase>(settings, ui);
        EXPECT_TRUE(db->openManagerDatabase());
    }

    // Posts an entry without going through the importer, so that a test can seed fields an import
    // must keep, such as MODE.
    void add(const std::string& call, const std::string& manager, const std::string& from,
             const std::string& mode = "") {
        Table& t = *db->table();
        t.append();
        t.setField("CALL", call);
        t.setField("MGR", manager);
        t.setField("DATEFROM", from);
        t.setField("MODE", mode);
        t.post();
    }

    // Every entry in CALL order as "CALL MGR DATEFROM ADDRESS".
    std::vector<std::string> entries() {
        std::vector<std::string> all;
        db->resetManagerView();
        Table& t = *db->table();
        for (t.first(); !t.eof(); t.next())
            all.push_back(t.fieldText("CALL") + " " + t.fieldText("MGR") + " " +
                          t.fieldText("DATEFROM") + " " + t.fieldText("ADDRESS"));
        return all;
    }

    // Binary mode writes "\r\n" byte for byte on every platform.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = home / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The import stages its work in tmpmgr.dbf/.mdx in the manager folder, and every outcome,
    // including failure and Escape, must remove both files.
    bool stagingLeft() const {
        return std::filesystem::exists(home / "tmpmgr.dbf") ||
               std::filesystem::exists(home / "tmpmgr.mdx");
    }

    kq::test::TempFolder home;
    kq::core::Settings settings;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<ManagerDatabase> db;
    // Holds every (number, label) pair passed to the progress callback, in call order.
    std::vector<std::pair<int, std::string>> progress;
    // A fresh importer per call. The lambda captures this, so the importer must not outlive the
    // fixture.
    ManagerListImport importer() {
        return ManagerListImport(*db, ui, [this](int percent, const std::string& label) {
            progress.emplace_back(percent, label);
        });
    }
};

// The layout is chosen from each file's first line alone. The expected rows carry ADDRESS as a
// fourth column, and "skipped" counts the lines that gave no entry.
TEST_F(ManagerListImportTest, ImportsEachTextLayoutFromItsFirstLine) {
    struct Case {
        const char* file;
        std::vector<std::string> entries;
        long skipped;
    };
    const Case cases[] = {
        {"semicolon.txt",
         {"3B8XY W1AAA 2003 ", "3B8XY K2BBB 20050601 ", "JW5X LA5X 2001 Y", "VP8ABC G3XYZ  A"},
         3},
        {"comma.txt",
         {"3B8XY K2BBB 20050601 ", "4U1ITU HB9AA  ", "VK9NS VK2AA 20040315 ", "ZS6XX G4ABC 2003 "},
         0},
        {"qsl.txt", {"A41XX G3ZZZ 1998 ", "A71ZZ N2ABC 2002 ", "D2BB EA5XX  "}, 3},
    };
    for (const Case& c : cases) {
        // Emptying the table first lets each case's rows stand alone.
        db->emptyManagerDatabase();
        const auto result = importer().importText((kData / c.file).string());
        EXPECT_FALSE(result.failed) << c.file;
        EXPECT_EQ(entries(), c.entries) << c.file;
        EXPECT_EQ(result.skipped, c.skipped) << c.file;
        EXPECT_FALSE(stagingLeft()) << c.file;
    }
    EXPECT_TRUE(ui.shown.empty());
    // The count label: lines read, then "updating...", then the table's count.
    ASSERT_FALSE(progress.empty());
    // The last progress call comes from qsl.txt, the last case, and reports its three entries as
    // the number 3 and the label "3 Record(s)".
    EXPECT_EQ(progress.back(), std::make_pair(3, std::string("3 Record(s)")));
    EXPECT_NE(
        std::find(progress.begin(), progress.end(), std::make_pair(-1, std::string("updating..."))),
        progress.end());
}

// The table key is CALL+DATEFROM+MGR, so the undated W1AAA entry is a different entry from the
// 2003 one and must be left alone.
TEST_F(ManagerListImportTest, SameEntriesUpdateOthersAreAppended) {
    add("3B8XY", "W1AAA", "2003", "SSB");
    add("3B8XY", "W1AAA", "", "CW");
    // Twice in the file and already in the table: one entry, its mode kept.
    const std::string list = write("twice.txt", "3B8XY;W1AAA;2003;Y;\r\n3B8XY;w1aaa;2003;Y;\r\n");
    // Both file lines hit the dated entry; "w1aaa" is upper-cased before matching. This gives 2
    // updates and 0 appends.
    auto result = importer().importText(list);
    EXPECT_EQ(result.appended, 0);
    EXPECT_EQ(result.updated, 2);
    result = importer().importText(list);
    EXPECT_EQ(entries(), (std::vector<std::string>{"3B8XY W1AAA  ", "3B8XY W1AAA 2003 Y"}));
    // The key pads CALL to 16 and DATEFROM to 8 characters: "3B8XY" plus 11 blanks, then "2003"
    // plus 4 blanks, then "W1AAA".
    db->table()->findKey("3B8XY           2003    W1AAA");
    EXPECT_EQ(db->table()->fieldText("MODE"), "SSB");

    // The same list twice leaves one entry per call, validity start and manager.
    importer().importText((kData / "comma.txt").string());
    importer().importText((kData / "comma.txt").string());
    // The two seeded 3B8XY W1AAA entries plus comma.txt's four distinct entries make six. The
    // second import only updates.
    EXPECT_EQ(entries().size(), 6u);
}

// Each case must show exactly one message and leave the seeded K1ABC entry and the folder
// untouched. A format nobody recognises is an Information message, while a broken line or an
// unreadable file is an Error.
TEST_F(ManagerListImportTest, RejectedFilesImportNothing) {
    add("K1ABC", "W1XYZ", "");
    struct Case {
        std::string file;
        MessageKind kind;
        std::string text;
    };
    const Case cases[] = {
        {write("bare.txt", "K1ABC\r\nK2ABC;W2XYZ;;;\r\n"), MessageKind::Information,
         "Unsupported file format!"},
        {write("empty.txt", ""), MessageKind::Information, "Unsupported file format!"},
        {(kData / "comma-broken.txt").string(), MessageKind::Error,
         (kData / "comma-broken.txt").string() +
             ": line 2 is not a manager list line (call,date,manager); nothing was imported."},
        {(home / "missing.txt").string(), MessageKind::Error,
         (home / "missing.txt").string() + ": the manager list could not be opened."},
    };
    for (const Case& c : cases) {
        // Cleared so that the size check counts only this case's message.
        ui.shown.clear();
        importer().importText(c.file);
        ASSERT_EQ(ui.shown.size(), 1u) << c.file;
        EXPECT_EQ(ui.shown[0].kind, c.kind) << c.file;
        EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(entries(), (std::vector<std::string>{"K1ABC W1XYZ  "})) << c.file;
        EXPECT_FALSE(stagingLeft()) << c.file;
    }
}

// The call in the first line and the manager in the second are longer than the 16-character
// fields, so those lines are dropped whole. The 9-digit valid-from only loses the date.
TEST_F(ManagerListImportTest, OverlongTextsAreSkippedNotCut) {
    importer().importText(write("long.txt",
                                "K1ABCDEFGHIJKLMNOP;W1XYZ;;;\r\nK2A;W2ABCDEFGHIJKLMNOP;;;\r\n"
                                "K3A;W3A;200301011;;\r\nK4A;W4A;;;\r\n"));
    // An overlong valid-from is no date: the entry stays without it.
    EXPECT_EQ(entries(), (std::vector<std::string>{"K3A W3A  ", "K4A W4A  "}));
}

// A valid-from that cannot be read loses only itself: the call -> manager
// pair is imported, and the summary lists what was left out.
TEST_F(ManagerListImportTest, UnreadableDatesAreLeftOutNotTheEntries) {
    const auto result =
        importer().importText(write("dates.txt",
                                    "DX call;Manager;valid from;Adr;\r\nK1ABC;W1XYZ;2003-06;;\r\n"
                                    "K2ABC;W2XYZ;sometime;Y;\r\nK3ABC;W3XYZ;2004;;\r\n"));
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(entries(), (std::vector<std::string>{"K1ABC W1XYZ 200306 ", "K2ABC W2XYZ  Y",
                                                   "K3ABC W3XYZ 2004 "}));
    EXPECT_EQ(result.appended, 3);
    EXPECT_EQ(result.skipped, 1);  // the heading
    EXPECT_EQ(result.unreadDates,
              (std::vector<std::string>{"line 3: K2ABC via W2XYZ, valid from \"sometime\""}));
    EXPECT_EQ(ManagerListImport::summary(result),
              "4 lines read: 3 entries added, 0 updated, 1 line skipped.\r\n\r\n"
              "Valid-from dates that are no date were left out; the entries were kept:\r\n"
              "line 3: K2ABC via W2XYZ, valid from \"sometime\"");

    // A QSL VIA list whose address holds "199," keeps the entry without a year.
    db->emptyManagerDatabase();
    // In the QSL VIA layout the heading is skipped, and the "199," inside the address is not taken
    // as a year.
    importer().importText(write("qsl.txt",
                                "DX CALL         MANAGER\r\n"
                                "A42XX QSL VIA G3YYY PO Box 199, Muscat\r\n"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"A42XX G3YYY  "}));
}

// The byte-order mark must not stop the first line from setting the comma layout. Blank lines and
// the Ctrl-Z end mark count as skipped, not broken, so no message is shown.
TEST_F(ManagerListImportTest, EditorMarksAroundAListDoNotSpoilIt) {
    // A UTF-8 mark before the first line, blank lines and a DOS end mark after the last.
    const auto result =
        importer().importText(write("marks.txt",
                                    "\xef\xbb\xbfK1ABC,,W1XYZ\r\n\r\nK2ABC,2003,W2XYZ\r\n"
                                    "  \r\n\x1a"));
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(entries(), (std::vector<std::string>{"K1ABC W1XYZ  ", "K2ABC W2XYZ 2003 "}));
    EXPECT_TRUE(ui.shown.empty());
}

// The source table has 12-wide CALL and MGR, a date field ACTIVE read as valid-from, and a REMARK
// field the import ignores.
TEST_F(ManagerListImportTest, ImportsADbaseManagerTable) {
    add("VP8ABC", "G3XYZ", "20030101");
    const std::string source = (home / "qmgr.dbf").string();
    Table::create(source, {FieldDef::character("CALL", 12), FieldDef::character("MGR", 12),
                           FieldDef::date("ACTIVE"), FieldDef::character("ADDRESS", 1),
                           FieldDef::character("REMARK", 20)});
    {
        // The inner scope closes this handle before importDatabase() opens the same file.
        kq::dbase::OpenOptions o;
        o.fileName = source;
        Table t(o);
        const std::vector<std::array<const char*, 4>> rows = {
            {"vp8abc", "g3xyz", "20030101", "Y"},
            {"3B8XY", "W1AAA", "", ""},
            {"", "NOCALL", "", ""},
            {"JW5X", "LA5X", "20010615", ""},
        };
        for (const auto& r : rows) {
            t.append();
            t.setField("CALL", r[0]);
            t.setField("MGR", r[1]);
            t.setField("ACTIVE", r[2]);
            t.setField("ADDRESS", r[3]);
            t.post();
        }
    }
    // "vp8abc/g3xyz/20030101" matches the seeded entry once upper-cased, so it updates it and sets
    // address Y. The row with no CALL is skipped, and the other two rows are appended.
    const auto result = importer().importDatabase(source);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.linesRead, 4);
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.appended, 2);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"3B8XY W1AAA  ", "JW5X LA5X 20010615 ",
                                                   "VP8ABC G3XYZ 20030101 Y"}));
    EXPECT_TRUE(ui.shown.empty());
    // Below 100 records: one chunk.
    EXPECT_EQ(progress.size(), 1u);

    // A table without the manager fields is not a manager table.
    const std::string other = (home / "other.dbf").string();
    // A table that lacks MGR fails with a message naming that field, and the three entries already
    // in the table stay.
    Table::create(other, {FieldDef::character("CALL", 12)});
    EXPECT_TRUE(importer().importDatabase(other).failed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, other + ": the manager table has no field MGR");
    EXPECT_EQ(entries().size(), 3u);
}

// Three hundred distinct calls, so the reading and merge phases run long enough to be stopped.
TEST_F(ManagerListImportTest, EscapeKeepsWhatWasImported) {
    std::string list;
    for (int i = 0; i < 300; ++i) list += "K" + std::to_string(1000 + i) + ";W1XYZ;;;\r\n";
    const std::string path = write("many.txt", list);
    // The first answer clears an earlier Escape; stop at 50% of the reading.
    ui.escapes.assign(51, false);
    ui.escapes.push_back(true);
    auto result = importer().importText(path);
    EXPECT_TRUE(result.stopped);
    const auto kept = entries().size();
    EXPECT_GT(kept, 100u);
    EXPECT_LT(kept, 300u);
    // The entries kept are exactly the ones counted as appended, and the staging files are removed
    // despite the stop.
    EXPECT_EQ(static_cast<long>(kept), result.appended);
    EXPECT_FALSE(stagingLeft());

    // Stopped during the merge: the entries merged so far stay.
    db->emptyManagerDatabase();
    // One answer clears the earlier Escape and 100 more let the reading finish. Ten more let the
    // merge go on, and the test expects the eleven three-entry chunks counted in the next comment
    // to stay.
    ui.escapes.assign(1 + 100 + 10, false);
    ui.escapes.push_back(true);
    result = importer().importText(path);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(entries().size(), 33u);  // eleven chunks of three
    EXPECT_TRUE(ui.shown.empty());
}

// A round trip through both layouts. The semicolon list keeps every field. The comma list writes
// dates as dd/mm/yyyy, with a missing month or day written as 01, and drops the address.
TEST_F(ManagerListImportTest, ExportThenImportGivesTheSameEntries) {
    add("VP8ABC", "G3XYZ", "2003");
    add("VP8ABC", "M1", "");
    add("3B8XY", "K2BBB", "20050601");
    add("JW5X", "LA5X", "200106");
    {
        Table& t = *db->table();
        // Key padding as above: "VP8ABC" plus 10 blanks, "2003" plus 4 blanks, then "G3XYZ".
        t.findKey("VP8ABC          2003    G3XYZ");
        t.edit();
        t.setField("ADDRESS", "Y");
        t.post();
    }
    const std::vector<std::string> before = entries();
    const std::string semicolon = (home / "manager.txt").string();
    const std::string comma = (home / "dx4win.txt").string();
    ManagerListExport exporter(*db, ui);
    // Rows are written in key order. An empty DATEFROM sorts first, so "VP8ABC;M1" comes before
    // "VP8ABC;G3XYZ;2003".
    EXPECT_EQ(exporter.exportText(semicolon, ManagerListFormat::Semicolon).written, 4);
    EXPECT_EQ(exporter.exportText(comma, ManagerListFormat::Comma).written, 4);
    EXPECT_EQ(readAll(semicolon),
              "3B8XY;K2BBB;20050601;;\r\nJW5X;LA5X;200106;;\r\nVP8ABC;M1;;;\r\n"
              "VP8ABC;G3XYZ;2003;Y;\r\n");
    EXPECT_EQ(readAll(comma),
              "3B8XY,01/06/2005,K2BBB\r\nJW5X,01/06/2001,LA5X\r\nVP8ABC,,M1\r\n"
              "VP8ABC,01/01/2003,G3XYZ\r\n");
    // The export writes to "<target>.tmp" first, and that file must be gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(semicolon + ".tmp"));

    db->emptyManagerDatabase();
    importer().importText(semicolon);
    EXPECT_EQ(entries(), before);

    db->emptyManagerDatabase();
    // Read back, "01/06/2001" becomes the full date 20010601, so the comma layout turns "200106"
    // and "2003" into eight-digit dates.
    importer().importText(comma);
    EXPECT_EQ(entries(), (std::vector<std::string>{"3B8XY K2BBB 20050601 ", "JW5X LA5X 20010601 ",
                                                   "VP8ABC M1  ", "VP8ABC G3XYZ 20030101 "}));
    EXPECT_TRUE(ui.shown.empty());
}

// Writing into a folder that does not exist fails with an Error message naming the target path.
TEST_F(ManagerListImportTest, FailedOrStoppedExportLeavesNoFile) {
    add("K1ABC", "W1XYZ", "");
    ManagerListExport exporter(*db, ui);
    const std::string intoMissing = (home / "nofolder" / "manager.txt").string();
    EXPECT_TRUE(exporter.exportText(intoMissing, ManagerListFormat::Semicolon).failed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Error);
    EXPECT_NE(ui.shown[0].text.find(intoMissing), std::string::npos);

    // An older list stays whole when the export is stopped.
    const std::string old = write("manager.txt", "OLD;LIST;;;\r\n");
    // The second answer is an Escape: the export stops, the old list keeps its bytes, and no .tmp
    // file is left behind.
    ui.escapes = {false, true};
    EXPECT_TRUE(exporter.exportText(old, ManagerListFormat::Semicolon).stopped);
    EXPECT_EQ(readAll(old), "OLD;LIST;;;\r\n");
    EXPECT_FALSE(std::filesystem::exists(old + ".tmp"));
}

}  // namespace
