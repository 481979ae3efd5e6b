#pragma once
// "Text field": a fixed caption (common captions offered) and its rotation.

#include "ui/ElementDialog.h"

class QComboBox;
class QSpinBox;

namespace kq::ui {

class TQRDesignLabelDialog : public ElementDialog {
    Q_OBJECT
  public:
    TQRDesignLabelDialog(const labels::TQRDesignElement& element, QWidget* parent = nullptr);
    QComboBox* Caption;
    QSpinBox* Rotation;  // degrees

  protected:
    bool apply() override;
};

}  // namespace kq::ui
