#include "ui/widgets/CountSpinBox.h"

#include <QLineEdit>

namespace kq::ui {

CountSpinBox::CountSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 99);
    // A typed number counts when the field is left, not at each digit: a
    // "1" on the way to "12" would otherwise clear the column space.
    setKeyboardTracking(false);
    lineEdit()->setMaxLength(2);
}

QValidator::State CountSpinBox::validate(QString& input, int&) const {
    if (input.isEmpty()) return QValidator::Intermediate;
    if (input.size() > 2 || input.at(0) == QLatin1Char('0')) return QValidator::Invalid;
    for (const QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QValidator::Invalid;
    return QValidator::Acceptable;
}

}  // namespace kq::ui
