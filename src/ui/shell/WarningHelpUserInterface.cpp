/*
 * Passes message boxes on to another UserInterface. A warning gets an extra Help button, and
 * pressing Help opens the stored topic. The box then reports Ok or Cancel instead.
 */
#include "ui/shell/WarningHelpUserInterface.h"

namespace kq::ui {

WarningHelpUserInterface::WarningHelpUserInterface(core::UserInterface& inner, QString topic,
                                                   std::function<void(const QString&)> showHelp)
    : inner_(inner), topic_(std::move(topic)), showHelp_(std::move(showHelp)) {}

core::Answer WarningHelpUserInterface::message(core::MessageKind kind, const std::string& text,
                                               std::uint32_t buttons) {
    if (kind != core::MessageKind::Warning || !showHelp_)
        return inner_.message(kind, text, buttons);
    // ButtonHelp is OR-ed into the caller's mask, so the caller's own buttons still appear beside
    // Help.
    const core::Answer answer = inner_.message(kind, text, buttons | core::ButtonHelp);
    if (answer != core::Answer::Help) return answer;
    showHelp_(topic_);
    // The box is closed; the caller reads Help as the box's plain answer.
    return (buttons & core::ButtonOk) ? core::Answer::Ok : core::Answer::Cancel;
}

}  // namespace kq::ui
