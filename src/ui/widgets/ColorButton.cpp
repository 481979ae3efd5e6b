/*
 * A push button whose icon is a swatch of its TColor. A click opens the colour dialog, and a
 * confirmed choice updates the swatch and emits colorChanged.
 */
#include "ui/widgets/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace kq::ui {

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    setColor(labels::clBlack);
}

QColor ColorButton::toQColor(labels::TColor c) {
    const std::uint32_t rgb = labels::colorToRgb(c);
    // The rgb value holds red in bits 16 to 23, so 0x123456 gives red 0x12, green 0x34 and blue
    // 0x56.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

labels::TColor ColorButton::fromQColor(const QColor& c) {
    // TColor holds red in the low byte, so red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void ColorButton::setColor(labels::TColor color) {
    color_ = color;
    QPixmap swatch(16, 12);
    swatch.fill(toQColor(color));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 11);
    setIcon(QIcon(swatch));
}

void ColorButton::choose() {
    const QColor c = QColorDialog::getColor(toQColor(color_), this);
    if (!c.isValid()) return;
    setColor(fromQColor(c));
    emit colorChanged(color_);
}

}  // namespace kq::ui
