/*
 * Decides keystroke by keystroke whether a call field takes a character, given the text already
 * typed.
 */
#include "logs/CallInputRule.h"

#include "core/Cp1252Text.h"

namespace kq::logs {

char CallInputRule::toUpper(char c) { return core::asciiUpper(c); }

bool CallInputRule::acceptsCall(char c) {
    // Backspace passes so editing still works. Lower case letters are refused, so toUpper must run
    // first.
    return c == '\b' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

bool CallInputRule::acceptsCallFrom(std::string_view current, char c) {
    const bool hasStar = current.find('*') != std::string_view::npos;
    switch (c) {
        case '?':
            return !hasStar;
        case '*':
            return !hasStar && current.find('?') == std::string_view::npos;
        case ' ':
            // A blank needs some text before it, and only one blank is allowed.
            return !current.empty() && current.find(' ') == std::string_view::npos;
        default:
            return acceptsCall(c);
    }
}

}  // namespace kq::logs
