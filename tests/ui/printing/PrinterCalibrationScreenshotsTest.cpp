// Pictures of the printer calibration for a look by eye: the dialog, the
// calibration sheet as a PDF and the print preview with label outlines.
// Disabled in normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='PrinterCalibrationScreenshots.*'
// and turn the PDF into a picture with pdftoppm -png -r 60.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "labels/KqdFile.h"
#include "labels/LayoutDocument.h"
#include "printqueue/PrintQueue.h"
#include "render/CalibrationSheet.h"
#include "support/QtApp.h"
#include "support/QueueLabels.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/printing/CalibrationDialog.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/PrintPreviewWindow.h"

namespace {

using namespace kq;

TEST(PrinterCalibrationScreenshots, DISABLED_Grab) {
    test::qtApp();
    const QString dir = test::screenshotFolder("calibration");
    const auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");

    ui::CalibrationDialog dialog(QStringLiteral("HP_LaserJet_P2015"), layout.Page,
                                 {1.5, 3, 100, 102});
    dialog.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(dir + "/calibration-dialog.png"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "/calibration-sheet.pdf");
    render::CalibrationSheet::print(printer, layout.Page, {0, 0, 100, 100}, "PDF file");

    test::TempFolder home;
    core::ScriptedUserInterface ui;
    core::DataModule dm(home.path(), ui);
    dm.printerAvailable = true;
    dm.settings.printQueueFile = home.file("kq7pq.dbf");
    dm.settings.tempFolder = home.str();
    dm.settings.previewLabelOutlines = true;
    printqueue::PrintQueue queue(dm.settings, ui);
    ASSERT_TRUE(queue.openPrintQueue());
    test::addQueueLabels(queue, 30);
    labels::LayoutDocument doc;
    doc.fileName = KQ_SOURCE_DIR "/data/layouts/sample.kqd";
    doc.layout = layout;
    doc.layout.Page.StartAt = 5;
    ui::PrintController controller(dm, queue, doc, ui, nullptr);
    QTimer::singleShot(0, [&] {
        auto* w = controller.previewWindow();
        ASSERT_NE(w, nullptr);
        w->resize(900, 1100);
        w->show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        w->preview()->fitInView();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + "/preview-outlines.png"));
        w->reject();
    });
    controller.printPreview();
}

}  // namespace
