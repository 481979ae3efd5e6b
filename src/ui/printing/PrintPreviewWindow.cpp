/*
 * Shows a QPrintPreviewWidget on the caller's printer, inside a dialog with a toolbar for
 * printing, zoom, paging and outlines. Each time the widget asks for a paint, paint_ renders onto
 * the printer the widget supplies. The first false return sets failed_ and closes the dialog, and
 * later paint requests are ignored. The Print action accepts the dialog and then emits
 * printRequested, so the owner decides what printing follows.
 */
#include "ui/printing/PrintPreviewWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kq::ui {

PrintPreviewWindow::PrintPreviewWindow(QPrinter& printer, std::function<bool(QPrinter&)> paint,
                                       QWidget* parent)
    : QDialog(parent), paint_(std::move(paint)) {
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar;
    preview_ = new QPrintPreviewWidget(&printer);
    layout->addWidget(bar);
    layout->addWidget(preview_);

    // accept comes before the signal, so the dialog is already finishing when the owner handles
    // printRequested.
    bar->addAction(QStringLiteral("&Print"), this, [this] {
        accept();
        emit printRequested();
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Whole page"), preview_, &QPrintPreviewWidget::fitInView);
    bar->addAction(QStringLiteral("Page width"), preview_, &QPrintPreviewWidget::fitToWidth);
    bar->addAction(QStringLiteral("Zoom in"), preview_, [this] { preview_->zoomIn(); });
    bar->addAction(QStringLiteral("Zoom out"), preview_, [this] { preview_->zoomOut(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("First page"), preview_, [this] { preview_->setCurrentPage(1); });
    bar->addAction(QStringLiteral("Previous page"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    bar->addAction(QStringLiteral("Next page"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    bar->addAction(QStringLiteral("Last page"), preview_,
                   [this] { preview_->setCurrentPage(preview_->pageCount()); });
    bar->addSeparator();
    outlines_ = new QCheckBox(QStringLiteral("Show label outlines"));
    bar->addWidget(outlines_);
    connect(outlines_, &QCheckBox::toggled, this, [this](bool on) {
        // updatePreview makes the widget request a new paint, and that paint reads the checkbox,
        // so the new outline state is drawn.
        preview_->updatePreview();
        emit labelOutlinesToggled(on);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("&Close"), this, &QDialog::reject);

    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (failed_) return;
        if (!paint_(*p)) {
            // A zero-delay timer closes the dialog after this paint handler has returned, not in
            // the middle of it.
            failed_ = true;
            // The error was shown; the preview goes away with the job.
            QTimer::singleShot(0, this, &QDialog::reject);
        }
    });
}

bool PrintPreviewWindow::showsLabelOutlines() const { return outlines_->isChecked(); }

void PrintPreviewWindow::setShowLabelOutlines(bool on) {
    // The blocker keeps this programmatic change from repainting and from emitting
    // labelOutlinesToggled, which would write the setting straight back.
    const QSignalBlocker quiet(outlines_);
    outlines_->setChecked(on);
}

}  // namespace kq::ui
