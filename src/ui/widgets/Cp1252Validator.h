#pragma once
// Refuses characters that Windows-1252 lacks, so that a text typed into a
// field reaches kq7.ini and the labels as typed instead of with "?".

#include <QValidator>

namespace kq::ui {

class Cp1252Validator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace kq::ui
