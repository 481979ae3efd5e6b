/*
 * Edits a shape element: its type, a pen group (style, colour, width) and a brush group (style,
 * colour). Each stored style number is used directly as an index into its combo box, and apply
 * writes the indices back. The order of each item list is therefore the stored encoding.
 */
#include "ui/designer/elements/ShapeDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/ColorButton.h"

namespace kq::ui {

ShapeDialog::ShapeDialog(const labels::LayoutElement& e, QWidget* parent)
    : ElementDialog(QStringLiteral("Shape"), QStringLiteral("kqdes_elements"), e, parent) {
    ShapeType = new QComboBox(this);
    ShapeType->addItems({QStringLiteral("Rectangle"), QStringLiteral("Circle"),
                         QStringLiteral("Vertical line"), QStringLiteral("Horizontal line"),
                         QStringLiteral("Top and bottom lines"),
                         QStringLiteral("Right and left lines")});
    // Out-of-range values are clamped to the list: a stored 9 shows as the last item, Right and
    // left lines, and is saved as 5 on OK.
    ShapeType->setCurrentIndex(std::clamp(e.Shape, 0, 5));
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Shape:"), ShapeType);
    body_->addLayout(top);

    auto* pen = new QGroupBox(QStringLiteral("Pen"), this);
    auto* penForm = new QFormLayout(pen);
    PenStyle = new QComboBox(pen);
    PenStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                        QStringLiteral("Dash dot"), QStringLiteral("Dash dot dot"),
                        QStringLiteral("Clear"), QStringLiteral("Inside frame")});
    // Clamped the same way over the seven pen styles, 0 to 6.
    PenStyle->setCurrentIndex(std::clamp(e.Pen.style, 0, 6));
    PenColor = new ColorButton(QStringLiteral("Colour..."), pen);
    PenColor->setColor(e.Pen.color);
    PenWidth = new QSpinBox(pen);
    PenWidth->setRange(1, 100);
    // A width of 0 or less shows as 1, the spin box's lower bound, so OK then stores at least 1.
    PenWidth->setValue(std::max(1, e.Pen.width));
    penForm->addRow(QStringLiteral("St&yle:"), PenStyle);
    penForm->addRow(QStringLiteral("&Colour:"), PenColor);
    penForm->addRow(QStringLiteral("&Width:"), PenWidth);
    body_->addWidget(pen);

    auto* brush = new QGroupBox(QStringLiteral("Brush"), this);
    auto* brushForm = new QFormLayout(brush);
    BrushStyle = new QComboBox(brush);
    BrushStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Clear"),
                          QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                          QStringLiteral("Forward diagonal"), QStringLiteral("Backward diagonal"),
                          QStringLiteral("Cross"), QStringLiteral("Diagonal cross")});
    // Eight brush styles, clamped to 0 to 7. The brush order differs from the pen order: Clear is
    // 1 here but 5 for the pen.
    BrushStyle->setCurrentIndex(std::clamp(e.Brush.style, 0, 7));
    BrushColor = new ColorButton(QStringLiteral("Colour..."), brush);
    BrushColor->setColor(e.Brush.color);
    brushForm->addRow(QStringLiteral("S&tyle:"), BrushStyle);
    brushForm->addRow(QStringLiteral("C&olour:"), BrushColor);
    body_->addWidget(brush);
    addButtons();
}

bool ShapeDialog::apply() {
    element_.Shape = ShapeType->currentIndex();
    element_.Pen.style = PenStyle->currentIndex();
    element_.Pen.color = PenColor->color();
    element_.Pen.width = PenWidth->value();
    element_.Brush.style = BrushStyle->currentIndex();
    element_.Brush.color = BrushColor->color();
    return true;
}

}  // namespace kq::ui
