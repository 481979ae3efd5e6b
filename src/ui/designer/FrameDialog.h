#pragma once
// "Frame": the label band's frame lines, their width, style and colour,
// and the band's background colour.

#include <QDialog>

#include "labels/LabelBand.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace kq::ui {

class ColorButton;
class HelpButton;

class FrameDialog : public QDialog {
    Q_OBJECT
  public:
    FrameDialog(const labels::LabelBand& band, QWidget* parent = nullptr);
    // The band with the dialog's choices.
    labels::LabelBand band() const;

    QCheckBox* DrawTop;
    QCheckBox* DrawBottom;
    QCheckBox* DrawLeft;
    QCheckBox* DrawRight;
    QSpinBox* Width;
    QComboBox* Style;
    ColorButton* FrameColor;
    ColorButton* Background;
    HelpButton* Help;

  signals:
    void helpRequested(const QString& topic);

  private:
    labels::LabelBand band_;
};

}  // namespace kq::ui
