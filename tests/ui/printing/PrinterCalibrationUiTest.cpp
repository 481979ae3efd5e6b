// The printer's corrections in the windows: the calibration dialog, the
// print controller applying them per printer, the preview's label outlines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/DataModule.h"
#include "core/PrinterCalibration.h"
#include "core/ScriptedUserInterface.h"
#include "labels/KqdFile.h"
#include "labels/LayoutDocument.h"
#include "printqueue/PrintQueue.h"
#include "support/QtApp.h"
#include "support/QueueLabels.h"
#include "support/TempFolder.h"
#include "ui/printing/CalibrationDialog.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "ui/widgets/HelpButton.h"

namespace kq::ui {
namespace {

namespace fs = std::filesystem;

// Runs a shell command through popen and returns all it wrote to standard output, read in
// 4096-byte chunks until fread gives 0; if the pipe cannot be opened the result is empty, so a
// caller sees no words rather than an error.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// yMin of every word of the PDF, in reading order.
std::vector<double> wordTops(const std::string& pdf) {
    // With -bbox, pdftotext writes every word as a word element carrying its box, and "-" sends
    // that to standard output for run to capture; -raw keeps the words in content-stream order, so
    // two printouts of the same labels give lists that match index by index.
    const std::string html = run("pdftotext -raw -bbox '" + pdf + "' -");
    std::vector<double> out;
    // The group captures the yMin attribute, which must directly follow xMin; a value such as
    // "123.45" becomes 123.45 through stod.
    const std::regex re(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)")re");
    for (std::sregex_iterator i(html.begin(), html.end(), re), e; i != e; ++i)
        out.push_back(std::stod((*i)[1]));
    return out;
}

TEST(CalibrationDialogTest, FieldsShowTheCorrectionsAndThePreviewFollowsThem) {
    test::qtApp();
    labels::PageSettings page =
        labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd").Page;
    // The four values are, in order, offset across, offset down, scale across and scale down, as
    // the field checks below read them back.
    CalibrationDialog d(QStringLiteral("HP_LaserJet"), page, {0.5, 1.5, 100, 100.5});
    EXPECT_EQ(d.windowTitle(), "Printer Calibration");
    EXPECT_DOUBLE_EQ(d.offsetAcrossField()->value(), 0.5);
    EXPECT_DOUBLE_EQ(d.scaleDownField()->value(), 100.5);
    EXPECT_EQ(d.preview()->calibration(), (core::Calibration{0.5, 1.5, 100, 100.5}));

    // Grabbing the preview before and after the change shows that it is redrawn from the new
    // corrections, not only that its stored calibration changed.
    const QImage before = d.preview()->grab().toImage();
    d.offsetDownField()->setValue(-3);
    EXPECT_EQ(d.preview()->calibration(), (core::Calibration{0.5, -3, 100, 100.5}));
    EXPECT_NE(d.preview()->grab().toImage(), before);
    // The fields hold what the settings file accepts.
    d.scaleAcrossField()->setValue(150);
    d.offsetAcrossField()->setValue(-75);
    EXPECT_EQ(d.calibration(), (core::Calibration{-50, -3, 120, 100.5}));
    EXPECT_EQ(core::PrinterCalibration::check(d.calibration()), "");

    core::Calibration asked;
    QObject::connect(&d, &CalibrationDialog::printSheetRequested,
                     [&](const core::Calibration& c) { asked = c; });
    // Clicking the sheet button emits printSheetRequested with the dialog's current, already
    // clamped calibration.
    d.printSheetButton()->click();
    EXPECT_EQ(asked, d.calibration());

    QString topic;
    QObject::connect(&d, &CalibrationDialog::helpRequested, [&](const QString& t) { topic = t; });
    auto* help = d.findChild<HelpButton*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "&Help");
    help->click();
    EXPECT_EQ(topic, "calibration");
    // The topic the Help button asks for must name an existing page under data/help.
    EXPECT_TRUE(fs::exists(KQ_SOURCE_DIR "/data/help/" + topic.toStdString() + ".html"));
}

class PrinterCalibrationUiTest : public testing::Test {
  protected:
    // dm_ is built from dir_ and ui_, which are declared before it and so already exist. The
    // controller prints to a PDF, and askPdfFile always returns out.pdf in the temporary folder,
    // so no file dialog opens.
    PrinterCalibrationUiTest() : dm_(dir_.path(), ui_) {
        test::qtApp();
        dm_.printerAvailable = true;
        dm_.settings.printQueueFile = dir_.file("kq7pq.dbf");
        dm_.settings.tempFolder = dir_.str();
        queue_ = std::make_unique<printqueue::PrintQueue>(dm_.settings, ui_);
        EXPECT_TRUE(queue_->openPrintQueue());
        doc_.fileName = KQ_SOURCE_DIR "/data/layouts/sample.kqd";
        doc_.layout = labels::KqdFile::load(doc_.fileName);
        controller_ = std::make_unique<PrintController>(dm_, *queue_, doc_, ui_, nullptr);
        controller_->printer().setOutputFormat(QPrinter::PdfFormat);
        controller_->askPdfFile = [this](const QString&) { return QString::fromStdString(pdf()); };
    }
    // Releases the controller before the queue it was given, both while the temporary folder
    // holding the queue file still exists.
    ~PrinterCalibrationUiTest() override {
        controller_.reset();
        queue_.reset();
    }
    std::string pdf() const { return (dir_ / "out.pdf").string(); }
    // Prints the queue, keeping it; the words' tops in the PDF.
    std::vector<double> printKeeping() {
        // The single scripted No answers the question printLabels asks after printing; this keeps
        // the queue, so every call prints the same labels again.
        ui_.answers = {core::Answer::No};
        controller_->printLabels();
        return wordTops(pdf());
    }

    kq::test::TempFolder dir_;
    core::ScriptedUserInterface ui_;
    core::DataModule dm_;
    std::unique_ptr<printqueue::PrintQueue> queue_;
    labels::LayoutDocument doc_;
    std::unique_ptr<PrintController> controller_;
};

TEST_F(PrinterCalibrationUiTest, PrintsWithTheCorrectionsOfItsPrinterAndNeverChangesTheLayout) {
    kq::test::addQueueLabels(*queue_, 5);
    ASSERT_TRUE(doc_.save(dir_.file("before.kqd"), ui_));
    const auto plain = printKeeping();
    // More than ten words ensures the position comparison below is made over real text.
    ASSERT_GT(plain.size(), 10u);

    // The PDF printer's calibration is stored under "PDF file"; the corrections written for
    // Some_Printer must leave this printout untouched.
    EXPECT_EQ(controller_->calibrationPrinterName(), "PDF file");
    core::PrinterCalibration(dm_.ini()).write("PDF file", {0, 1.5, 100, 100});
    core::PrinterCalibration(dm_.ini()).write("Some_Printer", {0, -4, 100, 100});
    const auto moved = printKeeping();
    ASSERT_EQ(moved.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(moved[i] - plain[i], 1.5 * 72 / 25.4, 0.05);

    // The layout saved after a calibration and printouts is the same file.
    ASSERT_TRUE(doc_.save(dir_.file("after.kqd"), ui_));
    EXPECT_EQ(kq::test::readFile(dir_ / "after.kqd"), kq::test::readFile(dir_ / "before.kqd"));

    // The preview's outlines never reach paper, even when switched on.
    dm_.settings.previewLabelOutlines = true;
    printKeeping();
    // "Start at label" is searched for in the plain text of the PDF; it must not be there even
    // with the preview setting on.
    EXPECT_EQ(run("pdftotext '" + pdf() + "' -").find("Start at label"), std::string::npos);
}

TEST_F(PrinterCalibrationUiTest, DialogStoresTheCorrectionsOfThePrinterOnOkOnly) {
    core::PrinterCalibration(dm_.ini()).write("PDF file", {0, 1, 100, 100});
    // answer only schedules a zero-delay timer; it fires once calibratePrinter's modal dialog runs
    // its event loop. It finds the dialog as the active modal widget, checks that the stored
    // offset down of 1 was loaded, edits two fields, then accepts or rejects.
    const auto answer = [](bool ok, double offsetDown) {
        QTimer::singleShot(0, [=] {
            auto* d = qobject_cast<CalibrationDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_DOUBLE_EQ(d->offsetDownField()->value(), 1);
            d->offsetDownField()->setValue(offsetDown);
            d->scaleDownField()->setValue(100.25);
            ok ? d->accept() : d->reject();
        });
    };
    answer(false, 7);
    controller_->calibratePrinter();
    // stored returns the four values joined by semicolons; a rejected dialog leaves "0;1;100;100"
    // as written.
    EXPECT_EQ(core::PrinterCalibration(dm_.ini()).stored("PDF file"), "0;1;100;100");
    answer(true, -2.5);
    controller_->calibratePrinter();
    EXPECT_EQ(core::PrinterCalibration(dm_.ini()).stored("PDF file"), "0;-2.5;100;100.25");
    // Neither storing nor cancelling shows a message.
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(PrinterCalibrationUiTest, PreviewOutlinesAreShownOnRequestAndRemembered) {
    kq::test::addQueueLabels(*queue_, 5);
    doc_.layout.Page.StartAt = 4;
    QImage without, with;
    bool boxShown = true;
    // The timer runs inside printPreview's modal loop. It sizes and shows the window, and lets
    // pending events run so the grabs show what was painted.
    QTimer::singleShot(0, [&] {
        auto* w = controller_->previewWindow();
        ASSERT_NE(w, nullptr);
        w->resize(700, 900);
        w->show();
        QApplication::processEvents();
        boxShown = w->labelOutlinesBox()->isChecked();
        without = w->preview()->grab().toImage();
        w->labelOutlinesBox()->setChecked(true);
        QApplication::processEvents();
        with = w->preview()->grab().toImage();
        w->reject();
    });
    controller_->printPreview();
    // The box starts unchecked because previewLabelOutlines is off in fresh settings.
    EXPECT_FALSE(boxShown);
    EXPECT_NE(with, without);
    EXPECT_TRUE(dm_.settings.previewLabelOutlines);
    // Checking the box updates the setting and writes "1" to the ini file straight away, before
    // the window closes.
    EXPECT_EQ(dm_.ini().readString("Print", "PreviewOutlines", ""), "1");

    // The next preview opens with them.
    QTimer::singleShot(0, [&] {
        auto* w = controller_->previewWindow();
        ASSERT_NE(w, nullptr);
        boxShown = w->labelOutlinesBox()->isChecked();
        w->reject();
    });
    controller_->printPreview();
    EXPECT_TRUE(boxShown);
}

}  // namespace
}  // namespace kq::ui
