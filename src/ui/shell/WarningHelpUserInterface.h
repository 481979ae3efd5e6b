#pragma once
// Passes every message on to another UserInterface; a warning gets a Help
// button as well, and pressing it opens one help topic. The designer runs
// the layout analysis through it, whose only warning has a help page.

#include <QString>
#include <functional>

#include "core/UserInterface.h"

namespace kq::ui {

class WarningHelpUserInterface : public core::UserInterface {
  public:
    WarningHelpUserInterface(core::UserInterface& inner, QString topic,
                             std::function<void(const QString&)> showHelp);

    core::Answer message(core::MessageKind kind, const std::string& text,
                         std::uint32_t buttons) override;
    void processEvents() override { inner_.processEvents(); }
    bool escapePressed() override { return inner_.escapePressed(); }
    void forgetEscape() override { inner_.forgetEscape(); }
    void progressBegin(const std::string& caption, std::int64_t maximum) override {
        inner_.progressBegin(caption, maximum);
    }
    void progressStep(std::int64_t position) override { inner_.progressStep(position); }
    void progressEnd() override { inner_.progressEnd(); }

  private:
    core::UserInterface& inner_;
    QString topic_;
    std::function<void(const QString&)> showHelp_;
};

}  // namespace kq::ui
