/*
 * Tests the print options dialog and the print controller against a real print queue and the
 * sample layout, with output going to PDF files in a temporary folder. The options tests derive
 * page counts from labels per sheet and the starting slot. The controller tests queue labels,
 * print or preview them, and check the PDF, the remembered file name, the "printed" marks in XTRA3
 * and the question about emptying the queue.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "labels/KqdFile.h"
#include "labels/LayoutDocument.h"
#include "printqueue/PrintQueue.h"
#include "support/QtApp.h"
#include "support/QueueLabels.h"
#include "support/TempFolder.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"

namespace kq::ui {
namespace {

namespace fs = std::filesystem;

// A sheet of columns × rows labels, with other page settings left at their defaults.
labels::PageSettings sheet(int columns, int rows) {
    labels::PageSettings p;
    p.setColumns(columns);
    p.setRows(rows);
    return p;
}

TEST(PrintOptionsDialogTest, OpeningShowsPagesAndStart) {
    test::qtApp();
    auto page = sheet(2, 4);
    page.StartAt = 5;
    PrintOptionsDialog d(13, page);
    // 2×4 gives 8 labels a sheet; starting at slot 5 leaves 4 on the first sheet, and the other 9
    // of 13 need two more: 3 pages. The start slot goes up to 8, one sheet.
    EXPECT_EQ(d.pagesText()->text(), "3 page(s) to print");
    EXPECT_TRUE(d.allPagesButton()->isChecked());
    EXPECT_FALSE(d.firstPageField()->isEnabled());
    EXPECT_EQ(d.lastPageField()->value(), 3);
    EXPECT_EQ(d.lastPageField()->maximum(), 3);
    EXPECT_EQ(d.startField()->value(), 5);
    EXPECT_EQ(d.startField()->maximum(), 8);

    // From slot 1: 8 on the first sheet, 5 on the second.
    d.startField()->setValue(1);  // 13 labels from 1: 2 pages
    EXPECT_EQ(d.pagesText()->text(), "2 page(s) to print");
    EXPECT_EQ(d.lastPageField()->value(), 2);

    PrintOptionsDialog cards(5, sheet(1, 1));
    // With one label a sheet there is no slot to choose, so the field is disabled at 1.
    EXPECT_FALSE(cards.startField()->isEnabled());
    EXPECT_EQ(cards.startField()->value(), 1);
}

TEST(PrintOptionsDialogTest, RangeEnteredBackwardsStoresFirstPageTwice) {
    test::qtApp();
    auto page = sheet(2, 4);
    PrintOptionsDialog d(20, page);
    d.rangeButton()->setChecked(true);
    EXPECT_TRUE(d.firstPageField()->isEnabled());
    d.lastPageField()->setValue(1);
    d.firstPageField()->setValue(2);
    d.reverseBox()->setChecked(true);
    // The last page was set below the first; apply is expected to store PageFrom in both bounds,
    // giving 2 to 2.
    d.apply(page);
    EXPECT_EQ(page.PageFrom, 2);
    EXPECT_EQ(page.PageTo, 2);
    EXPECT_TRUE(page.Reverse);
}

class PrintControllerTest : public testing::Test {
  protected:
    // dm_ is built from dir_ and ui_, declared before it; the printer is marked available and
    // queue file and temp folder go into the temporary folder.
    PrintControllerTest() : dm_(dir_.path(), ui_) {
        test::qtApp();
        dm_.printerAvailable = true;
        dm_.settings.printQueueFile = dir_.file("kq7pq.dbf");
        dm_.settings.tempFolder = dir_.str();
        queue_ = std::make_unique<printqueue::PrintQueue>(dm_.settings, ui_);
        EXPECT_TRUE(queue_->openPrintQueue());
        doc_.fileName = KQ_SOURCE_DIR "/data/layouts/sample.kqd";
        doc_.layout = labels::KqdFile::load(doc_.fileName);
        controller_ = std::make_unique<PrintController>(dm_, *queue_, doc_, ui_, nullptr);
        // askPdfFile stands in for the save dialog, recording each proposed name and always
        // answering out.pdf in the temporary folder.
        controller_->printer().setOutputFormat(QPrinter::PdfFormat);
        controller_->askPdfFile = [this](const QString& proposed) {
            proposals_.push_back(proposed);
            return QString::fromStdString((dir_ / "out.pdf").string());
        };
    }
    ~PrintControllerTest() override {
        // Releases the controller, which was given the queue, before the queue itself.
        controller_.reset();
        queue_.reset();
    }
    void addLabels(int n) { kq::test::addQueueLabels(*queue_, n); }
    int printedMarks() {
        int n = 0;
        auto& t = queue_->table();
        // Each row whose XTRA3 reads "printed" adds one, the bool converting to 0 or 1.
        for (t.first(); !t.eof(); t.next()) n += t.fieldText("XTRA3") == "printed";
        return n;
    }

    kq::test::TempFolder dir_;
    core::ScriptedUserInterface ui_;
    core::DataModule dm_;
    std::unique_ptr<printqueue::PrintQueue> queue_;
    labels::LayoutDocument doc_;
    std::unique_ptr<PrintController> controller_;
    std::vector<QString> proposals_;
};

TEST_F(PrintControllerTest, PrintToPdfAsksForTheFileRemembersItAndEmptiesOnYes) {
    addLabels(30);
    doc_.layout.Page.StartAt = 7;
    int changed = 0;
    QObject::connect(controller_.get(), &PrintController::queueChanged, [&] { ++changed; });
    // Yes to the single question empties the queue, signals queueChanged once and resets the start
    // slot from 7 to 1.
    ui_.answers = {core::Answer::Yes};
    controller_->printLabels();
    EXPECT_TRUE(fs::exists(dir_ / "out.pdf"));
    ASSERT_EQ(ui_.texts(), (std::vector<std::string>{"Empty label print queue now?"}));
    EXPECT_EQ(queue_->labelsInQueue(), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(doc_.layout.Page.StartAt, 1);

    // The second run proposes the file chosen the first time, also stored under
    // KQDesigner/LastPDF; answering No keeps both labels and marks them printed.
    addLabels(2);
    ui_.answers = {core::Answer::No};
    controller_->printLabels();
    ASSERT_EQ(proposals_.size(), 2u);
    EXPECT_EQ(proposals_[1].toStdString(), (dir_ / "out.pdf").string());
    EXPECT_EQ(dm_.ini().readString("KQDesigner", "LastPDF", ""), (dir_ / "out.pdf").string());
    EXPECT_EQ(printedMarks(), 2);
}

TEST_F(PrintControllerTest, CommandsNeedPrinterLayoutAndLabels) {
    controller_->printLabels();  // empty queue: nothing happens
    EXPECT_TRUE(proposals_.empty());
    addLabels(1);
    // One label and an available printer allow printing; without a printer queueStatus shows no
    // message either.
    EXPECT_TRUE(controller_->canPrint());
    dm_.printerAvailable = false;
    EXPECT_FALSE(controller_->canPrint());
    controller_->queueStatus();
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(PrintControllerTest, QueueStatusMessage) {
    addLabels(10);
    dm_.settings.qsoLinesPerLabel = 4;
    dm_.settings.footerLinesPerLabel = 1;
    controller_->queueStatus();
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].kind, core::MessageKind::Information);
    EXPECT_EQ(ui_.shown[0].text,
              "There are 10 labels = 1 page(s) to print in the print queue.\r\n\r\n"
              "4 QSO line(s) and 1 footer line(s) on label layout: \"sample.kqd\"\r\n\r\n"
              "Print queue order: first in, first out");
}

TEST_F(PrintControllerTest, PreviewShowsTheSheetsMarksNothingAndAsksNothing) {
    addLabels(30);
    int pages = -1;
    // printPreview returns only when its window closes, so page count and screenshot are taken by
    // a queued call inside it before rejecting.
    QTimer::singleShot(0, [&] {
        auto* w = controller_->previewWindow();
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
        pages = w->preview()->pageCount();
        w->grab().save(QString(KQ_BINARY_DIR) + "/print-preview.png");
        w->reject();
    });
    controller_->printPreview();
    // 30 labels give two preview pages with the sample layout; previewing marks nothing, asks
    // nothing and leaves the queue full.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(printedMarks(), 0);
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_EQ(queue_->labelsInQueue(), 30);
}

TEST_F(PrintControllerTest, PrintButtonOfThePreviewPrintsForReal) {
    addLabels(3);
    QTimer::singleShot(0, [&] {
        auto* w = controller_->previewWindow();
        ASSERT_NE(w, nullptr);
        // Triggers the preview's print action by caption: it prints to the PDF and closes the
        // window, then the emptying question comes, and No keeps the three labels, now marked.
        for (auto* a : w->findChildren<QAction*>())
            if (a->text() == "&Print") a->trigger();
    });
    ui_.answers = {core::Answer::No};
    controller_->printPreview();
    EXPECT_EQ(controller_->previewWindow(), nullptr);
    EXPECT_TRUE(fs::exists(dir_ / "out.pdf"));
    EXPECT_EQ(printedMarks(), 3);
    EXPECT_EQ(ui_.texts(), (std::vector<std::string>{"Empty label print queue now?"}));
}

}  // namespace
}  // namespace kq::ui
