#pragma once
// "Confirm QSOs": which QSOs of a station the fill puts into the queue.

#include "ui/config/ConfigurationPage.h"

class QCheckBox;

namespace kq::ui {

class ConfirmPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit ConfirmPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QCheckBox* CfmAgnQBox = nullptr;
    QCheckBox* CfmAllQBox = nullptr;
    QCheckBox* CfmNewBBox = nullptr;
    QCheckBox* CfmNewMBox = nullptr;
    QCheckBox* PriFiFoBox = nullptr;
};

}  // namespace kq::ui
