#pragma once
// The text properties every text element's dialog shares: font, font and
// background colour, alignment, autosize, autostretch, transparency and
// word wrap.

#include <QGroupBox>

#include "labels/LayoutElement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kq::ui {

class ColorButton;

class TextPropertiesBox : public QGroupBox {
    Q_OBJECT
  public:
    // autoStretchOffered: only character data fields may stretch.
    TextPropertiesBox(const labels::LayoutElement& element, bool autoStretchOffered,
                      QWidget* parent = nullptr);
    void store(labels::LayoutElement& element) const;

    QCheckBox* AutoSize;
    QCheckBox* AutoStretch;
    QCheckBox* Transparent;
    QCheckBox* WordWrap;
    QComboBox* Alignment;

  private:
    void chooseFont();
    void showFont();
    labels::ReportFont font_;
    bool parentFont_;
    QLabel* fontName_;
    QPushButton* fontButton_;
    ColorButton* fontColor_;
    ColorButton* background_;
};

}  // namespace kq::ui
