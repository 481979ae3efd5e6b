#pragma once
// "&Help" of a dialog, the one way a dialog offers its help page. It asks
// for its topic when pressed, so that a wizard can name the page it shows,
// and F1 anywhere in its window presses it. The dialog passes helpRequested
// on to whoever opens the help.

#include <QPushButton>
#include <QString>
#include <functional>

namespace kq::ui {

class HelpButton : public QPushButton {
    Q_OBJECT
  public:
    // dialog: the window it sits in; none while a layout has yet to place it.
    HelpButton(std::function<QString()> topic, QWidget* dialog);
    HelpButton(const QString& topic, QWidget* dialog);

    QString topic() const { return topic_(); }

  signals:
    void helpRequested(const QString& topic);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<QString()> topic_;
};

}  // namespace kq::ui
