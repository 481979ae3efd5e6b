#pragma once
// "Export Print Queue to ADIF File": copies the records of the print
// queue's ADIF shadow file into an ADIF file of the user's choice (chosen
// with Browse or typed; appended without duplicates, or overwriting it),
// tells how many records went where, and then, when checked, empties the
// print queue. The chosen file is remembered in KQADIFExportPath.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "printqueue/AdifShadowFile.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kq::core {
class Settings;
class UserInterface;
}  // namespace kq::core

namespace kq::printqueue {
class PrintQueue;
}

namespace kq::ui {

class QueueAdifExportDialog : public QDialog {
    Q_OBJECT
  public:
    QueueAdifExportDialog(printqueue::PrintQueue& queue, core::Settings& settings,
                    core::UserInterface& ui, QWidget* parent = nullptr);

    // Replaces the file dialog of "&Browse..." (tests): gets the proposed
    // path, returns the chosen file or "" when cancelled.
    void setFileChooser(std::function<QString(const QString& proposed)> chooser) {
        chooseFile_ = std::move(chooser);
    }

    // The file dialog starts with this path (folder and name).
    const QString& proposedPath() const { return proposed_; }

    QLineEdit* fileEdit() const { return fileEdit_; }
    QPushButton* browseButton() const { return browse_; }
    QGroupBox* modeBox() const { return modeBox_; }
    QRadioButton* appendButton() const { return append_; }
    QRadioButton* overwriteButton() const { return overwrite_; }
    QCheckBox* emptyQueueBox() const { return emptyQueue_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* cancelButton() const { return cancel_; }

    void browse();
    // True when the export was written (the dialog is then accepted).
    bool exportFile();

  private:
    void showFile(const QString& path);
    // The field's path as the export takes it; empty when nothing is typed.
    QString typedPath() const;
    static std::string exportReport(const std::string& file,
                                    const printqueue::AdifShadowFile::ExportCounts& counts,
                                    bool append, bool emptied);

    printqueue::PrintQueue& queue_;
    core::Settings& settings_;
    core::UserInterface& ui_;
    std::function<QString(const QString&)> chooseFile_;
    QString proposed_;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* browse_ = nullptr;
    QGroupBox* modeBox_ = nullptr;
    QRadioButton* append_ = nullptr;
    QRadioButton* overwrite_ = nullptr;
    QCheckBox* emptyQueue_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kq::ui
