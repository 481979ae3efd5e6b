// Files the engine writes are read by Perl's XBase (an independent dBase
// reader, Debian's libdbd-xbase-perl), and a table XBase writes is read by
// the engine.
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// Holds what the Perl checker printed. status stays -1 unless pclose ran. records maps record
// number to (deleted, '|'-joined hex fields). tagOrder lists record numbers per tag in the
// checker's order.
struct PerlView {
    int status = -1;
    std::string output;
    std::map<std::uint32_t, std::pair<bool, std::string>> records;  // deleted, hex fields
    std::map<std::string, std::vector<std::uint32_t>> tagOrder;
};

bool perlXBaseAvailable() {
    // std::system returns 0 only when perl can load both modules.
    return std::system("perl -MXBase -MXBase::Index -e 1 2>/dev/null") == 0;
}

PerlView readWithPerl(const std::string& dbf, const std::string& mdx,
                      const std::vector<std::string>& tags) {
    // The command is the checker script, the table, an optional index path, then name=expression
    // tag specs. 2>&1 merges the checker's errors into output for failure messages.
    std::string command =
        std::string("perl ") + KQ_SOURCE_DIR + "/tests/dbase/check_table.pl '" + dbf + "'";
    if (!mdx.empty()) command += " '" + mdx + "'";
    for (const auto& t : tags) command += " '" + t + "'";
    command += " 2>&1";
    PerlView view;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, status stays -1, which expectSameAsPerl's status assertion rejects.
    if (!pipe) return view;
    char line[1 << 16];
    std::string tag;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        view.output += s;
        std::istringstream in(s);
        std::string kind;
        in >> kind;
        // Line protocol: "R recno deleted fields" fills records, and "T name" sets the tag for the
        // "K recno" lines that follow. Any other line only goes into output.
        if (kind == "R") {
            std::uint32_t r;
            int deleted;
            std::string fields;
            in >> r >> deleted >> fields;
            view.records[r] = {deleted == 1, fields};
        } else if (kind == "T") {
            in >> tag;
        } else if (kind == "K") {
            std::uint32_t r;
            in >> r;
            view.tagOrder[tag].push_back(r);
        }
    }
    view.status = pclose(pipe);
    return view;
}

// Lowercase hex, two digits per byte; for example, "\xC4" becomes "c4".
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Every record as the engine sees it, in the checker's hex form.
std::string engineFields(Table& t, std::uint32_t recNo) {
    t.gotoRecord(recNo);
    std::string out;
    for (const auto& f : t.fields()) {
        if (!out.empty()) out += "|";
        out += f.type == FieldType::Logical
                   ? (t.fieldIsNull(f.name) ? "-" : hex(t.fieldBool(f.name) ? "1" : "0"))
                   : hex(t.fieldRaw(f.name));
    }
    return out;
}

void expectSameAsPerl(const std::string& path, const std::vector<TagDef>& tags) {
    std::vector<std::string> specs;
    for (const auto& t : tags) specs.push_back(t.name + "=" + t.expression);
    PerlView perl = readWithPerl(path, Table::indexPathFor(path), specs);
    ASSERT_EQ(perl.status, 0) << perl.output.substr(0, 4000);
    Table t(openOptions(path, "", false, true));
    // Perl lists deleted records too, so the counts match only against the physical count.
    ASSERT_EQ(perl.records.size(), t.physicalRecordCount());
    for (const auto& [r, value] : perl.records) {
        // A record Perl marks deleted must be one whose bookmark the engine rejects.
        EXPECT_EQ(value.first, !t.bookmarkValid(Bookmark{r})) << "record " << r;
        EXPECT_EQ(value.second, engineFields(t, r)) << "record " << r;
    }
    for (const auto& tag : tags) {
        t.setActiveTag(tag.name);
        std::vector<std::uint32_t> engineOrder, perlOrder;
        for (t.first(); !t.eof(); t.next()) engineOrder.push_back(t.recNo());
        // Deleted records are dropped from Perl's order because the engine's walk does not visit
        // them.
        for (std::uint32_t r : perl.tagOrder[tag.name])
            if (!perl.records[r].first) perlOrder.push_back(r);
        EXPECT_EQ(engineOrder, perlOrder) << "tag " << tag.name;
    }
}

class Interop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!perlXBaseAvailable())
            GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    }
    TempFolder dir;
};

TEST_F(Interop, LogTableAfterManyInsertsKeyChangesAndDeletes) {
    const std::string path = dir.file("mylog.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        std::mt19937 rng(11);
        for (int i = 0; i < 4000; ++i) {
            // The physical count includes deleted records, so random jumps can land on them. The
            // bookmarkValid check then skips those.
            const std::uint32_t count = t.physicalRecordCount();
            // For i % 5: 0 to 2 append, 3 edits CALL and TIME, 4 deletes. Below 10 physical
            // records, every step appends.
            if (i % 5 < 3 || count < 10) {
                // "\xC4" puts a byte above 0x7F into the CALL key.
                std::string call = "DL" + std::to_string(rng() % 500) + "X\xC4";  // cp1252 byte too
                appendQso(t, call, std::to_string(20000101 + rng() % 250000),
                          "1" + std::to_string(rng() % 900));
                if (rng() % 4 == 0) {
                    t.edit();
                    t.setLogical("MARK", rng() % 2 == 0);
                    t.post();
                }
            } else {
                t.gotoRecord(1 + rng() % count);
                if (!t.bookmarkValid(t.bookmark())) continue;
                if (i % 5 == 3) {
                    t.edit();
                    t.setField("CALL", "W" + std::to_string(rng() % 900));
                    t.setField("TIME", std::to_string(1000 + rng() % 1300));
                    t.post();
                } else {
                    t.deleteRecord();
                }
            }
        }
        // With no active tag, last() reaches the highest record number. Its COMM gets non-ASCII
        // text.
        t.setActiveTag("");
        t.last();
        t.edit();
        t.setField("COMM", "Grüße");
        t.post();
    }
    expectSameAsPerl(path, logTags());
}

// Deferred appends cross several write blocks; pending records are read and
// edited before they reach the file, and the tags follow every post.
TEST_F(Interop, DeferredAppendsWithTagsAcrossWriteBlocks) {
    const std::string path = dir.file("bulk.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table shared(openOptions(path, "CALL"));
        // Deferring appends is refused on a table opened without the third openOptions argument
        // set.
        EXPECT_THROW(shared.deferAppends(true), Error);
    }
    {
        Table t(openOptions(path, "CALL", true));
        t.deferAppends(true);
        const int call = t.fieldIndex("CALL");
        for (int i = 0; i < 50000; ++i) {
            t.append();
            // 7919 and 50000 share no factor, so (i * 7919) % 50000 gives each of K0 to K49999
            // exactly once.
            t.setField(call, "K" + std::to_string((i * 7919) % 50000));
            t.setField("DATE", std::to_string(20240101 + i % 28));
            t.setField("TIME", "1200");
            t.post();
            if (i == 30000) {  // a record still pending, read and changed
                // Record 29990 was appended at i = 29989, ten posts earlier, so its CALL is
                // K((29989 * 7919) % 50000).
                t.gotoRecord(29990);
                EXPECT_EQ(t.fieldText("CALL"), "K" + std::to_string((29989 * 7919) % 50000));
                t.edit();
                t.setField("COMM", "edited while pending");
                t.post();
            }
        }
        EXPECT_EQ(t.physicalRecordCount(), 50000u);
    }
    Table back(openOptions(path, "", false, true));
    ASSERT_EQ(back.physicalRecordCount(), 50000u);
    back.gotoRecord(50000);
    // Record 50000 is the one appended at i = 49999.
    EXPECT_EQ(back.fieldText("CALL"), "K" + std::to_string((49999 * 7919) % 50000));
    back.gotoRecord(29990);
    EXPECT_EQ(back.fieldText("COMM"), "edited while pending");
    back.close();
    expectSameAsPerl(path, logTags());
}

TEST_F(Interop, IndexAfterEveryKeyMovedAway) {
    const std::string path = dir.file("moved.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (int i = 0; i < 1500; ++i)
            appendQso(t, std::string("K").append(std::to_string(i)), "20240101", "1200");
        for (std::uint32_t r = 1; r <= 1500; r += 1) {
            t.gotoRecord(r);
            t.edit();
            // r % 700 makes many duplicate Z keys, and DATE moves at the same time, so both tags
            // change.
            t.setField("CALL", "Z" + std::to_string(r % 700));
            t.setField("DATE", std::to_string(20250000 + r % 31));
            t.post();
        }
    }
    expectSameAsPerl(path, logTags());
}

TEST_F(Interop, PrintQueueAndManagerTables) {
    const std::string queue = dir.file("kq7pq.dbf");
    Table::create(queue, printQueueFields(), printQueueTags());
    {
        Table t(openOptions(queue, "INDEXD"));
        for (int i = 0; i < 300; ++i) {
            t.append();
            // 997 % 300 = 97, which shares no factor with 300, so the INDEXB keys B0 to B299 each
            // occur once, out of order.
            t.setField("INDEXB", "B" + std::to_string(997 * i % 300));
            char seq[8];
            // "%6d" right-aligns the sequence in six characters, e.g. "     1", so text order
            // matches numeric order.
            std::snprintf(seq, sizeof seq, "%6d", i + 1);
            t.setField("INDEXD", seq);
            t.setField("HISCALL", "OH" + std::to_string(i % 37) + "AB");
            t.setField("MYCALL", "DL1XYZ");
            t.setField("R_XTRA", "last field");
            t.post();
        }
    }
    expectSameAsPerl(queue, printQueueTags());

    const std::string managers = dir.file("kqmgr.dbf");
    Table::create(managers, managerFields(), managerTags());
    {
        Table t(openOptions(managers, "CALL"));
        // Several rows share a CALL, with DATEFROM empty, a year only, or a full date.
        const char* rows[][3] = {{"3B8CF", "M1", ""},
                                 {"3B8CF", "M2", "2003"},
                                 {"3B8CF", "M3", "20050601"},
                                 {"3B8CF/P", "M4", ""},
                                 {"A61AJ", "IZ1", ""}};
        for (auto& row : rows) {
            t.append();
            t.setField("CALL", row[0]);
            t.setField("MGR", row[1]);
            t.setField("DATEFROM", row[2]);
            t.post();
        }
    }
    expectSameAsPerl(managers, managerTags());
}

// The checker itself must notice a broken index, or the tests above prove
// nothing: two keys of a leaf swapped, and one key changed.
TEST_F(Interop, CheckerRejectsABrokenIndex) {
    const std::string path = dir.file("small.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (const char* call : {"AA1A", "BB2B", "CC3C"}) appendQso(t, call, "20240101", "1200");
    }
    const std::string index = Table::indexPathFor(path);
    std::string original;
    {
        std::ifstream in(index, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    // First leaf of the first tag: right after the two tag header blocks.
    const std::size_t leaf = 8 * 512, entry = 20;
    std::string swapped = original;
    for (std::size_t i = 0; i < entry; ++i)
        std::swap(swapped[leaf + 8 + i], swapped[leaf + 8 + entry + i]);
    std::string changed = original;
    changed[leaf + 8 + 4] = 'Z';
    // Each broken copy replaces the index file. The checker must then exit non-zero and print
    // ERROR.
    for (const std::string* broken : {&swapped, &changed}) {
        std::ofstream(index, std::ios::binary | std::ios::trunc) << *broken;
        PerlView perl = readWithPerl(path, index, {"CALL=CALL"});
        EXPECT_NE(perl.status, 0) << perl.output;
        EXPECT_NE(perl.output.find("ERROR"), std::string::npos);
    }
}

TEST_F(Interop, TableWrittenByXBaseIsReadByTheEngine) {
    const std::string path = dir.file("qmgr.dbf");
    // Creates three records and deletes the third. The second has an undefined date, which the
    // engine must read as an empty date. The deleted third gives recordCount 2 and eof after two
    // steps.
    const std::string script =
        "use XBase; my $t = XBase->create(name => '" + path +
        "', field_names => ['CALL','MGR','ACTIVE','QSOS','SINCE'], field_types => "
        "['C','C','L','N','D'],"
        " field_lengths => [12,12,1,6,8], field_decimals => [0,0,0,0,0]) or die XBase->errstr;"
        " $t->set_record(0, 'VP8ABC', 'G3XYZ', 1, 42, '20031231');"
        " $t->set_record(1, 'ZS6', 'ZS1', 0, -7, undef);"
        " $t->set_record(2, 'GONE', 'X', undef, 0, '19991231'); $t->delete_record(2); $t->close;";
    const std::string scriptFile = dir.file("make.pl");
    std::ofstream(scriptFile) << script;
    // The table exists only if the script exits 0.
    ASSERT_EQ(std::system(("perl '" + scriptFile + "'").c_str()), 0);

    Table t(openOptions(path, "", false, true));
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(t.fieldType("ACTIVE"), FieldType::Logical);
    EXPECT_EQ(t.fieldType("QSOS"), FieldType::Numeric);
    EXPECT_EQ(t.fieldType("SINCE"), FieldType::Date);
    t.first();
    EXPECT_EQ(t.fieldText("CALL"), "VP8ABC");
    EXPECT_EQ(t.fieldText("MGR"), "G3XYZ");
    EXPECT_TRUE(t.fieldBool("ACTIVE"));
    EXPECT_EQ(t.fieldText("QSOS"), "42");
    EXPECT_EQ(t.fieldDate("SINCE"), "20031231");
    t.next();
    EXPECT_EQ(t.fieldText("CALL"), "ZS6");
    EXPECT_FALSE(t.fieldBool("ACTIVE"));
    EXPECT_EQ(t.fieldText("QSOS"), "-7");
    EXPECT_EQ(t.fieldDate("SINCE"), "");
    t.next();
    EXPECT_TRUE(t.eof());
}

}  // namespace
}  // namespace kq::dbase::test
