#pragma once
// "Shape": the shape type, its pen (style, colour, width of at least 1)
// and brush (style, colour).

#include "ui/designer/elements/ElementDialog.h"

class QComboBox;
class QSpinBox;

namespace kq::ui {

class ColorButton;

class ShapeDialog : public ElementDialog {
    Q_OBJECT
  public:
    ShapeDialog(const labels::LayoutElement& element, QWidget* parent = nullptr);
    QComboBox* ShapeType;
    QComboBox* PenStyle;
    ColorButton* PenColor;
    QSpinBox* PenWidth;
    QComboBox* BrushStyle;
    ColorButton* BrushColor;

  protected:
    bool apply() override;
};

}  // namespace kq::ui
