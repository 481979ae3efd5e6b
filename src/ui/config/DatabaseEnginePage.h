#pragma once
// "BDE": what the table engine of this session works with, for reading
// only.

#include "ui/config/ConfigurationPage.h"

namespace kq::core {
class DataModule;
}

namespace kq::ui {

class DatabaseEnginePage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit DatabaseEnginePage(const core::DataModule& dm, QWidget* parent = nullptr);
};

}  // namespace kq::ui
