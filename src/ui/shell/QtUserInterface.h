#pragma once
// The domain's UserInterface on Qt: message boxes of the four kinds, event
// pumping and the Escape latch (an application event filter that remembers
// an Escape press until it is asked for).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/UserInterface.h"

namespace kq::ui {

class QtUserInterface : public QObject, public core::UserInterface {
    Q_OBJECT
  public:
    explicit QtUserInterface(QObject* parent = nullptr);
    ~QtUserInterface() override;

    // The window message boxes are centred on; none: the active window.
    void setParentWidget(QWidget* widget) { parentWidget_ = widget; }

    // Where progress texts go (the main window's message panel); none: nowhere.
    void setStatusSink(std::function<void(const QString&)> sink) { statusSink_ = std::move(sink); }

    core::Answer message(core::MessageKind kind, const std::string& text,
                         std::uint32_t buttons) override;
    void processEvents() override;
    bool escapePressed() override;
    void forgetEscape() override { escapeLatched_ = false; }
    void progressBegin(const std::string& caption, std::int64_t maximum) override;
    void progressStep(std::int64_t position) override;
    void progressEnd() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> parentWidget_;
    bool escapeLatched_ = false;
    std::function<void(const QString&)> statusSink_;
    QString progressCaption_;
    std::int64_t progressMaximum_ = 0;
};

}  // namespace kq::ui
