#pragma once
// The page under "Print Queue" and "Print Formats": how to use the tree.

#include "ui/config/ConfigurationPage.h"

namespace kq::ui {

class IntroPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit IntroPage(QWidget* parent = nullptr);
};

}  // namespace kq::ui
