#pragma once
// A push button showing a colour swatch; a click opens the colour dialog.

#include <QPushButton>

#include "labels/TColor.h"

namespace kq::ui {

class ColorButton : public QPushButton {
    Q_OBJECT
  public:
    explicit ColorButton(const QString& text, QWidget* parent = nullptr);
    labels::TColor color() const { return color_; }
    void setColor(labels::TColor color);

    static QColor toQColor(labels::TColor c);
    static labels::TColor fromQColor(const QColor& c);

  signals:
    void colorChanged(labels::TColor color);

  private:
    void choose();
    labels::TColor color_ = labels::clBlack;
};

}  // namespace kq::ui
