/*
 * Carries out the print commands of the window: checks that a layout and labels exist, asks about
 * the unprintable border or the PDF file, runs QueuePrinter under a progress window while the
 * print flags in dm_ are set, and after a completed run applies AfterPrint and signals the
 * changes. The preview uses its own printer, allows only one open preview through preview_, and
 * may start printLabels once its window has closed.
 */
#include "ui/PrintController.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QWidget>

#include "core/TKQDM.h"
#include "labels/LayoutDocument.h"
#include "labels/PrintJob.h"
#include "labels/QueueStatusText.h"
#include "printqueue/PrintQueue.h"
#include "render/PrinterOutput.h"
#include "render/QueuePrinter.h"
#include "render/UnprintableBorder.h"
#include "ui/PrintOptionsDialog.h"
#include "ui/PrintPreviewWindow.h"
#include "ui/PrintProgressWindow.h"

namespace kq::ui {

PrintController::PrintController(core::TKQDM& dm, printqueue::PrintQueue& queue,
                                 labels::LayoutDocument& doc, core::UserInterface& ui,
                                 QWidget* parentWindow)
    : QObject(parentWindow), dm_(dm), queue_(queue), doc_(doc), ui_(ui), parent_(parentWindow) {
    // askPdfFile can be replaced; by default it opens a save dialog over the parent window and
    // returns an empty string on cancel.
    askPdfFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(parent_, QStringLiteral("Print to PDF file"), proposed,
                                            QStringLiteral("PDF files (*.pdf)"));
    };
}

PrintController::~PrintController() = default;

bool PrintController::hasLayout() const { return dm_.PrinterAvailable && !doc_.fileName.empty(); }

bool PrintController::canPrint() const { return hasLayout() && queue_.LabelsInQueue() > 0; }

// Non-PDF output needs no file; the proposed name is the printer's current file, else the last one
// saved in the ini.
bool PrintController::choosePdfFile() {
    if (printer_.outputFormat() != QPrinter::PdfFormat) return true;
    QString last = printer_.outputFileName();
    if (last.isEmpty())
        last = QString::fromStdString(dm_.ini().readString(kIniSection, kLastPdfKey, ""));
    const QString file = askPdfFile(last);
    // Cancelling the dialog cancels the whole print.
    if (file.isEmpty()) return false;
    printer_.setOutputFileName(file);
    dm_.ini().writeString(kIniSection, kLastPdfKey, file.toStdString());
    return true;
}

// PDF output has no unprintable border and is never asked about.
bool PrintController::borderAccepted() {
    if (printer_.outputFormat() == QPrinter::PdfFormat) return true;
    // The layout's paper and orientation must be set before reading minimumMargins, which are then
    // taken in millimetres as warning expects.
    render::PrinterOutput::preparePrinter(printer_, doc_.layout.Page);
    QPageLayout layout = printer_.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const auto text = render::UnprintableBorder::warning(layout.minimumMargins(), doc_.layout.Page);
    // An empty warning passes without asking; otherwise only Yes continues.
    return text.empty() || ui_.confirm(text) == core::Answer::Yes;
}

void PrintController::printLabels() {
    if (!canPrint()) return;
    // For a PDF only the file is asked for, for a printer only the border, since each check passes
    // the other output at once.
    if (!borderAccepted() || !choosePdfFile()) return;
    labels::PrintResult result;
    {
        PrintProgressWindow progress(ui_, parent_);
        dm_.PrintRun = dm_.Printing = true;
        result = render::QueuePrinter::print(printer_, queue_, doc_.layout, progress, true);
        dm_.PrintRun = dm_.Printing = false;
    }
    // Any status other than Done counts as aborted and skips AfterPrint and the signals.
    dm_.PrintAborted = result.status != labels::PrintStatus::Done;
    if (result.status != labels::PrintStatus::Done) return;
    labels::PrintJob::AfterPrint(queue_, doc_.layout.Page, dm_.settings, ui_);
    dm_.LabelsInQueue = queue_.LabelsInQueue();
    emit printOptionsChanged();
    emit queueChanged();
}

void PrintController::printPreview() {
    // preview_ is set while a preview window is open, so a second request then does nothing.
    if (!canPrint() || preview_) return;
    QPrinter previewPrinter(QPrinter::HighResolution);
    render::PrinterOutput::preparePrinter(previewPrinter, doc_.layout.Page);
    PrintPreviewWindow window(
        previewPrinter,
        [this](QPrinter& p) {
            // false renders without marking the queue; the window gets only whether the run
            // completed.
            const auto r = render::QueuePrinter::print(p, queue_, doc_.layout, ui_, false);
            return r.status == labels::PrintStatus::Done;
        },
        parent_);
    preview_ = &window;
    bool printAfter = false;
    connect(&window, &PrintPreviewWindow::printRequested, this,
            [&printAfter] { printAfter = true; });
    window.exec();
    preview_ = nullptr;
    // The print starts only after the preview has closed and preview_ is cleared, and printLabels
    // repeats its own checks.
    if (printAfter) printLabels();
}

void PrintController::printerSetup() {
    if (!hasLayout()) return;
    // The dialog edits printer_ directly; its result is not used.
    QPrintDialog dialog(&printer_, parent_);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.exec();
}

void PrintController::queueStatus() {
    if (!hasLayout()) return;
    labels::QueueStatusInput in;
    in.labels = queue_.LabelsInQueue();
    in.perSheet = doc_.layout.Page.labelsPerSheet();
    in.startAt = doc_.layout.Page.StartAt;
    in.qsoLines = dm_.settings.PriRows;
    in.footerLines = dm_.settings.PriBoLN;
    in.layoutFile = doc_.fileName;
    in.indexOnKQPQ = dm_.settings.IndexOnKQPQ;
    ui_.information(labels::QueueStatusText::make(in));
}

void PrintController::printOptions() {
    PrintOptionsDialog dialog(queue_.LabelsInQueue(), doc_.layout.Page, parent_);
    connect(&dialog, &PrintOptionsDialog::helpRequested, this,
            [this] { emit helpRequested(QStringLiteral("print_options")); });
    // Settings reach the page only on OK; keptReverse then follows the page's Reverse.
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.apply(doc_.layout.Page);
    doc_.keptReverse = doc_.layout.Page.Reverse;
    emit printOptionsChanged();
}

}  // namespace kq::ui
