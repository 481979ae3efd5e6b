/*
 * Runs the print commands of the main window against the data module, the print queue, the layout
 * document and the user interface. One QPrinter member is shared by all commands except preview:
 * printer setup configures it, printLabels and the calibration sheet print through it, and
 * calibrationPrinterName reads its format and name to choose which stored corrections apply.
 * Preview renders onto a temporary printer of its own. A print goes through canPrint, then the
 * border warning, then the PDF file choice, then the queue run inside a progress window, and
 * finally afterPrint and the refresh signals. The data module's printRun, printing, printAborted
 * and labelsInQueue fields are written here.
 */
#include "ui/printing/PrintController.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QWidget>

#include "core/DataModule.h"
#include "labels/LayoutDocument.h"
#include "labels/PrintJob.h"
#include "labels/QueueStatusText.h"
#include "printqueue/PrintQueue.h"
#include "render/CalibrationSheet.h"
#include "render/PrinterOutput.h"
#include "render/QueuePrinter.h"
#include "render/UnprintableBorder.h"
#include "ui/printing/CalibrationDialog.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "ui/printing/PrintProgressWindow.h"

namespace kq::ui {

PrintController::PrintController(core::DataModule& dm, printqueue::PrintQueue& queue,
                                 labels::LayoutDocument& doc, core::UserInterface& ui,
                                 QWidget* parentWindow)
    : QObject(parentWindow), dm_(dm), queue_(queue), doc_(doc), ui_(ui), parent_(parentWindow) {
    // The default asks with a save dialog over the parent window. An empty answer means the user
    // cancelled, and choosePdfFile then returns false.
    askPdfFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(parent_, QStringLiteral("Print to PDF file"), proposed,
                                            QStringLiteral("PDF files (*.pdf)"));
    };
}

PrintController::~PrintController() = default;

// An empty layout file name counts as no layout, even when a printer is available.
bool PrintController::hasLayout() const { return dm_.printerAvailable && !doc_.fileName.empty(); }

// An empty queue disables print and preview, but not printer setup or queue status.
bool PrintController::canPrint() const { return hasLayout() && queue_.labelsInQueue() > 0; }

bool PrintController::choosePdfFile() {
    // Only PDF output needs a file name; every other output format passes straight through.
    if (printer_.outputFormat() != QPrinter::PdfFormat) return true;
    // The printer's current output file is proposed first. Only when that is empty does the name
    // stored under kLastPdfKey take over, so the first PDF print of a run proposes the file used
    // last time.
    QString last = printer_.outputFileName();
    if (last.isEmpty())
        last = QString::fromStdString(dm_.ini().readString(kIniSection, kLastPdfKey, ""));
    const QString file = askPdfFile(last);
    // Cancelling the file dialog stops printLabels before anything is sent to the printer.
    if (file.isEmpty()) return false;
    printer_.setOutputFileName(file);
    dm_.ini().writeString(kIniSection, kLastPdfKey, file.toStdString());
    return true;
}

bool PrintController::borderAccepted() {
    // PDF output has no hardware margins, so the unprintable-border check is skipped.
    if (printer_.outputFormat() == QPrinter::PdfFormat) return true;
    // The printer is set up for the layout's page before its page layout is read, so the minimum
    // margins belong to that page setup.
    render::PrinterOutput::preparePrinter(printer_, doc_.layout.Page);
    QPageLayout layout = printer_.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const auto text = render::UnprintableBorder::warning(layout.minimumMargins(), doc_.layout.Page,
                                                         calibration());
    // An empty warning means nothing falls into the border. Otherwise the run continues only when
    // the user answers Yes.
    return text.empty() || ui_.confirm(text) == core::Answer::Yes;
}

void PrintController::printLabels() {
    if (!canPrint()) return;
    // The border check comes before the file dialog, so declining the warning never asks for a PDF
    // file.
    if (!borderAccepted() || !choosePdfFile()) return;
    labels::PrintResult result;
    {
        PrintProgressWindow progress(ui_, parent_);
        dm_.printRun = dm_.printing = true;
        // The run gets the progress window as its user interface, so the dialog's Cancel acts as
        // Escape. Outlines are off because this is real output.
        result = render::QueuePrinter::print(printer_, queue_, doc_.layout, progress, true,
                                             {calibration(), false});
        dm_.printRun = dm_.printing = false;
    }
    // Both a cancelled run and a failed run count as aborted.
    dm_.printAborted = result.status != labels::PrintStatus::Done;
    // A failure was shown by the run itself.
    if (result.status == labels::PrintStatus::Cancelled)
        ui_.information(labels::PrintJob::cancelledText(result));
    // Only a completed run reaches afterPrint and the refresh signals below.
    if (result.status != labels::PrintStatus::Done) return;
    labels::PrintJob::afterPrint(queue_, doc_.layout.Page, dm_.settings, ui_);
    // The cached count is read after afterPrint, which may have changed the queue.
    dm_.labelsInQueue = queue_.labelsInQueue();
    emit printOptionsChanged();
    emit queueChanged();
}

void PrintController::printPreview() {
    // preview_ is non-null while a preview is open, so a second request returns here instead of
    // opening another window.
    if (!canPrint() || preview_) return;
    // A separate high-resolution printer keeps the preview from changing printer_'s settings or
    // output file.
    QPrinter previewPrinter(QPrinter::HighResolution);
    render::PrinterOutput::preparePrinter(previewPrinter, doc_.layout.Page);
    // shown stays null until the window exists, so a paint requested during construction draws
    // without outlines.
    PrintPreviewWindow* shown = nullptr;
    PrintPreviewWindow window(
        previewPrinter,
        [this, &shown](QPrinter& p) {
            const bool outlines = shown && shown->showsLabelOutlines();
            // The preview paints with ui_ directly, without a progress window, and draws outlines
            // when the checkbox is ticked.
            const auto r = render::QueuePrinter::print(p, queue_, doc_.layout, ui_, false,
                                                       {calibration(), outlines});
            // Returning false makes the window mark itself failed and close.
            return r.status == labels::PrintStatus::Done;
        },
        parent_);
    shown = &window;
    window.setShowLabelOutlines(dm_.settings.previewLabelOutlines);
    // The toggle is stored in the settings at once, so the next preview starts with the same
    // choice.
    connect(&window, &PrintPreviewWindow::labelOutlinesToggled, this, [this](bool on) {
        dm_.settings.previewLabelOutlines = on;
        try {
            dm_.settings.write(dm_.ini(), &core::Settings::previewLabelOutlines);
        } catch (const std::exception&) {
            // Only a remembered view option: the preview goes on without it.
        }
    });
    // Set before exec and cleared after it, so previewWindow() reports the window only while it is
    // open.
    preview_ = &window;
    bool printAfter = false;
    // The Print button only sets a flag. printLabels therefore runs after exec has returned and
    // the preview window has been closed and cleared.
    connect(&window, &PrintPreviewWindow::printRequested, this,
            [&printAfter] { printAfter = true; });
    window.exec();
    preview_ = nullptr;
    if (printAfter) printLabels();
}

void PrintController::printerSetup() {
    if (!hasLayout()) return;
    QPrintDialog dialog(&printer_, parent_);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // PrintToFile lets the user switch printer_ to file output. choosePdfFile and
    // calibrationPrinterName detect this through the PdfFormat output format.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The result is not checked; an accepted dialog has already written its choices into printer_.
    dialog.exec();
}

void PrintController::queueStatus() {
    if (!hasLayout()) return;
    labels::QueueStatusInput in;
    in.labels = queue_.labelsInQueue();
    in.perSheet = doc_.layout.Page.labelsPerSheet();
    in.startAt = doc_.layout.Page.StartAt;
    in.qsoLines = dm_.settings.qsoLinesPerLabel;
    in.footerLines = dm_.settings.footerLinesPerLabel;
    in.layoutFile = doc_.fileName;
    // printQueueOrder is passed as indexOnKQPQ unchanged, whether it is 0 or 1.
    in.indexOnKQPQ = dm_.settings.printQueueOrder;
    ui_.information(labels::QueueStatusText::make(in));
}

void PrintController::printOptions() {
    // The dialog edits its own model built from copies of these values. The page changes only at
    // apply, below.
    PrintOptionsDialog dialog(queue_.labelsInQueue(), doc_.layout.Page, parent_);
    connect(&dialog, &PrintOptionsDialog::helpRequested, this, &PrintController::helpRequested);
    connect(&dialog, &PrintOptionsDialog::calibrationSheetRequested, this,
            &PrintController::printCalibrationSheet);
    connect(&dialog, &PrintOptionsDialog::calibrationRequested, this,
            &PrintController::calibratePrinter);
    // Cancel leaves the layout's page settings untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.apply(doc_.layout.Page);
    // keptReverse follows the Reverse option that apply just wrote.
    doc_.keptReverse = doc_.layout.Page.Reverse;
    emit printOptionsChanged();
}

std::string PrintController::calibrationPrinterName() const {
    // PDF output keeps its corrections under its own name, so switching between PDF and a real
    // printer never mixes their values.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        return std::string(core::PrinterCalibration::kPdfPrinter);
    return printer_.printerName().toStdString();
}

core::Calibration PrintController::calibration() const {
    // Corrections are read fresh on each call, so values saved by calibratePrinter apply to the
    // next print.
    return core::PrinterCalibration(dm_.ini()).read(calibrationPrinterName());
}

void PrintController::printCalibrationSheet() { printCalibrationSheetWith(calibration()); }

// The calibration dialog calls this with its unsaved values, so a test sheet can be printed before
// OK.
void PrintController::printCalibrationSheetWith(const core::Calibration& c) {
    // PDF output needs a file name first; cancelling the file dialog prints nothing.
    if (!dm_.printerAvailable || !choosePdfFile()) return;
    try {
        render::CalibrationSheet::print(printer_, doc_.layout.Page, c, calibrationPrinterName());
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
}

void PrintController::calibratePrinter() {
    if (!dm_.printerAvailable) return;
    // The name is taken once, so the corrections are saved under the same printer name the dialog
    // showed.
    const std::string name = calibrationPrinterName();
    CalibrationDialog dialog(QString::fromStdString(name), doc_.layout.Page, calibration(),
                             parent_);
    connect(&dialog, &CalibrationDialog::helpRequested, this, &PrintController::helpRequested);
    connect(&dialog, &CalibrationDialog::printSheetRequested, this,
            &PrintController::printCalibrationSheetWith);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        // Corrections are written only on OK; Cancel discards whatever the dialog changed.
        core::PrinterCalibration(dm_.ini()).write(name, dialog.calibration());
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
}

}  // namespace kq::ui
