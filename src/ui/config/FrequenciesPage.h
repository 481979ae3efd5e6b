#pragma once
// "Bands/Frequencies": whether labels print the band or the frequency, and
// the frequency printed for each band.

#include "ui/config/ConfigurationPage.h"

class QButtonGroup;
class QTableWidget;

namespace kq::ui {

class FrequenciesPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit FrequenciesPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QButtonGroup* BandFormatGroup = nullptr;
    QTableWidget* FrequencyTable = nullptr;
};

}  // namespace kq::ui
