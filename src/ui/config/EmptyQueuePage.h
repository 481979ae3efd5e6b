#pragma once
// "Empty": whether printing empties the print queue.

#include "ui/config/ConfigurationPage.h"

class QCheckBox;

namespace kq::ui {

class EmptyQueuePage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit EmptyQueuePage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QCheckBox* AutoDeleteBox = nullptr;
};

}  // namespace kq::ui
