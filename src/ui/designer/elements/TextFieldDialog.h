#pragma once
// "Text field": a fixed caption (common captions offered) and its rotation.

#include "ui/designer/elements/ElementDialog.h"

class QComboBox;
class QSpinBox;

namespace kq::ui {

class TextFieldDialog : public ElementDialog {
    Q_OBJECT
  public:
    TextFieldDialog(const labels::LayoutElement& element, QWidget* parent = nullptr);
    QComboBox* Caption;
    QSpinBox* Rotation;  // degrees

  protected:
    bool apply() override;
};

}  // namespace kq::ui
