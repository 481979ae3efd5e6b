#pragma once
// Columns or rows of a label sheet: 1 to 99 with up-down buttons. Typing
// takes digits only, at most two, and never a leading "0", so the field
// cannot show 0.

#include <QSpinBox>

namespace kq::ui {

class CountSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit CountSpinBox(QWidget* parent = nullptr);

    QLineEdit* edit() const { return lineEdit(); }

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
};

}  // namespace kq::ui
