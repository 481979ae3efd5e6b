/*
 * Runs PrintJob against a real print queue table in a temporary folder. RecordingOutput stands in
 * for the printer, so each run's pages and label placements can be compared as text. A job reads
 * the queue in its current order and places labels on sheets from PageSettings. Only a run to the
 * printer that succeeds marks the printed records, by writing "printed" into XTRA3.
 * PrintJob::afterPrint then removes the marked records, either by setting or after asking, and
 * resets the page range. The file also checks the wording of the queue status text and the rules
 * of the print options model.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "labels/PrintJob.h"
#include "labels/PrintOptionsModel.h"
#include "labels/QueueStatusText.h"
#include "printqueue/PrintQueue.h"
#include "support/TempFolder.h"

namespace kq::labels {
namespace {

namespace fs = std::filesystem;

// An empty print queue in a folder of its own.
class QueueFixture : public testing::Test {
  protected:
    // Settings are rooted in the temporary folder, and the queue file and temp folder point there
    // too, so the queue table is created in that folder.
    QueueFixture() : settings(dir_.str()) {
        settings.printQueueFile = dir_.file("kq7pq.dbf");
        settings.tempFolder = dir_.str();
    }
    // Closes the queue before the settings, interface and folder it was built with are destroyed.
    ~QueueFixture() override { queue_.reset(); }
    // The queue is created and opened on first use, reading the settings as they stand then.
    printqueue::PrintQueue& queue() {
        if (!queue_) {
            queue_ = std::make_unique<printqueue::PrintQueue>(settings, ui);
            EXPECT_TRUE(queue_->openPrintQueue());
        }
        return *queue_;
    }

    kq::test::TempFolder dir_;
    core::Settings settings;
    core::ScriptedUserInterface ui;

  private:
    std::unique_ptr<printqueue::PrintQueue> queue_;
};

// Records what a run sends: "page:position:call" per label.
class RecordingOutput : public PrintOutput {
  public:
    std::vector<std::string> sent;
    std::vector<int> pagesStarted;
    // Compared with the number of labels already recorded, so 3 throws on the fourth label before
    // recording it.
    int failAtLabel = -1;  // throws on that label (0-based)
    bool failAtFinish = false;
    bool begun = false, finished = false, aborted = false;

    void begin() override { begun = true; }
    void startPage(int page) override { pagesStarted.push_back(page); }
    void label(const LabelPlacement& p, const QueueRecord& r) override {
        if (static_cast<int>(sent.size()) == failAtLabel)
            throw std::runtime_error("printer: out of paper");
        sent.push_back(std::to_string(p.page) + ":" + std::to_string(p.position) + ":" +
                       r("HISCALL"));
    }
    void finish() override {
        if (failAtFinish) throw std::runtime_error("printer: job refused");
        finished = true;
    }
    // Called when a run is abandoned; the failure tests expect it to be called in place of finish.
    void abort() noexcept override { aborted = true; }
};

class PrintJobTest : public QueueFixture {
  protected:
    // Labels C1..Cn in first-in, first-out order.
    void addLabels(int n) {
        auto& t = queue().table();
        for (int i = 1; i <= n; ++i) {
            char seq[16];
            // Right aligned in six places so the index's text order matches numeric order: "
            // 9" sorts before "    10".
            std::snprintf(seq, sizeof seq, "%6d", i);
            t.append();
            t.setField("INDEXD", seq);
            // C99, C98 and so on, so the alphabetical index puts the newest label first.
            t.setField("INDEXB", "C" + std::to_string(100 - i));  // alphabetical = reversed
            t.setField("HISCALL", "C" + std::to_string(i));
            t.post();
        }
        // Recounts after the direct table appends so the queue's label count includes them.
        queue().countLabels();
    }
    // Queue calls in FIFO order, "*" after a printed one.
    std::string queueCalls() {
        std::string s;
        auto& t = queue().table();
        t.setActiveTag("INDEXD");
        for (t.first(); !t.eof(); t.next()) {
            if (!s.empty()) s += " ";
            s += t.fieldText("HISCALL");
            if (t.fieldText("XTRA3") == "printed") s += "*";
        }
        // Walking by INDEXD changed the active index; this puts back the order the settings ask
        // for.
        queue().restoreOrder();
        return s;
    }
    PageSettings sheet(int columns, int rows) {
        PageSettings p;
        p.setColumns(columns);
        p.setRows(rows);
        return p;
    }
    PrintResult print(RecordingOutput& out, const PageSettings& page, bool toPrinter = true) {
        PrintJob job(queue(), page, ui);
        return job.run(out, toPrinter);
    }
};

TEST_F(PrintJobTest, StartPositionFillsFirstSheetColumnByColumn) {
    addLabels(10);
    auto page = sheet(2, 4);
    // A 2 x 4 sheet has eight positions; starting at 3 leaves six on the first, so C7 opens sheet
    // 2.
    page.StartAt = 3;
    RecordingOutput out;
    const auto r = print(out, page);
    EXPECT_EQ(r.status, PrintStatus::Done);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(out.pagesStarted, (std::vector<int>{1, 2}));
    EXPECT_EQ(out.sent,
              (std::vector<std::string>{"1:3:C1", "1:4:C2", "1:5:C3", "1:6:C4", "1:7:C5", "1:8:C6",
                                        "2:1:C7", "2:2:C8", "2:3:C9", "2:4:C10"}));
    EXPECT_TRUE(out.finished);
}

TEST_F(PrintJobTest, PageRangeMarksOnlyItsRecordsAndYesRemovesOnlyThem) {
    addLabels(20);
    auto page = sheet(2, 4);
    // With eight labels per sheet, page 2 holds labels 9 to 16, and only those are sent and
    // marked.
    page.PageFrom = 2;
    page.PageTo = 2;
    RecordingOutput out;
    const auto r = print(out, page);
    EXPECT_EQ(r.labels, 8);
    EXPECT_EQ(r.marked, 8);
    EXPECT_EQ(out.sent.front(), "2:1:C9");
    EXPECT_EQ(out.sent.back(), "2:8:C16");
    EXPECT_EQ(queueCalls(),
              "C1 C2 C3 C4 C5 C6 C7 C8 C9* C10* C11* C12* C13* C14* C15* C16* C17 C18 C19 C20");

    ui.answers = {core::Answer::Yes};
    // Yes deletes only the marked records and sets the range and start position back to their open
    // defaults.
    EXPECT_TRUE(PrintJob::afterPrint(queue(), page, settings, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, PrintJob::kEmptyNowQuestion);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Confirmation);
    EXPECT_EQ(ui.shown[0].buttons, core::ButtonYes | core::ButtonNo | core::ButtonCancel);
    EXPECT_EQ(queueCalls(), "C1 C2 C3 C4 C5 C6 C7 C8 C17 C18 C19 C20");
    EXPECT_EQ(queue().labelsInQueue(), 12);
    EXPECT_EQ(page.PageFrom, 1);
    EXPECT_EQ(page.PageTo, 9999);
    EXPECT_EQ(page.StartAt, 1);
}

TEST_F(PrintJobTest, PreviewMarksNothingAndAsksNothing) {
    addLabels(5);
    RecordingOutput out;
    // false sends the run to preview: the labels go out but nothing is marked.
    const auto r = print(out, sheet(2, 4), false);
    EXPECT_EQ(r.labels, 5);
    EXPECT_EQ(r.marked, 0);
    EXPECT_EQ(queueCalls(), "C1 C2 C3 C4 C5");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PrintJobTest, ReverseWithFirstInFirstOutPrintsNewestFirst) {
    addLabels(3);
    auto page = sheet(1, 1);
    page.Reverse = true;
    RecordingOutput out;
    print(out, page);
    // Reverse turns the FIFO order round, one label per sheet.
    EXPECT_EQ(out.sent, (std::vector<std::string>{"1:1:C3", "2:1:C2", "3:1:C1"}));
}

TEST_F(PrintJobTest, AlphabeticalOrderIsTheQueueOrderPrinted) {
    addLabels(3);
    // Order 1 selects the alphabetical index INDEXB, whose reversed calls put C3 first.
    settings.printQueueOrder = 1;
    queue().restoreOrder();
    RecordingOutput out;
    print(out, sheet(3, 1));
    EXPECT_EQ(out.sent, (std::vector<std::string>{"1:1:C3", "1:2:C2", "1:3:C1"}));
}

TEST_F(PrintJobTest, AfterPrintAnswers) {
    struct Case {
        bool autoDelete;
        core::Answer answer;
        bool asked;
        std::string left;
    };
    // Each case prints C3 and C2 on sheet 1 (reverse order, page 1 only) and leaves C1 unprinted.
    // With automatic deletion the marked records go without a question; No and Cancel keep them
    // marked; Yes deletes them.
    const Case cases[] = {
        {true, core::Answer::No, false, "C1"},
        {false, core::Answer::No, true, "C1 C2* C3*"},
        {false, core::Answer::Cancel, true, "C1 C2* C3*"},
        {false, core::Answer::Yes, true, "C1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoDelete) + " " + std::to_string(int(c.answer)));
        queue().emptyQueue();
        addLabels(3);
        auto page = sheet(2, 1);
        page.PageTo = 1;
        page.Reverse = true;
        RecordingOutput out;
        print(out, page);
        settings.emptyQueueAfterPrint = c.autoDelete;
        ui.shown.clear();
        ui.answers = {c.answer};
        PrintJob::afterPrint(queue(), page, settings, ui);
        EXPECT_EQ(ui.shown.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(queueCalls(), c.left);
        // Reverse survives afterPrint, while the page range is reset.
        EXPECT_TRUE(page.Reverse);
        EXPECT_EQ(page.PageTo, 9999);
    }
}

TEST_F(PrintJobTest, FailureOrEscapeKeepsEveryRecordUnmarked) {
    struct Case {
        int failAtLabel;
        bool failAtFinish;
        std::deque<bool> escapes;  // the first is asked before the run starts
        PrintStatus status;
    };
    // The cases fail on the fourth label of four, fail in finish, or meet an escape after the
    // first sheet.
    const Case cases[] = {
        {3, false, {}, PrintStatus::Failed},
        {-1, true, {}, PrintStatus::Failed},
        {-1, false, {false, true}, PrintStatus::Cancelled},
    };
    addLabels(4);
    for (const auto& c : cases) {
        ui.shown.clear();
        ui.escapes = c.escapes;
        RecordingOutput out;
        out.failAtLabel = c.failAtLabel;
        out.failAtFinish = c.failAtFinish;
        const auto r = print(out, sheet(1, 2));
        EXPECT_EQ(r.status, c.status);
        // Every failure aborts the output and leaves the queue unmarked.
        EXPECT_TRUE(out.aborted);
        EXPECT_FALSE(out.finished);
        EXPECT_EQ(r.marked, 0);
        EXPECT_EQ(queueCalls(), "C1 C2 C3 C4");
        if (c.status == PrintStatus::Failed) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Error);
            EXPECT_NE(ui.shown[0].text.find("printer: "), std::string::npos);
        } else {
            EXPECT_TRUE(ui.shown.empty());  // the caller says it
            // The cancelled text names the last full sheet and the planned total.
            EXPECT_EQ(PrintJob::cancelledText(r),
                      "Printing cancelled after sheet 1 of 2; the queue is unchanged");
        }
    }
}

TEST_F(PrintJobTest, EscapeFromBeforeTheRunIsForgotten) {
    addLabels(4);
    // An escape found before the run is discarded, so the job prints both sheets and marks all
    // four labels.
    ui.escapes = {true};
    RecordingOutput out;
    const auto r = print(out, sheet(1, 2));
    EXPECT_EQ(r.status, PrintStatus::Done);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(r.marked, 4);
}

TEST_F(PrintJobTest, EmptyQueueSendsNoPage) {
    RecordingOutput out;
    // With nothing queued, the job still ends as Done and starts no page.
    const auto r = print(out, sheet(2, 4));
    EXPECT_EQ(r.status, PrintStatus::Done);
    EXPECT_EQ(r.pages, 0);
    EXPECT_TRUE(out.pagesStarted.empty());
}

TEST(QueueStatusTextTest, Wording) {
    // The layout path is shown by file name only; order 0 reads first in, first out, and 1
    // alphabetical.
    QueueStatusInput cards{1, 1, 1, 6, 2, "/home/op/layouts/cards.kqd", 0};
    // This input is worded as QSLs with no page count; the second input is worded as labels and
    // pages.
    EXPECT_EQ(QueueStatusText::make(cards),
              "There are 1 QSLs to print in the print queue.\r\n\r\n"
              "6 QSO line(s) and 2 footer line(s) on label layout: \"cards.kqd\"\r\n\r\n"
              "Print queue order: first in, first out");
    QueueStatusInput sheets{10, 8, 3, 4, 0, "sheet.kqd", 1};
    EXPECT_EQ(QueueStatusText::make(sheets),
              "There are 10 labels = 2 page(s) to print in the print queue.\r\n\r\n"
              "4 QSO line(s) and 0 footer line(s) on label layout: \"sheet.kqd\"\r\n\r\n"
              "Print queue order: alphabetical");
}

PageSettings optionsPage(int columns, int rows) {
    PageSettings p;
    p.setColumns(columns);
    p.setRows(rows);
    return p;
}

TEST(PrintOptionsModelTest, OpeningShowsPagesAndAllPages) {
    auto page = optionsPage(2, 4);
    page.StartAt = 5;
    // 13 labels starting at position 5 of eight: four fit on sheet 1 and the other nine need two
    // more, so 3 pages.
    PrintOptionsModel m(13, page);
    EXPECT_EQ(m.pages(), 3);
    EXPECT_EQ(m.pageMaximum(), 3);
    EXPECT_TRUE(m.allPages());
    EXPECT_EQ(m.lastPage(), 3);
    EXPECT_EQ(m.startAt(), 5);

    page.PageFrom = 2;
    PrintOptionsModel ranged(13, page);
    EXPECT_FALSE(ranged.allPages());
    EXPECT_EQ(ranged.firstPage(), 2);
}

TEST(PrintOptionsModelTest, EditingRules) {
    auto page = optionsPage(2, 4);
    PrintOptionsModel m(20, page);  // 3 pages
    m.setAllPages(false);
    m.setLastPage(1);
    // A first page past the last page pulls the last page up to it.
    m.setFirstPage(2);
    EXPECT_EQ(m.lastPage(), 2);
    m.apply(page);
    EXPECT_EQ(page.PageFrom, 2);
    EXPECT_EQ(page.PageTo, 2);

    PrintOptionsModel s(16, optionsPage(2, 4));  // 2 pages, all
    // Starting at 2 leaves seven labels on sheet 1, then 8, then 1: three pages, and the last page
    // follows while all pages is set.
    s.setStartAt(2);
    EXPECT_EQ(s.pages(), 3);
    EXPECT_EQ(s.lastPage(), 3);
    s.setAllPages(false);
    s.setLastPage(3);
    s.setStartAt(1);
    // Back at start 1 there are two pages again, and a last page of 3 is clamped to 2.
    EXPECT_EQ(s.lastPage(), 2);
    s.setStartAt(99);
    // The start position is clamped to the eight positions of the sheet.
    EXPECT_EQ(s.startAt(), 8);
}

TEST(PrintOptionsModelTest, OneLabelPerSheetFixesStartAtOne) {
    auto page = optionsPage(1, 1);
    page.StartAt = 4;
    PrintOptionsModel m(5, page);
    // With a single position the start field is disabled and stays at 1, whatever is asked.
    EXPECT_FALSE(m.startEnabled());
    EXPECT_EQ(m.startAt(), 1);
    m.setStartAt(3);
    EXPECT_EQ(m.startAt(), 1);
}

TEST(PrintOptionsModelTest, OkKeepsAllPagesOpenEndedAndCarriesReverse) {
    auto page = optionsPage(2, 4);
    PrintOptionsModel m(9, page);
    m.setReverse(true);
    m.setStartAt(3);
    m.apply(page);
    // All pages is written as the open range 1 to 9999.
    EXPECT_EQ(page.PageFrom, 1);
    EXPECT_EQ(page.PageTo, 9999);
    EXPECT_EQ(page.StartAt, 3);
    EXPECT_TRUE(page.Reverse);
}

}  // namespace
}  // namespace kq::labels
