#pragma once
// The one way the domain asks or tells the user something. The Qt layer
// implements it with message boxes and progress windows; tests use
// ScriptedUserInterface, which records what was asked and answers as told.
// Texts are Windows-1252 bytes; "\r\n" in a text is a line break.

#include <cstdint>
#include <string>

namespace kq::core {

enum class MessageKind { Warning, Error, Information, Confirmation };

// Buttons of a message box, combined with |.
enum Buttons : std::uint32_t {
    ButtonOk = 1u << 0,
    ButtonCancel = 1u << 1,
    ButtonYes = 1u << 2,
    ButtonNo = 1u << 3,
    ButtonAbort = 1u << 4,
    ButtonRetry = 1u << 5,
    ButtonIgnore = 1u << 6,
    ButtonAll = 1u << 7,
    ButtonHelp = 1u << 8,  // answers Help; the caller opens the help
};

enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, Help };

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal message box of one of the four kinds; returns the button chosen.
    virtual Answer message(MessageKind kind, const std::string& text, std::uint32_t buttons) = 0;

    // Lets pending window events run inside a long operation (repaints, Escape).
    virtual void processEvents() = 0;

    // True when Escape was pressed since the last call.
    virtual bool escapePressed() = 0;
    // A long operation starts: an Escape pressed before it (to close a
    // preview, a dialog) must not stop it.
    virtual void forgetEscape() { (void)escapePressed(); }

    // Progress of a long operation: begin with a caption and a maximum (0 when
    // unknown), step to a position, end. The default does nothing.
    virtual void progressBegin(const std::string& caption, std::int64_t maximum) {}
    virtual void progressStep(std::int64_t position) {}
    virtual void progressEnd() {}

    // Shorthands for the common boxes.
    void warning(const std::string& text) { message(MessageKind::Warning, text, ButtonOk); }
    void error(const std::string& text) { message(MessageKind::Error, text, ButtonOk); }
    void information(const std::string& text) {
        message(MessageKind::Information, text, ButtonOk);
    }
    Answer confirm(const std::string& text, std::uint32_t buttons = ButtonYes | ButtonNo) {
        return message(MessageKind::Confirmation, text, buttons);
    }
};

}  // namespace kq::core
