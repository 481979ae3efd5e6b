#pragma once
// A colour picker of the log grid setup: the 16 named standard colours, the
// system colours the grids know and sky blue, money green and cream. A value
// outside the list is offered as "Custom".

#include <QComboBox>
#include <cstdint>

namespace kq::ui {

class GridColourBox : public QComboBox {
    Q_OBJECT
  public:
    explicit GridColourBox(QWidget* parent = nullptr);
    std::int32_t colour() const;
    void setColour(std::int32_t value);

  signals:
    // The user chose a colour (not sent by setColour).
    void colourChosen(std::int32_t value);

  private:
    void addColour(const QString& name, std::int32_t value);
};

}  // namespace kq::ui
