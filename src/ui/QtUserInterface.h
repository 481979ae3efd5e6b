#pragma once
// The domain's UserInterface on Qt: message boxes of the four kinds, event
// pumping and the Escape latch (an application event filter that remembers
// an Escape press until it is asked for).

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/UserInterface.h"

namespace kq::ui {

class QtUserInterface : public QObject, public core::UserInterface {
    Q_OBJECT
  public:
    explicit QtUserInterface(QObject* parent = nullptr);
    ~QtUserInterface() override;

    // The window message boxes are centred on; none: the active window.
    void setParentWidget(QWidget* widget) { parentWidget_ = widget; }

    core::Answer message(core::MessageKind kind, const std::string& text,
                         std::uint32_t buttons) override;
    void processEvents() override;
    bool escapePressed() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> parentWidget_;
    bool escapeLatched_ = false;
};

}  // namespace kq::ui
