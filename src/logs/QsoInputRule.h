#pragma once
// Which characters (Windows-1252 bytes) the fields of the QSO edit window
// take; Backspace is always taken and handled by the window. Calls and
// managers take every Windows-1252 letter, made a capital.

namespace kq::logs {

class QsoInputRule {
  public:
    enum class Field { Call, Digits, Report, Frequency, Manager, FreeText };

    // The character to insert (letters made capitals where the field wants
    // them), or 0 when the key is refused.
    static char accept(Field field, char c);
};

}  // namespace kq::logs
