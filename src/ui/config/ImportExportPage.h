#pragma once
// "Import/Export": whether an import takes contacts the log already holds.

#include "ui/config/ConfigurationPage.h"

class QCheckBox;

namespace kq::ui {

class ImportExportPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit ImportExportPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QCheckBox* ImportDupesBox = nullptr;
};

}  // namespace kq::ui
