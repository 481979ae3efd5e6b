/*
 * Runs the dialog that exports the print queue's ADIF shadow file into an ADIF file the user
 * picks. The target path comes from Browse (through the replaceable chooseFile_) or from typing.
 * showFile and typedPath both end the path in ".adi", and proposed_ keeps the folder and name the
 * next Browse starts from. The append/overwrite group is shown only while the target file exists.
 * exportFile checks the path, calls exportAdifShadowFile, remembers the file in the settings,
 * optionally empties the queue, reports the counts and accepts the dialog.
 */
#include "ui/printing/QueueAdifExportDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <filesystem>

#include "core/Settings.h"
#include "core/UserInterface.h"
#include "printqueue/PrintQueue.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Both sides are resolved with weakly_canonical, so a relative path or ".." parts do not hide that
// they name the same file; neither file needs to exist. The QString side is converted to CP-1252
// first, as the stored paths are.
bool samePath(const QString& a, const std::string& b) {
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(toCp1252(a), ec);
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return ca == cb;
}

}  // namespace

QueueAdifExportDialog::QueueAdifExportDialog(printqueue::PrintQueue& queue, core::Settings& settings,
                                 core::UserInterface& ui, QWidget* parent)
    : QDialog(parent), queue_(queue), settings_(settings), ui_(ui) {
    setObjectName(QStringLiteral("KQSaveADIFForm"));
    setWindowTitle(QStringLiteral("Export Print Queue to ADIF File"));
    auto* fileLabel = new QLabel(QStringLiteral("&ADIF file:"), this);
    // The file is chosen with Browse or typed (checked on Export).
    fileEdit_ = new QLineEdit(this);
    fileLabel->setBuddy(fileEdit_);
    browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
    modeBox_ = new QGroupBox(this);
    append_ = new QRadioButton(QStringLiteral("Append new data to ADIF file"), modeBox_);
    overwrite_ = new QRadioButton(QStringLiteral("Overwrite ADIF file"), modeBox_);
    // Append is the default, so an existing file is not overwritten unless the user asks for it.
    append_->setChecked(true);
    auto* modeLayout = new QHBoxLayout(modeBox_);
    modeLayout->addWidget(append_);
    modeLayout->addWidget(overwrite_);
    // The append/overwrite choice is hidden until the chosen path names an existing file.
    modeBox_->setVisible(false);
    emptyQueue_ = new QCheckBox(QStringLiteral("Empty Print Queue after Export"), this);
    emptyQueue_->setChecked(true);
    export_ = new QPushButton(QStringLiteral("&Export"), this);
    export_->setDefault(true);
    // Export stays disabled until a path has been chosen or typed.
    export_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(fileLabel, 0, 0);
    grid->addWidget(fileEdit_, 0, 1);
    grid->addWidget(browse_, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(export_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(modeBox_);
    layout->addWidget(emptyQueue_);
    layout->addLayout(buttons);

    connect(browse_, &QPushButton::clicked, this, &QueueAdifExportDialog::browse);
    connect(fileEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        export_->setEnabled(!text.trimmed().isEmpty());
        const QString path = typedPath();
        modeBox_->setVisible(!path.isEmpty() && QFileInfo::exists(path));
    });
    connect(export_, &QPushButton::clicked, this, &QueueAdifExportDialog::exportFile);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Default chooser: a save dialog opened in the proposed file's folder with its name
    // preselected and ".adi" added when no suffix is typed; returns "" when it is cancelled.
    chooseFile_ = [this](const QString& proposed) {
        QFileDialog dialog(this, QString(), QFileInfo(proposed).absolutePath(),
                           QStringLiteral("ADIF Files (*.adi)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("adi"));
        dialog.selectFile(QFileInfo(proposed).fileName());
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };

    // With no remembered file, only the starting point of Browse is set: "*.adi" in the documents
    // folder. The field stays empty and Export stays disabled.
    if (settings_.queueAdifExportFile.empty()) {
        proposed_ = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .filePath(QStringLiteral("*.adi"));
    } else {
        showFile(fromCp1252(settings_.queueAdifExportFile));
    }
}

// Also moves proposed_, so the next Browse and any bare typed name start from this file's folder.
void QueueAdifExportDialog::showFile(const QString& path) {
    proposed_ = path;
    fileEdit_->setText(path);
    export_->setEnabled(true);
    modeBox_->setVisible(QFileInfo::exists(path));
}

void QueueAdifExportDialog::browse() {
    const QString chosen = chooseFile_(proposed_);
    // A cancelled choice disables Export, even when the field still holds text.
    if (chosen.isEmpty()) {
        export_->setEnabled(false);
        return;
    }
    // The shadow file cannot be its own export.
    if (samePath(chosen, queue_.shadowFile().path())) return;
    QFileInfo info(chosen);
    // The extension is replaced and inner dots are kept: "C:/x/a.b.txt" becomes "C:/x/a.b.adi".
    // The path is stored in the settings at once, before any export.
    const QString path = info.dir().filePath(info.completeBaseName() + QStringLiteral(".adi"));
    settings_.queueAdifExportFile = toCp1252(path);
    showFile(path);
    export_->setFocus();
}

QString QueueAdifExportDialog::typedPath() const {
    const QString typed = fileEdit_->text().trimmed();
    if (typed.isEmpty()) return {};
    // A bare name goes beside the proposed file; the extension becomes
    // ".adi" as for a file chosen with Browse.
    const QFileInfo info(
        QFileInfo(typed).isAbsolute() ? typed : QFileInfo(proposed_).absoluteDir().filePath(typed));
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".adi"));
}

bool QueueAdifExportDialog::exportFile() {
    const QString path = typedPath();
    if (path.isEmpty()) return false;
    const std::string file = toCp1252(path);
    // The folder is checked before the shadow-file clash, so a path that fails both checks reports
    // the missing folder.
    if (!QFileInfo(path).absoluteDir().exists()) {
        ui_.error(file + ": the folder does not exist.");
        fileEdit_->setFocus();
        return false;
    }
    if (samePath(path, queue_.shadowFile().path())) {
        ui_.error(file + ": this is the print queue's own ADIF file; choose another file.");
        fileEdit_->setFocus();
        return false;
    }
    const bool append = append_->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printqueue::AdifShadowFile::ExportCounts counts;
    try {
        counts = queue_.shadowFile().exportAdifShadowFile(file, append);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        // The queue is kept when its records did not reach the file.
        ui_.error(e.what());
        return false;
    }
    // The file is remembered only after exportAdifShadowFile returned without throwing.
    settings_.queueAdifExportFile = file;
    const bool emptied = emptyQueue_->isChecked();
    // The queue is emptied only after a successful export; the wait cursor stays on until this is
    // done.
    if (emptied) queue_.emptyQueue();
    QApplication::restoreOverrideCursor();
    ui_.information(exportReport(file, counts, append, emptied));
    accept();
    return true;
}

// Builds the message shown after an export. records(1) gives "1 record" and records(2) gives "2
// records". The "already in the file" part appears only when appending. When nothing was written,
// the counts are left out.
std::string QueueAdifExportDialog::exportReport(const std::string& file,
                                                const printqueue::AdifShadowFile::ExportCounts& c,
                                                bool append, bool emptied) {
    auto records = [](int n) { return std::to_string(n) + (n == 1 ? " record" : " records"); };
    std::string text;
    if (!c.written) {
        text = "The print queue holds no ADIF records: " + file + " was not written.";
    } else {
        text = "ADIF export to " + file + ": " + records(c.added) + " of the print queue " +
               (append ? "added, " + std::to_string(c.alreadyThere) + " already in the file"
                       : std::string("written")) +
               "; the file now holds " + records(c.total()) + ".";
    }
    // "\r\n" starts a new line in the message box text.
    if (emptied) text += "\r\nThe print queue was emptied.";
    return text;
}

}  // namespace kq::ui
