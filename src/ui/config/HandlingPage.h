#pragma once
// "Handling": how the fill from a log asks the user, and whether it clears
// the search fields afterwards.

#include "ui/config/ConfigurationPage.h"

class QCheckBox;
class QLineEdit;

namespace kq::ui {

class HandlingPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit HandlingPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QCheckBox* ConfirmF2Box = nullptr;
    QLineEdit* PageConfEdit = nullptr;
    QCheckBox* ClearSearchFieldsBox = nullptr;
};

}  // namespace kq::ui
