#pragma once
// "Bands": the bands the band pick list of the log windows offers.

#include "ui/config/PickListPage.h"

namespace kq::ui {

class BandsPage : public PickListPage {
    Q_OBJECT
  public:
    explicit BandsPage(const core::IniFile& ini, QWidget* parent = nullptr);
};

}  // namespace kq::ui
