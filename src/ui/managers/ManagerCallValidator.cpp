/*
 * Upper-cases the typed text, then accepts it only when every character is "/", a digit or A to Z;
 * empty text is accepted, and nothing is ever Intermediate.
 */
#include "ui/managers/ManagerCallValidator.h"

namespace kq::ui {

QValidator::State ManagerCallValidator::validate(QString& input, int&) const {
    input = input.toUpper();
    for (QChar c : input) {
        const bool allowed = c == QLatin1Char('/') ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!allowed) return Invalid;
    }
    return Acceptable;
}

}  // namespace kq::ui
