/*
 * Tests QsoEditor on a real log made by LogFolder, and also the static checks for time, date and
 * call text, the QSL mark tag mapping and the per-field key filter of QsoInputRule. The fixture
 * opens the log's table itself, sets the active tag, moves to the first record, and builds the
 * editor with a scripted user interface and a callback that counts refreshes. Tests drive the
 * editor, then read fields at the current record or through flagOf. flagOf visits a record and
 * returns to a bookmark, so checks do not move the current QSO.
 */
#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "logs/QslMarks.h"
#include "logs/QsoEditor.h"
#include "logs/QsoInputRule.h"
#include "support/LogFolder.h"

namespace {

using kq::core::DateTime;
using kq::dbase::Table;
using kq::logs::QslMarks;
using kq::logs::QsoEditor;
using kq::test::LogFolder;
using kq::test::Qso;

// A fixed sent date, so stored DATS values compare as "20260307".
const DateTime kSentDate{2026, 3, 7};

class QsoEditorTest : public ::testing::Test {
  protected:
    // The active tag sets the display order, and cycleFlag uses that order to pick the first of
    // the selected QSOs.
    void open(const std::vector<Qso>& qsos, const std::string& tag = "CALL") {
        folder.createLog("mylog", "DL1ABC", qsos);
        kq::dbase::OpenOptions o;
        o.folder = folder.folder();
        o.fileName = "mylog.dbf";
        o.expectedTags = kq::logs::LogFiles::creationTags();
        table = std::make_unique<Table>(o);
        table->setActiveTag(tag);
        table->first();
        editor = std::make_unique<QsoEditor>(*table, ui, [this] { ++refreshes; });
    }
    void gotoCall(const std::string& call) {
        // Walks from the first record in the active order and stops at the first match. A missing
        // call fails the test, but the function still returns normally.
        for (table->first(); !table->eof(); table->next())
            if (table->fieldText("CALL") == call) return;
        FAIL() << call;
    }
    std::string flagOf(std::uint32_t rec, const char* field = "QSLS") {
        auto b = table->bookmark();
        table->gotoRecord(rec);
        std::string v = table->fieldText(field);
        table->gotoBookmark(b);
        return v;
    }

    LogFolder folder;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<Table> table;
    std::unique_ptr<QsoEditor> editor;
    int refreshes = 0;
};

TEST_F(QsoEditorTest, F8WalksTheWholeCycleWithTheSentDate) {
    open({{"DL1AAA"}});
    const std::pair<const char*, const char*> steps[] = {
        {"Y", "20260307"}, {"B", "20260307"}, {"D", "20260307"},
        {"I", "20260307"}, {"!", ""},         {"N", ""},
    };
    for (const auto& [flag, date] : steps) {
        EXPECT_EQ(editor->cycleFlag("QSLS", {}, kSentDate), 1);
        EXPECT_EQ(table->fieldText("QSLS"), flag);
        EXPECT_EQ(table->fieldText("DATS"), date) << flag;
    }
    // Each step is posted, so the table ends in browse state and the refresh callback ran at least
    // once per step.
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_GE(refreshes, 6);
}

TEST_F(QsoEditorTest, F9SetsTheReceivedFieldsOnly) {
    open({{"DL1AAA"}});
    // F9 cycles QSLR and DATR and leaves QSLS and DATS as they were.
    editor->cycleFlag("QSLR", {}, DateTime{2025, 12, 31});
    EXPECT_EQ(table->fieldText("QSLR"), "Y");
    EXPECT_EQ(table->fieldText("DATR"), "20251231");
    EXPECT_EQ(table->fieldText("QSLS"), "N");
    EXPECT_EQ(table->fieldText("DATS"), "");
}

TEST_F(QsoEditorTest, EmptyFlagAndMissingDate) {
    open({{.call = "DL1AAA", .qsls = ""}, {.call = "DL1BBB", .qsls = "N"}});
    gotoCall("DL1AAA");
    // An empty sent flag steps to N without a date. Later, a missing date still advances N to Y
    // but leaves DATS empty.
    editor->cycleFlag("QSLS", {}, kSentDate);
    EXPECT_EQ(table->fieldText("QSLS"), "N");
    EXPECT_EQ(table->fieldText("DATS"), "");
    gotoCall("DL1BBB");
    editor->cycleFlag("QSLS", {}, std::nullopt);
    EXPECT_EQ(table->fieldText("QSLS"), "Y");
    EXPECT_EQ(table->fieldText("DATS"), "");
}

TEST_F(QsoEditorTest, SelectedQsosAllTakeTheSuccessorOfTheFirstInDisplayOrder) {
    // Record order differs from call order: "Y" is first by call.
    open({{.call = "DL1CCC", .qsls = "!"},
          {.call = "DL1AAA", .qsls = "Y"},
          {.call = "DL1BBB", .qsls = "N"},
          {.call = "DL1DDD", .qsls = "D"}});
    gotoCall("DL1DDD");
    // In call order records 1 to 3 hold Y, N and !. Y comes first, so all three take its successor
    // B and the sent date, while record 4 keeps D. The return value counts the changed QSOs.
    EXPECT_EQ(editor->cycleFlag("QSLS", {1, 2, 3}, kSentDate), 3);
    for (std::uint32_t r : {1u, 2u, 3u}) {
        EXPECT_EQ(flagOf(r), "B");
        EXPECT_EQ(flagOf(r, "DATS"), "20260307");
    }
    EXPECT_EQ(flagOf(4), "D");
    EXPECT_EQ(table->fieldText("CALL"), "DL1DDD");  // the current QSO stays
}

TEST_F(QsoEditorTest, FlagCycleSkipsShortCallsWithOneMessage) {
    open({{.call = "AB", .qsls = "N"},
          {.call = "XY", .qsls = "N"},
          {.call = "DL1AAA", .qsls = "N"}});
    // Records 1 and 2 have two-letter calls and are skipped, so only one QSO changes, and the
    // invalid call message appears once rather than once per record.
    EXPECT_EQ(editor->cycleFlag("QSLS", {1, 2, 3}, kSentDate), 1);
    EXPECT_EQ(flagOf(1), "N");
    EXPECT_EQ(flagOf(2), "N");
    EXPECT_EQ(flagOf(3), "Y");
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid callsign!"});
}

TEST_F(QsoEditorTest, RefusedEditKeepsStoredQsoAndWhatWasTyped) {
    open({{.call = "DL1AAA", .band = "20m"}});
    table->edit();
    table->setField("BAND", "40m");
    table->setField("CALL", "DL");
    // The refused post leaves the table in edit state with the typed values. After a valid call is
    // set, the same post stores both fields.
    EXPECT_FALSE(editor->post());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid callsign!"});
    // Nothing typed is lost: the record is still being edited.
    EXPECT_EQ(table->state(), Table::State::Edit);
    EXPECT_EQ(table->fieldText("BAND"), "40m");
    table->setField("CALL", "DL1XYZ");
    EXPECT_TRUE(editor->post());
    EXPECT_EQ(flagOf(1, "BAND"), "40m");
    EXPECT_EQ(flagOf(1, "CALL"), "DL1XYZ");
}

TEST_F(QsoEditorTest, RefusedChangeLeavesStoredQso) {
    open({{.call = "DL1AAA", .band = "20m"}});
    // The edits are made inside change. When the result is refused they are dropped, and the table
    // returns to browse with the stored values.
    EXPECT_FALSE(editor->change([](Table& t) {
        t.setField("CALL", "D1");
        t.setField("BAND", "40m");
    }));
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(flagOf(1, "CALL"), "DL1AAA");
    EXPECT_EQ(flagOf(1, "BAND"), "20m");
}

TEST_F(QsoEditorTest, MarksToggleAndRemoveAll) {
    open({{.call = "DL1AAA", .mark = true}, {.call = "DL1BBB"}, {.call = "DL1CCC", .mark = true}});
    gotoCall("DL1BBB");
    EXPECT_TRUE(editor->toggleMark());
    EXPECT_TRUE(table->fieldBool("MARK"));
    EXPECT_TRUE(editor->toggleMark());
    EXPECT_FALSE(table->fieldBool("MARK"));
    // DL1BBB has just been unmarked, so only records 1 and 3 carry marks and the count is 2.
    EXPECT_EQ(editor->removeAllMarks(), 2);
    for (std::uint32_t r : {1u, 2u, 3u}) {
        table->gotoRecord(r);
        EXPECT_FALSE(table->fieldBool("MARK"));
    }
}

TEST_F(QsoEditorTest, NothingToMarkInAnEmptyLog) {
    open({});
    // With no records there is no current QSO, so toggling returns false and nothing is cleared.
    EXPECT_FALSE(editor->toggleMark());
    EXPECT_EQ(editor->removeAllMarks(), 0);
}

TEST_F(QsoEditorTest, SelectAllOfThisCall) {
    open({{"DL1AAA"}, {"DL1AAA"}, {"DL1BBB"}, {"DL1BBB"}, {"DL1BBB"}, {"DL1CCC"}});
    struct Case {
        std::uint32_t start;
        std::set<std::uint32_t> run;
    };
    // The run at the very first QSO, one in the middle, one at the end.
    for (const Case& c : {Case{1, {1, 2}}, Case{2, {1, 2}}, Case{4, {3, 4, 5}}, Case{6, {6}}}) {
        table->gotoRecord(c.start);
        EXPECT_EQ(editor->selectAllOfCall(), c.run) << c.start;
        EXPECT_EQ(table->recNo(), *c.run.rbegin()) << c.start;
    }
}

TEST_F(QsoEditorTest, NewQsoCopiesThePreviousOne) {
    open({{.call = "DL1AAA",
           .date = "20040501",
           .time = "1830",
           .band = "20m",
           .mode = "CW",
           .qsls = "Y"}});
    table->edit();
    table->setField("RSTS", "599");
    table->setField("RSTR", "579");
    table->setField("COMM", "old");
    ASSERT_TRUE(editor->post());
    // The insert copies date, time, band, mode and both reports from the previous QSO, resets both
    // QSL flags to N, and leaves call and comment empty.
    ASSERT_TRUE(editor->insertNew());
    EXPECT_EQ(table->state(), Table::State::Insert);
    const std::pair<const char*, const char*> expected[] = {
        {"DATE", "20040501"}, {"TIME", "1830"}, {"BAND", "20m"}, {"MODE", "CW"}, {"RSTS", "599"},
        {"RSTR", "579"},      {"QSLS", "N"},    {"QSLR", "N"},   {"CALL", ""},   {"COMM", ""},
    };
    for (const auto& [f, v] : expected) EXPECT_EQ(table->fieldText(f), v) << f;
    table->setField("CALL", "DL");
    // A too short call keeps the insert unposted, so the record count stays at 1 until a valid
    // call is posted.
    EXPECT_FALSE(editor->post());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid callsign!"});
    EXPECT_EQ(table->physicalRecordCount(), 1u);
    table->setField("CALL", "DL2XYZ");
    EXPECT_TRUE(editor->post());
    EXPECT_EQ(table->physicalRecordCount(), 2u);
}

TEST(QsoValidationTest, TimesDatesCalls) {
    // A time needs four digits with hours 00 to 23 and minutes 00 to 59. A date needs eight digits
    // forming a real day, so 29 February passes only in a leap year. A call with a space is
    // refused.
    const std::pair<const char*, bool> times[] = {
        {"2359", true},  {"0000", true}, {"2360", false}, {"0960", false},
        {"2400", false}, {"123", false}, {"12a4", false}, {"", false},
    };
    for (const auto& [t, ok] : times) EXPECT_EQ(QsoEditor::validTime(t), ok) << t;
    const std::pair<const char*, bool> dates[] = {
        {"20040501", true}, {"20040229", true},  {"20030229", false},
        {"2004051", false}, {"20041301", false}, {"2004o501", false},
    };
    for (const auto& [d, ok] : dates) EXPECT_EQ(QsoEditor::validDate(d), ok) << d;
    EXPECT_FALSE(QsoEditor::validCall("DL "));
    EXPECT_TRUE(QsoEditor::validCall("K1A"));
}

TEST(QslMarksTest, TagsAndPanelCycle) {
    // Tags 101 to 106 are the sent marks and 111 to 116 the received ones, in the order Y, B, D,
    // N, I, -. 107 maps to no flag. Every non-empty flag maps back to its own tag.
    const std::pair<int, const char*> tags[] = {
        {101, "Y"}, {102, "B"}, {103, "D"}, {104, "N"}, {105, "I"}, {106, "-"}, {111, "Y"},
        {112, "B"}, {113, "D"}, {114, "N"}, {115, "I"}, {116, "-"}, {107, ""},
    };
    for (const auto& [tag, flag] : tags) {
        EXPECT_EQ(QslMarks::flagForTag(tag), flag) << tag;
        if (*flag) EXPECT_EQ(QslMarks::tagForFlag(QslMarks::isSentTag(tag), flag), tag);
    }
    std::string f = "B";
    // Six panel steps bring B back to B, so the panel cycles through six flags. An unknown flag
    // steps to N and maps to 106, the sent tag of "-".
    for (int i = 0; i < 6; ++i) f = QslMarks::nextPanelFlag(f);
    EXPECT_EQ(f, "B");
    EXPECT_EQ(QslMarks::nextPanelFlag("x"), "N");
    EXPECT_EQ(QslMarks::tagForFlag(true, "x"), 106);
    EXPECT_EQ(QslMarks::panelText(true, "Y"), " QSL sent: Y");
    EXPECT_EQ(QslMarks::panelText(false, "-"), " QSL rcvd: -");
}

}  // namespace

namespace {

using kq::logs::QsoInputRule;
using F = QsoInputRule::Field;

// Windows-1252 letters count as letters: a umlaut and s caron get their
// capitals, sharp s has none; the multiplication and euro signs are refused.
TEST(QsoInputRuleTest, KeysPerField) {
    struct Case {
        F field;
        char in, out;
    };
    // An out of 0 means the key is refused. Call and Manager turn lower case into capitals;
    // Manager also takes '-' and Call does not. Digits takes only digits. Report takes 'T', '+'
    // and space but not 't' or 'X'. Frequency takes '.' and 'K' but not 'k'. FreeText passes keys
    // unchanged.
    const Case cases[] = {
        {F::Call, 'a', 'A'},       {F::Call, '/', '/'},       {F::Call, '-', 0},
        {F::Call, '7', '7'},       {F::Manager, 'w', 'W'},    {F::Manager, '-', '-'},
        {F::Digits, '5', '5'},     {F::Digits, 'a', 0},       {F::Digits, ':', 0},
        {F::Report, 'T', 'T'},     {F::Report, 't', 0},       {F::Report, '+', '+'},
        {F::Report, ' ', ' '},     {F::Report, 'X', 0},       {F::Frequency, '.', '.'},
        {F::Frequency, 'K', 'K'},  {F::Frequency, 'k', 0},    {F::FreeText, 'k', 'k'},
        {F::Call, '\xe4', '\xc4'}, {F::Call, '\xc4', '\xc4'}, {F::Manager, '\x9a', '\x8a'},
        {F::Call, '\xdf', '\xdf'}, {F::Call, '\xd7', 0},      {F::Manager, '\x80', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QsoInputRule::accept(c.field, c.in), c.out) << int(c.field) << c.in;
}

}  // namespace
