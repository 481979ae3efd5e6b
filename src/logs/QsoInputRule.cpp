/*
 * Filters typed characters field by field, returning the character to insert or 0 to refuse it.
 */
#include "logs/QsoInputRule.h"

#include "core/Cp1252Text.h"

namespace kq::logs {

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

char QsoInputRule::accept(Field field, char c) {
    switch (field) {
        case Field::Call:
            c = core::cp1252Upper(c);
            return (core::cp1252IsLetter(c) || digit(c) || c == '/') ? c : 0;
        case Field::Manager:
            c = core::cp1252Upper(c);
            return (core::cp1252IsLetter(c) || digit(c) || c == '/' || c == '-') ? c : 0;
        case Field::Digits:
            return digit(c) ? c : 0;
        case Field::Report:
            // Report and frequency take the listed capitals without converting, so a lowercase
            // letter is refused.
            return (digit(c) || c == ' ' || c == '+' || c == 'M' || c == 'O' || c == 'T') ? c : 0;
        case Field::Frequency:
            return (digit(c) || c == '.' || upper(c)) ? c : 0;
        case Field::FreeText:
            return c;
    }
    // Reached only for a value outside the enum, and that value is refused.
    return 0;
}

}  // namespace kq::logs
