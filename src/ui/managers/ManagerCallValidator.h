#pragma once
// Typing rule of the manager call fields (the main window's manager field,
// the find fields and the grid of the manager database): letters become
// capitals; only "/", the digits and the letters A to Z are taken.

#include <QValidator>

namespace kq::ui {

class ManagerCallValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace kq::ui
