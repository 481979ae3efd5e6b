#pragma once
// "Date": the pattern of dates on labels, typed or chosen from presets,
// with a sample of today's date in it.

#include "ui/config/ConfigurationPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kq::ui {

class LabelDatePage : public ConfigurationPage {
    Q_OBJECT
  public:
    // working: the settings "User defined" returns to.
    explicit LabelDatePage(const core::Settings& working, QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QComboBox* DatePresetBox = nullptr;
    QLineEdit* DateFormatEdit = nullptr;
    QLabel* DateSample = nullptr;

  private:
    void presetChosen(int index);
    void updateSample();

    const core::Settings& working_;
};

}  // namespace kq::ui
