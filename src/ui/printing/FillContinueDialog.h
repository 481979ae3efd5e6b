#pragma once
// The question a fill asks every few pages ("Confirm"): "&Yes" goes on,
// "&Print Labels" prints now and goes on, "&No", "&Cancel" or closing the
// dialog stop the fill. "Don't show this message" switches the question off
// for the rest of the run.

#include <QDialog>

#include "printqueue/ContinueDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kq::ui {

class FillContinueDialog : public QDialog, public printqueue::ContinueDialog {
    Q_OBJECT
  public:
    explicit FillContinueDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with the text (Windows-1252).
    printqueue::ContinueChoice ask(const std::string& text, bool& dontShowAgain) override;

    // Prepares the dialog as ask() does, without showing it (tests).
    void prepare(const std::string& text, bool dontShowAgain);
    printqueue::ContinueChoice choice() const { return choice_; }

    QLabel* textLabel() const { return text_; }
    QCheckBox* dontShowBox() const { return dontShow_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* noButton() const { return no_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    void choose(printqueue::ContinueChoice choice);

    QLabel* text_ = nullptr;
    QCheckBox* dontShow_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* cancel_ = nullptr;
    printqueue::ContinueChoice choice_ = printqueue::ContinueChoice::No;
};

}  // namespace kq::ui
