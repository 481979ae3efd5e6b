/*
 * Implements the user-interface interface as a wrapper around another one. Messages and
 * forgetEscape go to the wrapped interface unchanged, while the progress calls create and drive
 * one QProgressDialog of its own. dialog_ is a QPointer, so it reads as null once progressEnd has
 * deleted the dialog. The destructor ends the progress, so the dialog closes when the wrapper goes
 * out of scope.
 */
#include "ui/printing/PrintProgressWindow.h"

#include <QApplication>

namespace kq::ui {

PrintProgressWindow::PrintProgressWindow(core::UserInterface& inner, QWidget* parent)
    : inner_(inner), parent_(parent) {}

PrintProgressWindow::~PrintProgressWindow() { progressEnd(); }

core::Answer PrintProgressWindow::message(core::MessageKind kind, const std::string& text,
                                          std::uint32_t buttons) {
    return inner_.message(kind, text, buttons);
}

void PrintProgressWindow::processEvents() { QApplication::processEvents(); }

bool PrintProgressWindow::escapePressed() {
    // Either the progress dialog's Cancel or Escape reported by the wrapped interface stops the
    // run.
    return (dialog_ && dialog_->wasCanceled()) || inner_.escapePressed();
}

void PrintProgressWindow::progressBegin(const std::string& caption, std::int64_t maximum) {
    // Any earlier dialog is ended first, so a second progressBegin never leaves two windows open.
    progressEnd();
    dialog_ = new QProgressDialog(parent_);
    dialog_->setWindowTitle(QString::fromStdString(caption));
    dialog_->setLabelText(QStringLiteral("Printing page 1 of %1").arg(maximum));
    dialog_->setCancelButtonText(QStringLiteral("&Cancel"));
    dialog_->setRange(0, static_cast<int>(maximum));
    // A minimum duration of zero shows the dialog at once instead of after Qt's usual delay.
    dialog_->setMinimumDuration(0);
    // Application-modal, so other windows take no input while the run processes events.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setValue(0);
}

void PrintProgressWindow::progressStep(std::int64_t position) {
    if (!dialog_) return;
    dialog_->setValue(static_cast<int>(position));
    // position counts from zero, so step 2 of a 5-page run reads "Printing page 3 of 5".
    dialog_->setLabelText(
        QStringLiteral("Printing page %1 of %2").arg(position + 1).arg(dialog_->maximum()));
}

void PrintProgressWindow::progressEnd() {
    if (!dialog_) return;
    dialog_->close();
    // After the delete the QPointer reads null, so later steps and the destructor return early.
    delete dialog_;
}

}  // namespace kq::ui
