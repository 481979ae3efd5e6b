// Editing, required fields, delete all, pack, tags added later, and the
// append-update copy of the manager imports.
#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// Insert, edit and cancel on a table ordered by CALL. A posted record gets the next physical
// number but is visited at its key position.
TEST(Editing, PostWritesValuesAndMovesTheRecordInIndexOrder) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    Table t(openOptions(path, "CALL"));
    appendQso(t, "K1ABC", "20240101", "1200");
    appendQso(t, "W1AW", "20240101", "1300");
    t.insert();
    t.setField("CALL", "A1AA");
    t.setField("DATE", "20240102");
    t.setField("TIME", "0000");
    t.setField("COMM", std::string(70, 'x'));  // cut to the width
    t.setLogical("MARK", true);
    t.post();
    // recNo is the physical position: A1AA is third in the file although first by CALL.
    EXPECT_EQ(t.recNo(), 3u);  // appended to the file, placed by its key
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"A1AA", "K1ABC", "W1AW"}));
    ASSERT_TRUE(t.findKey("A1AA"));
    EXPECT_EQ(t.fieldText("COMM"), std::string(60, 'x'));
    EXPECT_TRUE(t.fieldBool("MARK"));
    // A true logical field reads as the text T.
    EXPECT_EQ(t.fieldText("MARK"), "T");

    t.edit();
    t.setField("CALL", "Z9ZZ");
    t.setLogical("MARK", false);
    EXPECT_EQ(t.fieldText("CALL"), "Z9ZZ");  // the edit buffer while editing
    t.post();
    // Renaming the record to Z9ZZ moves it from first to last in CALL order once posted.
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"K1ABC", "W1AW", "Z9ZZ"}));
    EXPECT_FALSE(t.fieldBool("MARK"));

    t.first();
    t.edit();
    t.setField("CALL", "CHANGED");
    // cancel discards the edit buffer, so the stored K1ABC shows again and the order is unchanged.
    t.cancel();
    EXPECT_EQ(t.fieldText("CALL"), "K1ABC");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"K1ABC", "W1AW", "Z9ZZ"}));
    EXPECT_THROW(t.setField("CALL", "X"), Error);  // not editing
    EXPECT_THROW(t.setField("NOSUCH", "X"), Error);
}

// Required fields come from the table definition (CALL, DATE) and from requiredFields in the open
// options (BAND, MODE). A value of only spaces counts as empty.
TEST(Editing, EmptyRequiredFieldIsRefusedAndTheStoredRecordKept) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    OpenOptions options = openOptions(path, "CALL");
    options.requiredFields = {"BAND", "MODE"};  // what the log writer adds
    Table t(options);
    appendQso(t, "K1ABC", "20240101", "1200");
    struct Case {
        const char* field;
        const char* value;
    };
    for (const Case& c :
         {Case{"CALL", ""}, Case{"DATE", "   "}, Case{"BAND", ""}, Case{"MODE", ""}}) {
        t.edit();
        t.setField(c.field, c.value);
        try {
            // post throws RequiredField naming the field and leaves the table in Edit, so the
            // caller can correct the value or cancel.
            t.post();
            ADD_FAILURE() << c.field << " posted empty";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::RequiredField);
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos);
        }
        EXPECT_EQ(t.state(), Table::State::Edit);
        t.cancel();
        // After cancel, the stored record must still hold all four original values.
        t.first();
        EXPECT_EQ(
            t.fieldText("CALL") + t.fieldText("DATE") + t.fieldText("BAND") + t.fieldText("MODE"),
            "K1ABC20240101"
            "20m"
            "CW");
    }
    t.append();
    t.setField("CALL", "NEW");
    // A new record with only CALL set is refused for its other empty required fields. cancel drops
    // it, so the count stays 1.
    EXPECT_THROW(t.post(), Error);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1u);
    t.close();
    // Reopening from disk shows that no refused value reached the file.
    Table again(openOptions(path, "CALL"));
    again.first();
    EXPECT_EQ(again.fieldText("CALL"), "K1ABC");
    EXPECT_EQ(again.fieldText("BAND"), "20m");
}

TEST(Editing, ReadOnlyTablesRefuseChanges) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        appendQso(t, "K1ABC", "20240101", "1200");
    }
    // Opened shared and read-only.
    Table t(openOptions(path, "CALL", false, true));
    EXPECT_TRUE(t.readOnly());
    // Every way of starting a change, including deleteAll, throws ReadOnly.
    for (auto change :
         std::vector<std::function<void()>>{[&] { t.edit(); }, [&] { t.append(); },
                                            [&] { t.deleteRecord(); }, [&] { t.deleteAll(); }}) {
        try {
            change();
            ADD_FAILURE() << "a read-only table was changed";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::ReadOnly);
        }
    }
}

// Records 3, 6 and 9 are marked printed and deleted. pack needs exclusive access, and it rewrites
// the file with the 7 live records and rebuilt tags.
TEST(Maintenance, PackDropsDeletedRecordsAndRebuildsTheIndex) {
    TempFolder dir;
    const std::string path = dir.file("kq7pq.dbf");
    Table::create(path, printQueueFields(), printQueueTags());
    {
        Table t(openOptions(path, "INDEXD"));
        for (int i = 1; i <= 10; ++i) {
            t.append();
            // INDEXB counts down: B10 for record 1 down to B1 for record 10.
            t.setField("INDEXB", std::string("B").append(std::to_string(11 - i)));
            char seq[8];
            // %6d right-aligns the number in six characters, so INDEXD sorts as text in numeric
            // order.
            std::snprintf(seq, sizeof seq, "%6d", i);
            t.setField("INDEXD", seq);
            t.setField("HISCALL", "CALL" + std::to_string(i));
            if (i % 3 == 0) t.setField("XTRA3", "printed");
            t.post();
        }
        EXPECT_THROW(t.pack(), Error);  // shared
        // The loop relies on deleteRecord leaving the cursor on the following record, so next is
        // called only for records that are kept.
        for (t.first(); !t.eof();) {
            if (t.fieldText("XTRA3") == "printed")
                t.deleteRecord();
            else
                t.next();
        }
        EXPECT_EQ(t.recordCount(), 7u);
    }
    // The true argument opens the table exclusively, which pack requires.
    Table t(openOptions(path, "INDEXB", true));
    t.pack();
    EXPECT_EQ(t.physicalRecordCount(), 7u);
    EXPECT_EQ(t.recordCount(), 7u);
    // INDEXB compares text, so B1 (CALL10) comes before B10 (CALL1), then B3 (CALL8). B8, B5 and
    // B2 were deleted.
    EXPECT_EQ(column(t, "HISCALL"), (std::vector<std::string>{"CALL10", "CALL1", "CALL8", "CALL7",
                                                              "CALL5", "CALL4", "CALL2"}));
    t.setActiveTag("INDEXA");
    EXPECT_EQ(column(t, "HISCALL").front(), "CALL1");
    t.close();
    // The size breaks down as a 32-byte header, 234 field descriptors of 32 bytes and a 1-byte
    // terminator. Then come 7 records of 3925 bytes (3924 of data plus the deletion flag) and a
    // final end-of-file byte.
    EXPECT_EQ(std::filesystem::file_size(path), 32u + 234 * 32 + 1 + 7 * 3925 + 1);
}

TEST(Maintenance, DeleteAllExclusiveEmptiesTheFileSharedMarksRecords) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (const char* c : {"A1", "B2", "C3"}) appendQso(t, c, "20240101", "1200");
        // A shared deleteAll only marks the records: they are hidden from the cursor and from
        // recordCount but stay in the file.
        t.deleteAll();
        EXPECT_TRUE(t.eof());
        EXPECT_TRUE(t.isEmpty());
        EXPECT_EQ(t.recordCount(), 0u);
        EXPECT_EQ(t.physicalRecordCount(), 3u);
        appendQso(t, "D4", "20240101", "1200");
        EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"D4"}));
    }
    Table t(openOptions(path, "CALL", true));
    // An exclusive deleteAll empties the file, so the physical count drops to 0.
    t.deleteAll();
    EXPECT_EQ(t.physicalRecordCount(), 0u);
    appendQso(t, "E5", "20240101", "1200");
    EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"E5"}));

    // Without tags the live count must follow too.
    const std::string plain = dir.file("plain.dbf");
    Table::create(plain, logFields(), {});
    Table p(openOptions(plain, "", true));
    for (const char* c : {"A1", "B2"}) appendQso(p, c, "20240101", "1200");
    ASSERT_EQ(p.recordCount(), 2u);
    p.deleteAll();
    EXPECT_EQ(p.recordCount(), 0u);
    appendQso(p, "C3", "20240101", "1200");
    EXPECT_EQ(p.recordCount(), 1u);
}

// addTag needs exclusive access, refuses a tag it already has, and indexes the records already
// present. The new tag is stored, so a later shared open sees three tags.
TEST(Maintenance, TagAddedToAnExclusiveTable) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        appendQso(t, "K1ABC", "20240101", "1200");
        EXPECT_THROW(t.addTag(TagDef::field("QMGR")), Error);
    }
    {
        Table t(openOptions(path, "", true));
        appendQso(t, "W1AW", "20240101", "1300");
        t.edit();
        t.setField("QMGR", "K1MGR");
        t.post();
        t.addTag(TagDef::field("QMGR"));
        EXPECT_THROW(t.addTag(TagDef::field("QMGR")), Error);
        t.setActiveTag("QMGR");
        // K1ABC has an empty QMGR, which sorts before K1MGR.
        EXPECT_EQ(column(t, "CALL"), (std::vector<std::string>{"K1ABC", "W1AW"}));
    }
    Table t(openOptions(path, "QMGR"));
    ASSERT_EQ(t.tags().size(), 3u);
    EXPECT_TRUE(t.findKey("K1MGR"));
    EXPECT_EQ(t.fieldText("CALL"), "W1AW");
}

// The manager import's merge: same call, validity start and manager replace
// the entry, anything else is appended, refused records are skipped.
TEST(Maintenance, AppendUpdateCopyWithFieldMapping) {
    // Each mapping pair names the target field first, then the source field. Traced: VP8ABC/G3XYZ
    // matches the stored entry and is updated, and ZS6/ZS1 is new and appended. The rows with an
    // empty CALL or an empty MGR fail required fields and are skipped.
    TempFolder dir;
    const std::string target = dir.file("kqmgr.dbf");
    Table::create(target, managerFields(), managerTags());
    Table managers(openOptions(target, "CALL"));
    managers.append();
    managers.setField("CALL", "VP8ABC");
    managers.setField("MGR", "G3XYZ");
    managers.setField("STATUS", "A");
    managers.post();

    const std::string source = dir.file("qmgr.dbf");
    // The source fields differ in width from the target's, and ACTIVE is logical while STATUS is
    // character.
    Table::create(source, {FieldDef::character("CALL", 12), FieldDef::character("MGR", 12),
                           FieldDef::logical("ACTIVE"), FieldDef::character("ADDRESS", 1)});
    Table input(openOptions(source));
    const char* rows[][3] = {
        {"VP8ABC", "G3XYZ", "Y"}, {"ZS6", "ZS1", ""}, {"", "NOCALL", ""}, {"A61AJ", "", ""}};
    for (auto& row : rows) {
        input.append();
        input.setField("CALL", row[0]);
        input.setField("MGR", row[1]);
        input.setField("ADDRESS", row[2]);
        input.setLogical("ACTIVE", true);
        input.post();
    }
    CopyResult result = managers.appendUpdateFrom(
        input, {{"CALL", "CALL"}, {"MGR", "MGR"}, {"ADDRESS", "ADDRESS"}, {"STATUS", "ACTIVE"}});
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.appended, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(managers.recordCount(), 2u);
    EXPECT_EQ(column(managers, "CALL"), (std::vector<std::string>{"VP8ABC", "ZS6"}));
    managers.first();
    // The updated entry took ADDRESS Y from the import, and STATUS from the logical ACTIVE as the
    // text T.
    EXPECT_EQ(managers.fieldText("ADDRESS"), "Y");
    EXPECT_EQ(managers.fieldText("STATUS"), "T");
    // A mapping that names an unknown source field throws.
    EXPECT_THROW(managers.appendUpdateFrom(input, {{"CALL", "NOSUCH"}}), Error);
}

}  // namespace
}  // namespace kq::dbase::test
