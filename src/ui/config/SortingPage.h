#pragma once
// "Sorting": the order of the QSOs on a label, the order of the print
// queue, and whether QSOs of one station are merged onto one label.

#include "ui/config/ConfigurationPage.h"

class QButtonGroup;
class QCheckBox;

namespace kq::ui {

class SortingPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit SortingPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QButtonGroup* SortTypGroup = nullptr;
    QButtonGroup* QueueOrderGroup = nullptr;
    QCheckBox* MergeLabelsBox = nullptr;
};

}  // namespace kq::ui
