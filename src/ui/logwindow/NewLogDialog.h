#pragma once
// The "New Log" dialog: an ADIF file (chosen with Browse or typed), the name
// of the new log and the own call; "&Start Conversion" checks the file and
// runs one conversion through the engine (ADIF in, own log out), then tells
// what became of the file's QSOs. NewLogFromAdif gives the new log's path only when a log was
// written and the dialog was left with "Cl&ose".
// A log name that already exists is replaced only after the user answered
// Yes to "Log exists! Overwrite?" for exactly that name.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "convert/ConversionEngine.h"
#include "convert/NewLogConversion.h"
#include "core/UserInterface.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kq::ui {

class NewLogDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHeight = 153;
    static constexpr int kHeightConverting = 188;
    static constexpr const char* kNoAdifFile =
        "No ADIF file chosen: type its path into \"ADIF file:\" or use \"Browse...\".";

    NewLogDialog(convert::ConversionEngine& engine, core::UserInterface& ui,
                  const QString& presetAdif = {}, QWidget* parent = nullptr);

    // Shows the dialog modally; the path of the new log, or empty.
    static std::string newLogFromAdif(convert::ConversionEngine& engine, core::UserInterface& ui,
                                      const std::string& presetAdif, QWidget* parent = nullptr);

    // Replaces the file dialog of "&Browse..." (tests); returns the chosen file or "".
    void setFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }

    const std::string& result() const { return result_; }
    const QString& adifFile() const { return adifFile_; }

    QLineEdit* adifEdit() const { return adifEdit_; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    QLineEdit* callEdit() const { return callEdit_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* closeButton() const { return close_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* progressLabel() const { return progressLabel_; }

    // The steps of the dialog, also for tests.
    void browse();
    void nameEditingFinished();
    void startConversion();

  signals:
    // "&Help" or F1, with the dialog's topic.
    void helpRequested(const QString& topic);

  private:
    void updateStartButton();
    void updateProgress();
    QString logFolder() const;
    void askOverwrite();
    void normaliseName();
    // The file to read: the one chosen, or the typed path when it names a
    // file; empty (the user told what is missing) otherwise.
    QString checkedAdifFile();
    void showOutcome(const convert::NewLogConversion& conversion);

    convert::ConversionEngine& engine_;
    core::UserInterface& ui_;
    QString adifFile_;
    QString overwriteAgreed_;  // the log path the user agreed to replace
    QString refused_;          // the log path the user last refused to replace
    bool asking_ = false;
    bool converting_ = false;
    bool reading_ = false;
    std::string result_;
    std::function<QString()> chooseFile_;

    QLineEdit* adifEdit_;
    QLineEdit* nameEdit_;
    QLineEdit* callEdit_;
    QPushButton* browse_;
    QPushButton* start_;
    QPushButton* cancel_;
    QPushButton* help_button_;
    QPushButton* close_;
    QProgressBar* progress_;
    QLabel* progressLabel_;
    QTimer* timer_;
};

}  // namespace kq::ui
