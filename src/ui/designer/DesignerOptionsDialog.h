#pragma once
// "KQ Label Designer Options": design grid, unit, snap grid, keyboard
// steps and the element frames shown at design time. OK applies them; a
// number that cannot be read leaves its old value.

#include <QDialog>

#include "labels/Units.h"
#include "ui/designer/DesignerSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kq::ui {

class ColorButton;
class HelpButton;

class DesignerOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    DesignerOptionsDialog(const DesignerSettings& settings, bool ruler, labels::LengthUnit unit,
                          QWidget* parent = nullptr);

    // The settings with the dialog's values.
    DesignerSettings settings() const;
    bool ruler() const;
    labels::LengthUnit unit() const;

    QCheckBox* ShowGrid;
    QComboBox* Units;
    QLineEdit* GridX;
    QLineEdit* GridY;
    QLineEdit* StepX;
    QLineEdit* StepY;
    QCheckBox* ShowFrames;
    ColorButton* FrameColor;
    QComboBox* FrameStyle;
    HelpButton* Help;

  signals:
    void helpRequested(const QString& topic);

  private:
    void framesToggled();
    DesignerSettings settings_;
};

}  // namespace kq::ui
