#pragma once
// "Modes": the modes the mode pick list of the log windows offers.

#include "ui/config/PickListPage.h"

namespace kq::ui {

class ModesPage : public PickListPage {
    Q_OBJECT
  public:
    explicit ModesPage(const core::IniFile& ini, QWidget* parent = nullptr);
};

}  // namespace kq::ui
