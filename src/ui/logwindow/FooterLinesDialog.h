#pragma once
// "Footer lines for log: [...]": the footer lines of one log in an edit
// area of at most nine lines with a number column beside it, the caret's
// line, column and line length below, and the default lines of the
// settings file. The caller stores the lines after "&OK" (FooterLines).

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/UserInterface.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kq::ui {

class FooterLinesDialog : public QDialog {
    Q_OBJECT
  public:
    FooterLinesDialog(const QString& logCaption, const std::vector<std::string>& lines,
                       core::IniFile& ini, core::UserInterface& ui, QWidget* parent = nullptr);

    // Shows the dialog modally; the new lines after "&OK", none otherwise.
    static std::optional<std::vector<std::string>> edit(const QString& logCaption,
                                                        const std::vector<std::string>& lines,
                                                        core::IniFile& ini, core::UserInterface& ui,
                                                        QWidget* parent = nullptr);

    std::vector<std::string> lines() const;

    QPlainTextEdit* memo() const { return memo_; }
    QPlainTextEdit* staticMemo() const { return staticMemo_; }
    QLineEdit* lineNumberEdit() const { return lineNumber_; }
    QLineEdit* cursorPositionEdit() const { return cursorPosition_; }
    QLineEdit* lineLengthEdit() const { return lineLength_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* saveDefaultButton() const { return saveDefault_; }
    QPushButton* getDefaultButton() const { return getDefault_; }

  signals:
    void helpRequested(const QString& topic);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setLines(const std::vector<std::string>& lines);
    void updateIndicators();
    bool filterKey(class QKeyEvent* key);

    core::IniFile& ini_;
    core::UserInterface& ui_;
    QPlainTextEdit* memo_;
    QPlainTextEdit* staticMemo_;
    QLineEdit* lineNumber_;
    QLineEdit* cursorPosition_;
    QLineEdit* lineLength_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* clear_;
    QPushButton* saveDefault_;
    QPushButton* getDefault_;
    QPushButton* helpButton_;
};

}  // namespace kq::ui
