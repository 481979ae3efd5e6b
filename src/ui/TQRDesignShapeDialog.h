#pragma once
// "Shape": the shape type, its pen (style, colour, width of at least 1)
// and brush (style, colour).

#include "ui/ElementDialog.h"

class QComboBox;
class QSpinBox;

namespace kq::ui {

class ColorButton;

class TQRDesignShapeDialog : public ElementDialog {
    Q_OBJECT
  public:
    TQRDesignShapeDialog(const labels::TQRDesignElement& element, QWidget* parent = nullptr);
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
