#pragma once
// "QSL sent/rcvd Date": the working QSL sent and received dates as
// "dd-mm-yyyy". "Today" sets its date at once (Cancel keeps it), "No date"
// empties its field; "&OK" applies both fields when each is empty or a date.

#include <QDialog>
#include <optional>

#include "core/DateTime.h"

class QLineEdit;
class QPushButton;

namespace kq::ui {

class QslDateDialog : public QDialog {
    Q_OBJECT
  public:
    QslDateDialog(std::optional<core::DateTime>& sentDate, std::optional<core::DateTime>& rcvdDate,
                  core::DateTime today = core::DateTime::today(), QWidget* parent = nullptr);

    // A date typed as "dd-mm-yyyy", or none when the text is not one.
    static std::optional<core::DateTime> parse(const QString& text);
    static QString format(const std::optional<core::DateTime>& date);
    // Empty, or a date.
    static bool acceptable(const QString& text) {
        return text.isEmpty() || parse(text).has_value();
    }

    QLineEdit* sentEdit() const { return sentEdit_; }
    QLineEdit* rcvdEdit() const { return rcvdEdit_; }
    QPushButton* sentTodayButton() const { return sentToday_; }
    QPushButton* rcvdTodayButton() const { return rcvdToday_; }
    QPushButton* sentNoDateButton() const { return sentNoDate_; }
    QPushButton* rcvdNoDateButton() const { return rcvdNoDate_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "&OK": false (dialog stays open) while a field holds no date.
    bool applyAndClose();

  signals:
    void helpRequested(const QString& topic);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<core::DateTime>& sent_;
    std::optional<core::DateTime>& rcvd_;
    core::DateTime today_;
    QLineEdit* sentEdit_;
    QLineEdit* rcvdEdit_;
    QPushButton* sentToday_;
    QPushButton* rcvdToday_;
    QPushButton* sentNoDate_;
    QPushButton* rcvdNoDate_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* helpButton_;
};

}  // namespace kq::ui
