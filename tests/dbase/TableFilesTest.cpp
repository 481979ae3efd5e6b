// Creating and opening tables: header bytes, levels, damaged files.
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// Returns the whole file as a string. A file that cannot be opened yields an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next open.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads a little-endian 16-bit value. The unsigned char casts keep bytes of 0x80 and above from
// sign-extending. For example, bytes 0x61 0x02 give 0x0261, which is 609.
unsigned le16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// Joins two 16-bit halves, low half first, so bytes 01 00 00 00 give 1.
unsigned le32(const std::string& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

TEST(TableFiles, LogTableHeaderAtLevelFour) {
    TempFolder dir;
    const std::string path = dir.file("mine.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        appendQso(t, "DL1ABC", "20240101", "1200");
        // the header is right after every post, not only at close
        const std::string header = readBytes(path);
        // The record count at offset 4 is read from disk while the table is still open, right
        // after the first post.
        EXPECT_EQ(le32(header, 4), 1u);
    }
    const std::string b = readBytes(path);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
    // 609 bytes: a 32-byte header, one 32-byte descriptor for each of the 18 fields, and a
    // terminator byte.
    EXPECT_EQ(le16(b, 8), 32u + 18 * 32 + 1);            // header length
    EXPECT_EQ(le16(b, 10), 182u);                        // record length with the deletion byte
    EXPECT_EQ(b[28], 1);                                 // production index
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0x57);  // DBWINUS0
    EXPECT_EQ(b[32 + 31], 1);                            // CALL is a tag's whole key
    EXPECT_EQ(b[32 + 32 + 31], 0);                       // DATE only part of one
    // 609 + 182 + 1 = 792 bytes: the header, the single record and one end marker.
    EXPECT_EQ(b.size(), 32u + 18 * 32 + 1 + 182 + 1);    // EOF marker after the last record
    EXPECT_EQ(b.back(), '\x1A');
    // The index shares the table's base name. It holds that name in capitals at offset 4 and a tag
    // count of 2 at offset 28.
    const std::string mdx = readBytes(dir.file("mine.mdx"));
    EXPECT_EQ(mdx[0], 2);
    EXPECT_EQ(mdx.substr(4, 4), "MINE");
    EXPECT_EQ(le16(mdx, 28), 2u);
    EXPECT_EQ(static_cast<unsigned char>(mdx[31]), 0x57);
    // The value at offset 32 times 512 must equal the file's length, so the length is counted in
    // 512-byte units.
    EXPECT_EQ(le32(mdx, 32) * 512, mdx.size());

    // Opened with no tag name. The field and tag definitions come back from the files.
    Table t(openOptions(path));
    EXPECT_EQ(t.level(), 4);
    ASSERT_EQ(t.fields().size(), 18u);
    EXPECT_TRUE(t.field("CALL").required);
    EXPECT_FALSE(t.field("BAND").required);
    EXPECT_EQ(t.fieldType("MARK"), FieldType::Logical);
    ASSERT_EQ(t.tags().size(), 2u);
    EXPECT_EQ(t.tags()[1].name, "DATETIME");
    EXPECT_EQ(t.tags()[1].expression, "DATE+TIME");
}

TEST(TableFiles, LevelSevenTableRoundTrip) {
    TempFolder dir;
    const std::string path = dir.file("seven.dbf");
    Table::create(path, managerFields(), managerTags(), 7);
    {
        Table t(openOptions(path, "CALL"));
        t.append();
        t.setField("CALL", "VP8ABC");
        t.setField("MGR", "G3XYZ");
        t.post();
    }
    const std::string b = readBytes(path);
    // Level 7 writes version byte 4 and an eight-character string at offset 32.
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b.substr(32, 8), "DBWINUS0");
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0x57);
    // 453 bytes: a 68-byte header, eight 48-byte descriptors and a terminator.
    EXPECT_EQ(le16(b, 8), 68u + 8 * 48 + 1);
    Table t(openOptions(path, "CALL"));
    EXPECT_EQ(t.level(), 7);
    EXPECT_TRUE(t.field("MGR").required);
    t.findNearest("VP8ABC");
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.fieldText("MGR"), "G3XYZ");
}

TEST(TableFiles, ConfiguredLevelAppliesToNewTables) {
    TempFolder dir;
    struct Case {
        int configured;
        char version;
    };
    // The configured level only picks the version byte for tables created without a level. 9 is
    // accepted and gives 4 like 7, while 5 and 1 give 3 like level 4.
    for (const Case c : {Case{7, 0x04}, Case{9, 0x04}, Case{5, 0x03}, Case{1, 0x03}}) {
        Engine::setLevel(c.configured);
        const std::string path = dir.file("t" + std::to_string(c.configured) + ".dbf");
        Table::create(path, {FieldDef::character("A", 4)});
        EXPECT_EQ(readBytes(path)[0], c.version) << c.configured;
    }
    // The level is held by the engine for every table, so it is set back to 4 for later tests.
    // Failed EXPECT checks above do not stop the loop from reaching this line.
    Engine::setLevel(4);
}

TEST(TableFiles, CreateRefusesBadDefinitions) {
    TempFolder dir;
    const std::string path = dir.file("bad.dbf");
    struct Case {
        const char* what;
        std::vector<FieldDef> fields;
        std::vector<TagDef> tags;
        int level;
    };
    // Among the refusals are an 11-character name and widths of 0 and 255; 254 is accepted further
    // below. An explicit level of 8 or 2 is refused even though setLevel takes 9 and 1. A 120-byte
    // key exceeds the 100 limit.
    const Case cases[] = {
        {"no fields", {}, {}, 4},
        {"name too long", {FieldDef::character("ELEVENCHARS", 4)}, {}, 4},
        {"duplicate field", {FieldDef::character("A", 4), FieldDef::character("A", 4)}, {}, 4},
        {"width 0", {FieldDef::character("A", 0)}, {}, 4},
        {"width 255", {FieldDef::character("A", 255)}, {}, 4},
        {"level 8", {FieldDef::character("A", 4)}, {}, 8},
        {"level 2", {FieldDef::character("A", 4)}, {}, 2},
        {"tag on missing field", {FieldDef::character("A", 4)}, {TagDef::field("B")}, 4},
        {"tag on logical field", {FieldDef::logical("A")}, {TagDef::field("A")}, 4},
        {"key longer than 100",
         {FieldDef::character("A", 60), FieldDef::character("B", 60)},
         {TagDef::onExpression("AB", "A+B")},
         4},
        {"lower-case tag name", {FieldDef::character("A", 4)}, {TagDef{"a", "A"}}, 4},
    };
    for (const auto& c : cases) {
        try {
            Table::create(path, c.fields, c.tags, c.level);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const Error& e) {
            // Matching "bad." accepts a message that names either bad.dbf or its index.
            EXPECT_NE(std::string(e.what()).find("bad."), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// Damaged table files are errors that name the file, never a crash.
TEST(TableFiles, DamagedTablesAreReportedWithTheFileName) {
    TempFolder dir;
    const std::string good = dir.file("good.dbf");
    Table::create(good, logFields());
    {
        Table t(openOptions(good));
        appendQso(t, "DL1ABC", "20240101", "1200");
        appendQso(t, "DL2ABC", "20240101", "1300");
    }
    const std::string bytes = readBytes(good);
    struct Case {
        const char* what;
        std::string content;
        ErrorKind kind;
    };
    std::string wrongLength = bytes;
    // 183 is one more than the 182 bytes the fields need.
    wrongLength[10] = static_cast<char>(183);
    std::string moreRecords = bytes;
    // The header now claims 9 records where 2 are stored.
    moreRecords[4] = 9;
    std::string badHeaderLength = bytes;
    // 0x7FFF, or 32767 bytes, is far beyond this file's length.
    badHeaderLength[8] = static_cast<char>(0xFF);
    badHeaderLength[9] = static_cast<char>(0x7F);
    std::string noTerminator = bytes;
    noTerminator[0] = 0x07;
    // Dropping 50 bytes removes the end marker and 49 bytes of the second record.
    const Case cases[] = {
        {"empty file", "", ErrorKind::Damaged},
        {"cut inside the header", bytes.substr(0, 100), ErrorKind::Damaged},
        {"cut inside a record", bytes.substr(0, bytes.size() - 50), ErrorKind::Damaged},
        {"record length not matching the fields", wrongLength, ErrorKind::Damaged},
        {"header counting more records than stored", moreRecords, ErrorKind::Damaged},
        {"header length beyond the file", badHeaderLength, ErrorKind::Damaged},
        {"unknown version byte", noTerminator, ErrorKind::Damaged},
        {"text file", "CALL,DATE\nDL1ABC,20240101\n", ErrorKind::Damaged},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("damaged.dbf");
        writeBytes(path, c.content);
        try {
            // The source table was created without tags, and this open names no tag.
            Table t(openOptions(path, "", false, true));
            ADD_FAILURE() << c.what << " was opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
            EXPECT_EQ(e.file(), path) << c.what;
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.what;
        }
    }
    try {
        // A missing file is a different kind of error, NotFound rather than Damaged.
        Table t(openOptions(dir.file("missing.dbf")));
        ADD_FAILURE() << "a missing table was opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotFound);
    }
}

// A missing, damaged or out-of-step index is rebuilt at open, never trusted.
TEST(TableFiles, BadIndexIsRebuiltAtOpen) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    const std::string index = dir.file("log.mdx");
    // Builds a fresh four-record log each round. deleteTable at the end of the loop has removed
    // both files of the previous round.
    auto makeLog = [&] {
        Table::create(path, logFields(), logTags());
        Table t(openOptions(path, "CALL"));
        for (const char* call : {"W1AW", "DL1ABC", "G4XYZ", "K1ABC"})
            appendQso(t, call, "20240101", "1200");
    };
    const std::vector<std::string> expected = {"DL1ABC", "G4XYZ", "K1ABC", "W1AW"};
    struct Case {
        const char* what;
        std::function<void()> harm;
    };
    const Case cases[] = {
        {"index deleted", [&] { std::filesystem::remove(index); }},
        {"index emptied", [&] { writeBytes(index, ""); }},
        {"index garbage", [&] { writeBytes(index, std::string(4096, 'x')); }},
        {"index cut short", [&] { writeBytes(index, readBytes(index).substr(0, 2100)); }},
        {"root page out of range",
         [&] {
             std::string b = readBytes(index);
             // Overwrites the first byte of the fifth 512-byte block, at offset 2048.
             b[4 * 512] = 0x7F;
             writeBytes(index, b);
         }},
        {"record appended by another program",
         [&] {
             // what a tool that ignores the index does: a new record, count + 1
             std::string b = readBytes(path);
             // 1 blank deletion flag + 16 for the call + 8 for the date + 4 for the time + 153
             // blanks = 182 bytes, one record. It goes in before the end marker.
             std::string record =
                 " A1ZZ" + std::string(12, ' ') + "20240101" + "1200" + std::string(153, ' ');
             b.insert(b.size() - 1, record);
             // The low byte of the record count goes from 4 to 5.
             b[4] = 5;
             writeBytes(path, b);
         }},
        {"key edited by another program",
         [&] {
             std::string b = readBytes(path);
             // Records start at 609, and one more byte skips the first record's deletion flag to
             // reach the W of W1AW.
             b[32 + 18 * 32 + 1 + 1] = 'Z';  // W1AW -> Z1AW in place
             writeBytes(path, b);
         }},
    };
    for (const auto& c : cases) {
        makeLog();
        c.harm();
        OpenOptions options = openOptions(path, "CALL");
        options.expectedTags = logTags();  // what the log files rely on
        Table t(options);
        std::vector<std::string> calls = column(t, "CALL");
        std::vector<std::string> want = expected;
        // A1ZZ sorts first. W1AW, the last of expected, is removed and Z1AW is added at the end.
        if (std::string(c.what).find("appended") != std::string::npos)
            want.insert(want.begin(), "A1ZZ");
        if (std::string(c.what).find("edited") != std::string::npos) {
            want.erase(want.begin() + 3);
            want.push_back("Z1AW");
        }
        EXPECT_EQ(calls, want) << c.what;
        // The rebuilt index must also take new posts.
        appendQso(t, "AA1AA", "20240102", "0000");
        EXPECT_TRUE(t.findKey("AA1AA")) << c.what;
        t.close();
        Table::deleteTable(path);
    }
}

// A cleanly closed index is used as it is: a rebuild would replace the file.
TEST(TableFiles, CleanlyClosedIndexIsTrustedAtOpen) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    const std::string index = dir.file("log.mdx");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (int i = 0; i < 500; ++i)
            appendQso(t, std::string("K").append(std::to_string(i)), "20240101", "1200");
        t.first();
        t.deleteRecord();
    }
    // Returns the file's inode number, with st zero-initialized before the call.
    auto inode = [](const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(index);
    {
        Table t(openOptions(path, "CALL"));
        // 499 shows that the deletion made before close persisted.
        EXPECT_EQ(t.recordCount(), 499u);
    }
    // An unchanged inode means the index file was not replaced at open.
    EXPECT_EQ(inode(index), before);
}

TEST(TableFiles, MissingIndexWithUnknownTagsIsAnError) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    // No expectedTags are given here, unlike in the rebuild cases, and the open with a tag must
    // fail naming the missing index.
    std::filesystem::remove(dir.file("log.mdx"));
    try {
        Table t(openOptions(path, "CALL"));
        FAIL() << "opened without its index";
    } catch (const Error& e) {
        EXPECT_EQ(e.file(), dir.file("log.mdx"));
    }
    // read-only callers that need no order still read the records
    Table t(openOptions(path, "", false, true));
    EXPECT_EQ(t.recordCount(), 0u);
}

TEST(TableFiles, DeleteTableRemovesBothFiles) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    EXPECT_TRUE(std::filesystem::exists(dir.file("log.mdx")));
    Table::deleteTable(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir.file("log.mdx")));
    Table::deleteTable(path);  // missing files are no error
}

// A log's descriptor "N.kq7" shares its base name with the log's "N.dbf";
// creating, replacing or deleting it leaves the log's index alone.
TEST(TableFiles, DescriptorTableWithOwnExtensionAndNoIndex) {
    TempFolder dir;
    Table::create(dir.file("mine.dbf"), logFields(), logTags());
    const std::string path = dir.file("mine.kq7");
    const std::vector<FieldDef> fields = {FieldDef::character("KEY0", 3, true),
                                          FieldDef::character("KEY1", 254, true)};
    // Creating over an existing descriptor replaces it, and the log's mine.mdx must survive both
    // creates.
    Table::create(path, fields);
    Table::create(path, fields);  // replaced
    EXPECT_TRUE(std::filesystem::exists(dir.file("mine.mdx")));
    {
        Table t(openOptions(path));
        // The descriptor has no tags and no index file, so column walks it in record order.
        EXPECT_EQ(t.indexPath(), "");
        for (const char* line : {"000", "001"}) {
            t.append();
            t.setField("KEY0", line);
            t.setField("KEY1", std::string("line ") + line);
            t.post();
        }
        EXPECT_EQ(column(t, "KEY1"), (std::vector<std::string>{"line 000", "line 001"}));
    }
    Table::deleteTable(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Deleting the descriptor removes only mine.kq7.
    EXPECT_TRUE(std::filesystem::exists(dir.file("mine.mdx")));
    Table log(openOptions(dir.file("mine.dbf"), "DATETIME"));
    // The log's index still opens with its DATETIME tag.
    EXPECT_TRUE(log.isEmpty());
}

// Blocks of an index that still claims to be in step get scribbled over:
// every use must end in an Error naming the index or in plain navigation,
// never in a crash or an endless walk.
TEST(TableFiles, ScribbledIndexBlocksNeverCrash) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    const std::string index = dir.file("log.mdx");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        // 7919 shares no factor with 1500, so i * 7919 % 1500 runs through 0..1499 once each in
        // scrambled order; i = 1 gives K419. The result is 1500 distinct calls appended out of key
        // order.
        for (int i = 0; i < 1500; ++i)
            appendQso(t, std::string("K").append(std::to_string(i * 7919 % 1500)), "20240101",
                      "1200");
    }
    const std::string good = readBytes(index);
    // A fixed seed makes each round's damage the same on every run.
    std::mt19937 rng(3);
    for (int round = 0; round < 150; ++round) {
        std::string bad = good;
        // Each round changes between one and eight bytes, 1 + round % 8.
        for (int n = 0; n < 1 + round % 8; ++n) {
            const std::size_t at = 2048 + rng() % (bad.size() - 2048);  // header and stamp intact
            bad[at] = static_cast<char>(rng());
        }
        writeBytes(index, bad);
        try {
            // Odd rounds use the CALL tag and even rounds use DATETIME.
            Table t(openOptions(path, round % 2 ? "CALL" : "DATETIME"));
            int steps = 0;
            // The step caps stop a walk through a chain that loops, and reaching 10000 fails the
            // check. The backward walk continues the same count up to 20000.
            for (t.first(); !t.eof() && steps < 10000; t.next()) ++steps;
            EXPECT_LT(steps, 10000);
            for (t.last(); !t.bof() && steps < 20000; t.prior()) ++steps;
            t.findNearest("K7");
            t.setRange("K1", "K2zzz");
            // The result is ignored; the call only has to return or throw an Error.
            t.recordCount();
            appendQso(t, "NEW", "20240102", "0000");
        } catch (const Error& e) {
            // Any Error must name the index file, not the table.
            EXPECT_EQ(e.file(), index) << e.what();
        }
    }
}

}  // namespace
}  // namespace kq::dbase::test
