/*
 * Tests PrintQueueFiller through QueueFixture's fill helper. A walk over a log groups QSOs by
 * station into labels, merges into an open label with the same call, own call and manager, and
 * writes shadow ADIF lines. It also updates QSLS, DATS, QSLR, DATR and MARK in the log. Further
 * tests cover the continue dialog every few pages, stops by escape or an invalid date, fill
 * scopes, log filters, and statistics runs, where state.printRun false only counts into stats.
 * labels() renders each label as one '|'-separated string ending in its line count and the lines
 * joined by commas.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QueueFixture.h"
#include "printqueue/PrintQueueFiller.h"

namespace kq::printqueue {
namespace {

using kq::test::readFile;
using testing_support::LogQso;
using testing_support::QueueFixture;
using Labels = std::vector<std::string>;

// Defaults give each QSO 20m, 10:00 and SSB unless a test overrides them.
LogQso qso(std::string call, std::string band = "20m", std::string time = "1000",
           std::string mode = "SSB") {
    LogQso q;
    q.call = std::move(call);
    q.band = std::move(band);
    q.time = std::move(time);
    q.mode = std::move(mode);
    return q;
}

class FillTest : public QueueFixture {};

TEST_F(FillTest, SevenQsosOverSixLinesMakeTwoLabelsAndUpdateTheLog) {
    auto& log = makeLog({qso("W1QQX", "160m", "0100"), qso("W1QQX", "80m", "0200"),
                         qso("W1QQX", "40m", "0300"), qso("W1QQX", "30m", "0400"),
                         qso("W1QQX", "20m", "0500"), qso("W1QQX", "17m", "0600"),
                         qso("W1QQX", "15m", "0700")});
    // Seven QSOs of one station fill a first label with six lines, which is the limit these
    // expectations show, and start a second label with the seventh.
    EXPECT_EQ(fill(log), FillResult::Completed);
    EXPECT_EQ(labels(), (Labels{"W1QQX||Q9LUM|6|160m SSB 01:00,80m SSB 02:00,40m SSB 03:00,"
                                "30m SSB 04:00,20m SSB 05:00,17m SSB 06:00",
                                "W1QQX||Q9LUM|1|15m SSB 07:00"}));
    EXPECT_EQ(queue().labelsInQueue(), 2);
    // Every placed QSO gets QSLS Y and the same sent date. DATR stays blank ('_' in column())
    // because the default received mark writes no date.
    EXPECT_EQ(column(log, "QSLS"), "Y Y Y Y Y Y Y");
    EXPECT_EQ(column(log, "DATS"),
              "20240601 20240601 20240601 20240601 20240601 20240601 20240601");
    EXPECT_EQ(column(log, "QSLR"), "N N N N N N N");
    EXPECT_EQ(column(log, "DATR"), "_ _ _ _ _ _ _");
    EXPECT_FALSE(state.printing);
    EXPECT_EQ(queue().table().activeTag(), "INDEXD");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(FillTest, LabelFieldsOfOneQso) {
    LogQso q = qso("Q90ABC");
    q.qmgr = "DL0MGR";
    q.comm = "tnx fer QSO";
    q.subm = "USB";
    q.freq = "14.200";
    q.qslr = "Y";
    auto& log = makeLog({q});
    footerLines = {"73 and good DX", "Line 2", "Line 3"};
    fill(log, "Q90XYZ");
    auto& t = queue().table();
    t.first();
    EXPECT_EQ(t.fieldText("INDEXB"), "DL0MGR");  // no group key for D + L
    // The label number is right-aligned in six characters and padded to the field's twenty.
    EXPECT_EQ(t.fieldRaw("INDEXD"), "     1              ");
    // Zeros are slashed in HISCALL, MANAGER and MYCALL, and the manager gets a "via:  " prefix;
    // the A_ fields hold the first QSO line.
    EXPECT_EQ(t.fieldText("HISCALL"),
              "Q9\xD8"
              "ABC");
    EXPECT_EQ(t.fieldText("MANAGER"), "via:  DL\xD8MGR");
    EXPECT_EQ(t.fieldText("MYCALL"), "Q9\xD8XYZ");
    EXPECT_EQ(t.fieldText("A_DATE"), "2024-03-05");
    EXPECT_EQ(t.fieldText("A_TIME"), "10:00");
    EXPECT_EQ(t.fieldText("A_SUBM"), "USB");
    EXPECT_EQ(t.fieldText("A_RSTS"), "59");
    EXPECT_EQ(t.fieldText("A_RSTR"), "57");
    EXPECT_EQ(t.fieldText("A_COMM"), "tnx fer QSO");
    EXPECT_EQ(t.fieldText("A_FREQ"), "14.200");
    // With QSLR Y on the QSO, the PSEQ field of that line reads TNX.
    EXPECT_EQ(t.fieldText("A_PSEQ"), "TNX");
    EXPECT_EQ(t.fieldText("FOOTER1"), "73 and good DX");
    EXPECT_EQ(t.fieldText("FOOTER2"), "Line 2");
    EXPECT_EQ(t.fieldText("FOOTER3"), "");  // PriBoLN 2
    EXPECT_EQ(t.fieldText("XTRA3"), "");
}

// LogB's QSOs merge into logA's label up to six lines and then start a second label. LogC uses
// another own call, so its QSO cannot merge and gets its own label.
TEST_F(FillTest, MergesIntoLabelOfAnotherLogWithSameOwnCallAndManager) {
    auto& logA = makeLog(
        {qso("DL1ABC", "80m"), qso("DL1ABC", "40m"), qso("DL1ABC", "30m"), qso("DL1ABC", "20m")},
        "loga");
    fill(logA);
    auto& logB = makeLog(
        {qso("DL1ABC", "17m"), qso("DL1ABC", "15m"), qso("DL1ABC", "12m"), qso("DL1ABC", "10m")},
        "logb");
    fill(logB);
    auto& logC = makeLog({qso("DL1ABC", "6m")}, "logc");
    fill(logC, "Q9XYZ");
    EXPECT_EQ(labels(), (Labels{"DL1ABC||Q9LUM|6|80m SSB 10:00,40m SSB 10:00,30m SSB 10:00,"
                                "20m SSB 10:00,17m SSB 10:00,15m SSB 10:00",
                                "DL1ABC||Q9LUM|2|12m SSB 10:00,10m SSB 10:00",
                                "DL1ABC||Q9XYZ|1|6m SSB 10:00"}));
}

TEST_F(FillTest, WithoutMergingEveryQsoGetsItsOwnLabel) {
    // With merging off, even QSOs of the same station each get a separate label.
    settings.mergeLabels = false;
    auto& log = makeLog({qso("DL1ABC", "80m"), qso("DL1ABC", "40m"), qso("DL1ABC", "20m")});
    fill(log);
    EXPECT_EQ(labels(), (Labels{"DL1ABC||Q9LUM|1|80m SSB 10:00", "DL1ABC||Q9LUM|1|40m SSB 10:00",
                                "DL1ABC||Q9LUM|1|20m SSB 10:00"}));
}

// Free lines C to F are filled with dashes at each field's full width: band 8, date 18, comment 60
// and PSEQ 6. Line G, beyond the row count, stays empty, as does C_HRDC.
TEST_F(FillTest, DashesFillFreeLinesAndLaterMergesReplaceThem) {
    settings.fillEmptyLinesWithDashes = true;
    auto& logA = makeLog({qso("DL1ABC", "80m"), qso("DL1ABC", "40m")}, "loga");
    fill(logA);
    auto& t = queue().table();
    t.first();
    EXPECT_EQ(t.fieldRaw("C_BAND"), "--------");
    EXPECT_EQ(t.fieldRaw("F_DATE"), std::string(18, '-'));
    EXPECT_EQ(t.fieldRaw("F_COMM"), std::string(60, '-'));
    EXPECT_EQ(t.fieldRaw("F_PSEQ"), "------");
    EXPECT_EQ(t.fieldText("G_BAND"), "");  // beyond PriRows
    EXPECT_EQ(t.fieldText("C_HRDC"), "");
    auto& logB = makeLog({qso("DL1ABC", "20m")}, "logb");
    // The merged 20m QSO replaces the dashes of line C, and lines D to F keep theirs.
    fill(logB);
    EXPECT_EQ(labels(), (Labels{"DL1ABC||Q9LUM|3|80m SSB 10:00,40m SSB 10:00,20m SSB 10:00,"
                                "-------- -------- -----,-------- -------- -----,"
                                "-------- -------- -----"}));
}

// The sent and received marks set in the settings, the QSLR of the QSO before the fill, and the
// four log fields expected after it.
struct MarkCase {
    const char* what;
    const char* sentMark;
    const char* receivedMark;
    const char* qslrBefore;
    const char* qsls;
    const char* dats;
    const char* qslr;
    const char* datr;
};

void printTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class LogUpdateTest : public QueueFixture, public testing::WithParamInterface<MarkCase> {};

TEST_P(LogUpdateTest, SetsFlagsDatesAndClearsMark) {
    const auto& c = GetParam();
    settings.qslSentMark = c.sentMark;
    settings.qslReceivedMark = c.receivedMark;
    LogQso q = qso("DL1ABC");
    q.qslr = c.qslrBefore;
    q.mark = true;
    auto& log = makeLog({q});
    fill(log);
    EXPECT_EQ(column(log, "QSLS"), c.qsls);
    EXPECT_EQ(column(log, "DATS"), c.dats);
    EXPECT_EQ(column(log, "QSLR"), c.qslr);
    EXPECT_EQ(column(log, "DATR"), c.datr);
    EXPECT_EQ(column(log, "MARK"), "F");
}

// Sent mark "-" keeps QSLS but still writes DATS, and received "-" writes DATR too. The default
// received mark N keeps an existing Y, D or !, and fills an empty QSLR with N. Any other received
// mark, such as I, overwrites even Y and dates it.
INSTANTIATE_TEST_SUITE_P(
    Marks, LogUpdateTest,
    testing::Values(MarkCase{"defaults", "Y", "N", "N", "Y", "20240601", "N", "_"},
                    MarkCase{"no change keeps QSLS, still dates", "-", "-", "N", "N", "20240601",
                             "N", "20240602"},
                    MarkCase{"bureau marks", "B", "B", "N", "B", "20240601", "B", "20240602"},
                    MarkCase{"sent N writes no date", "N", "N", "N", "N", "_", "N", "_"},
                    // A received card is never erased by the default received mark.
                    MarkCase{"received card kept", "Y", "N", "Y", "Y", "20240601", "Y", "_"},
                    MarkCase{"direct card kept", "Y", "N", "D", "Y", "20240601", "D", "_"},
                    MarkCase{"never kept", "Y", "N", "!", "Y", "20240601", "!", "_"},
                    MarkCase{"empty filled", "Y", "N", "", "Y", "20240601", "N", "_"},
                    MarkCase{"other marks overwrite", "Y", "I", "Y", "Y", "20240601", "I",
                             "20240602"}));

// Only the 12:00 QSO is placed. The other two keep their QSLS (N and !), but all three lose their
// mark.
TEST_F(FillTest, LeftOutQsosOnlyLoseTheirMark) {
    LogQso early = qso("DL1ABC", "20m", "1000");
    early.mark = true;
    LogQso never = qso("DL1ABC", "40m", "1100");
    never.qsls = "!";
    never.mark = true;
    auto& log = makeLog({early, qso("DL1ABC", "20m", "1200"), never});
    fill(log);
    EXPECT_EQ(labels(), (Labels{"DL1ABC||Q9LUM|1|20m SSB 12:00"}));
    EXPECT_EQ(column(log, "QSLS"), "N Y !");
    EXPECT_EQ(column(log, "MARK"), "F F F");
    EXPECT_EQ(stats.LogSize, 2);  // the "!" QSO is not counted
}

// Asking every 2 pages of 4 labels, the dialog comes after labels 8 and 16; the seventeenth is
// placed without a third question.
TEST_F(FillTest, ContinueDialogEveryPageConfPages) {
    settings.askEveryPages = 2;
    state.labelsPerPage = 4;
    std::vector<LogQso> qsos;
    for (int i = 0; i < 17; ++i) qsos.push_back(qso("K" + std::to_string(10 + i) + "AA"));
    auto& log = makeLog(qsos);
    EXPECT_EQ(fill(log), FillResult::Completed);
    EXPECT_EQ(dialog.texts,
              (std::vector<std::string>{"8 labels = 2 page(s) in print queue. Continue?",
                                        "16 labels = 4 page(s) in print queue. Continue?"}));
    EXPECT_EQ(queue().labelsInQueue(), 17);
}

// With two labels per page, the dialog comes after A1A and B1B. No ends the fill with those two
// updated, and the log is left on C1C.
TEST_F(FillTest, ContinueDialogNoStopsAfterUpdatingPlacedQsos) {
    state.labelsPerPage = 2;
    auto& log = makeLog({qso("A1A"), qso("B1B"), qso("C1C"), qso("D1D")});
    dialog.answers = {ContinueChoice::No};
    EXPECT_EQ(fill(log), FillResult::Stopped);
    EXPECT_EQ(log.fieldText("CALL"), "C1C");  // the next fill goes on here
    EXPECT_EQ(queue().labelsInQueue(), 2);
    EXPECT_EQ(column(log, "QSLS"), "Y Y N N");
}

// Ticking "don't show" in the first dialog clears state.askToContinue, so no later dialog appears.
TEST_F(FillTest, DontShowAgainSilencesTheDialog) {
    auto& log = makeLog({qso("A1A"), qso("B1B"), qso("C1C")});
    dialog.tickDontShow = true;
    fill(log);
    EXPECT_EQ(dialog.texts.size(), 1u);
    EXPECT_FALSE(state.askToContinue);
    EXPECT_EQ(queue().labelsInQueue(), 3);
}

// The first label fills with six bands, and the dialog then prints and deletes it. 15m and 12m
// start a new label, which is all that remains.
TEST_F(FillTest, MergingGoesOnInCallOrderAfterPrintingFromTheDialog) {
    state.labelsPerPage = 1;
    int printed = 0;
    hooks.printLabels = [&] {
        // What printing does: mark, delete the printed labels, restore the order.
        auto& t = queue().table();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.setField("XTRA3", "printed");
            t.post();
        }
        queue().deletePrintedLabels();
        ++printed;
    };
    dialog.answers = {ContinueChoice::PrintLabels};
    std::vector<LogQso> qsos;
    for (const char* band : {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m"})
        qsos.push_back(qso("W1QQX", band));
    auto& log = makeLog(qsos);
    EXPECT_EQ(fill(log), FillResult::Completed);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(labels(), (Labels{"W1QQX||Q9LUM|2|15m SSB 10:00,12m SSB 10:00"}));
}

// In call order, the walk starts at DL1ABC and places DL1ABC and DL2XYZ, then stops on DM1A, the
// first key beyond "DL". column() lists the records in stored order: EA1A, DL2XYZ, DA1A, DM1A,
// DL1ABC.
TEST_F(FillTest, WalkStopsAfterTheSearchKeyRange) {
    auto& log = makeLog({qso("EA1A"), qso("DL2XYZ"), qso("DA1A"), qso("DM1A"), qso("DL1ABC")});
    ASSERT_TRUE(log.findKey("DL1ABC"));
    search.beginKey = "DL";
    fill(log);
    EXPECT_EQ(labels(), (Labels{"DL1ABC||Q9LUM|1|20m SSB 10:00", "DL2XYZ||Q9LUM|1|20m SSB 10:00"}));
    EXPECT_EQ(log.fieldText("CALL"), "DM1A");
    EXPECT_EQ(column(log, "QSLS"), "N Y N N Y");
}

// A1A and B1B are placed. The escape arrives while C1C is being collected, so C1C is dropped and
// D1D is never reached.
TEST_F(FillTest, EscapeDropsTheStationBeingCollected) {
    auto& log = makeLog({qso("A1A"), qso("B1B"), qso("C1C"), qso("D1D")});
    ui.escapes = {true /* before the fill: forgotten */, false, false, true};
    fill(log);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Print aborted"}));
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Information);
    EXPECT_EQ(state.terminated, -1);
    EXPECT_EQ(labels(), (Labels{"A1A||Q9LUM|1|20m SSB 10:00", "B1B||Q9LUM|1|20m SSB 10:00"}));
    EXPECT_EQ(column(log, "QSLS"), "Y Y N N");
}

// The third QSO, B1B on 40m, has a broken date, so it never reaches B1B's label and the fill fails
// there. The queue, log and shadow file must be left in step: two labels, two shadow records and
// both tables browsing.
TEST_F(FillTest, DateThatIsNoDateStopsTheFillAndKeepsQueueAndLogConsistent) {
    LogQso bad = qso("B1B", "40m");
    bad.date = "2024XX01";
    auto& log = makeLog({qso("A1A"), qso("B1B"), bad, qso("C1C")});
    EXPECT_EQ(fill(log), FillResult::Failed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Error);
    EXPECT_NE(ui.shown[0].text.find("2024XX01"), std::string::npos);
    EXPECT_EQ(labels(), (Labels{"A1A||Q9LUM|1|20m SSB 10:00", "B1B||Q9LUM|1|20m SSB 10:00"}));
    EXPECT_EQ(column(log, "QSLS"), "Y Y N N");
    EXPECT_EQ(queue().table().state(), dbase::Table::State::Browse);
    EXPECT_EQ(log.state(), dbase::Table::State::Browse);
    EXPECT_FALSE(queue().shadowFile().isOpen());
    // An independent reader finds queue and log with indexes that match them.
    queue().closePrintQueue();
    log.flush();
    EXPECT_EQ(xbaseProblems(dir.file("kq7pq.dbf"), kQueueTags), "");
    EXPECT_EQ(xbaseProblems(dir.file("log.dbf"), kLogTags), "");
    // Every tag of the queue, reopened, still sees the two labels.
    ASSERT_TRUE(queue().openPrintQueue());
    for (const char* tag : {"INDEXA", "INDEXB", "INDEXD"}) {
        queue().table().setActiveTag(tag);
        EXPECT_EQ(queue().table().recordCount(), 2u) << tag;
    }
    const std::string shadow = readFile(queue().shadowFile().path());
    // The header contributes three newlines and each of the two records one more.
    EXPECT_EQ(std::count(shadow.begin(), shadow.end(), '\n'), 3 + 2);
}

TEST_F(FillTest, SelectedRowsAndCurrentQso) {
    auto& log = makeLog({qso("A1A"), qso("B1B"), qso("C1C")});
    // Selected rows are placed in the order given, so C1C comes before A1A.
    fill(log, "Q9LUM", FillScope::SelectedRows, {3, 1});
    EXPECT_EQ(labels(), (Labels{"C1C||Q9LUM|1|20m SSB 10:00", "A1A||Q9LUM|1|20m SSB 10:00"}));
    log.gotoRecord(2);
    // A CurrentQso fill places only record 2 and leaves the cursor on it.
    fill(log, "Q9LUM", FillScope::CurrentQso);
    EXPECT_EQ(log.recNo(), 2u);
    EXPECT_EQ(queue().labelsInQueue(), 3);
    EXPECT_EQ(column(log, "QSLS"), "Y Y Y");
}

TEST_F(FillTest, CurrentQsoLeavingTheLogFilter) {
    auto& log = makeLog({qso("A1A"), qso("B1B")});
    log.setFilter("QSLS = 'N'");
    ASSERT_TRUE(log.findKey("B1B"));
    // B1B is placed and its QSLS becomes Y, so it drops out of the QSLS = 'N' filter; the fill
    // must still complete without an error message.
    EXPECT_EQ(fill(log, "Q9LUM", FillScope::CurrentQso), FillResult::Completed);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(labels(), (Labels{"B1B||Q9LUM|1|20m SSB 10:00"}));
    EXPECT_EQ(log.recordCount(), 1u);  // B1B is sent now and filtered out
    // A walk over the filtered log places A1A once.
    log.first();
    fill(log);
    EXPECT_EQ(queue().labelsInQueue(), 2);
}

class StatisticsRunTest : public QueueFixture {};

// Counting only: LogSize 10 leaves out the "!" QSO, and A1A's three QSOs share one label, giving 8
// labels in all. Six stations have exactly one listed band; C1C's 12M is not listed. Only A1A has
// two bands (20m and 40m).
TEST_F(StatisticsRunTest, CountsLabelsAndStationsWithoutWriting) {
    state.printRun = false;
    LogQso never = qso("N1N");
    never.qsls = "!";
    auto& log = makeLog({qso("A1A", "20m", "1000"), qso("A1A", "20m", "1200"),
                         qso("A1A", "40m", "1100", "CW"), qso("B1B"), qso("C1C", "12M"), qso("D1D"),
                         qso("E1E"), qso("F1F"), qso("G1G"), qso("H1H"), never});
    log.last();  // a statistics run always starts at the first record
    EXPECT_EQ(fill(log), FillResult::Completed);
    EXPECT_EQ(stats.LogSize, 10);
    EXPECT_EQ(stats.QSOsPrinted, 0);
    EXPECT_EQ(stats.LabelsNeeded, 8);
    EXPECT_EQ(stats.bandsPerStation[1], 6);  // C1C is on no listed band
    EXPECT_EQ(stats.bandsPerStation[2], 1);
    EXPECT_EQ(stats.bandTotals[0], 1);
    EXPECT_EQ(stats.bandTotals[7], 8);
    EXPECT_EQ(stats.bandByMode[2][5], 1);  // CW on 40m
    EXPECT_EQ(queue().labelsInQueue(), 0);
    EXPECT_EQ(column(log, "QSLS"), "N N N N N N N N N N !");
    // A statistics run does not even create the shadow file.
    EXPECT_FALSE(std::filesystem::exists(queue().shadowFile().path()));
}

TEST_F(StatisticsRunTest, GroupsFollowTheLogOrder) {
    state.printRun = false;
    auto& log = makeLog({qso("A1A", "20m", "1000"), qso("B1B", "20m", "1100"),
                         qso("A1A", "40m", "1200"), qso("C1C", "20m", "1300")});
    // Grouping follows the active tag. In call order the two A1A QSOs are adjacent and share a
    // label, so three labels are needed.
    fill(log);  // call order: A1A A1A B1B C1C
    EXPECT_EQ(stats.LabelsNeeded, 3);
    EXPECT_EQ(stats.bandsPerStation[2], 1);
    stats.reset();
    log.setActiveTag("DATETIME");  // A1A B1B A1A C1C: four station groups
    fill(log);
    EXPECT_EQ(stats.LabelsNeeded, 4);
    EXPECT_EQ(stats.bandsPerStation[1], 4);
    stats.reset();
    log.setActiveTag("CALL");
    // With beginKey "B", the run counts A1A, A1A and B1B only: two labels and a LogSize of 3.
    search.beginKey = "B";  // a statistics run starts at the first record but ends after "B"
    fill(log);
    EXPECT_EQ(stats.LabelsNeeded, 2);
    EXPECT_EQ(stats.LogSize, 3);  // C1C, beyond "B", is not counted
}

// A station worked under two managers gets a label per manager in print,
// and so in the count; "-" counts as no manager in both.
TEST_F(StatisticsRunTest, CountsTheLabelsAFillMakes) {
    auto withManager = [](LogQso q, std::string manager) {
        q.qmgr = std::move(manager);
        return q;
    };
    // A1A without a manager covers 20m and the "-" 40m QSO, A1A via W1MGR covers 80m and 15m, and
    // B1B makes the third label.
    auto& log = makeLog({qso("A1A", "20m"), withManager(qso("A1A", "40m"), "-"),
                         withManager(qso("A1A", "80m"), "W1MGR"),
                         withManager(qso("A1A", "15m"), "W1MGR"), qso("B1B")});
    state.printRun = false;
    fill(log);
    EXPECT_EQ(stats.LabelsNeeded, 3);
    state.printRun = true;
    log.first();
    fill(log);
    EXPECT_EQ(queue().labelsInQueue(), 3);
}

TEST_F(StatisticsRunTest, StopsWhenTerminated) {
    struct StoppingUi : core::ScriptedUserInterface {
        FillState* state = nullptr;
        // Every poll for events sets terminated to -1, so the run stops at its first check.
        void processEvents() override { state->terminated = -1; }
    } stoppingUi;
    stoppingUi.state = &state;
    state.printRun = false;
    std::vector<LogQso> qsos;
    for (int i = 0; i < 40; ++i) qsos.push_back(qso("K" + std::to_string(10 + i) + "A"));
    auto& log = makeLog(qsos);
    // The filler is built here with the stopping UI in place of the fixture's ui; only the log is
    // set in the input.
    PrintQueueFiller filler(queue(), settings, stoppingUi, dialog, state, search, stats, hooks);
    FillInput in;
    in.log = &log;
    filler.fillPrintQueue(in);
    EXPECT_EQ(stoppingUi.texts(), (std::vector<std::string>{"Statistics Run aborted"}));
    EXPECT_LT(stats.LogSize, 40);
}

}  // namespace
}  // namespace kq::printqueue
