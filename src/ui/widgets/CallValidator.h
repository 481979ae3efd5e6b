#pragma once
// An own call as typed: upper case, letters, digits and "/" only.

#include <QValidator>

namespace kq::ui {

class CallValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        for (QChar c : input)
            if (!(c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return Invalid;
        return Acceptable;
    }
};

}  // namespace kq::ui
