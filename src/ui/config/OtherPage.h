#pragma once
// "Other": the time format on labels, the texts of the QSL flags and of
// the manager, and dashes in empty QSO lines.

#include "ui/config/ConfigurationPage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace kq::ui {

class OtherPage : public ConfigurationPage {
    Q_OBJECT
  public:
    explicit OtherPage(QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;

    QButtonGroup* TimeGroup = nullptr;
    QLineEdit* PseEdit = nullptr;
    QLineEdit* TnxEdit = nullptr;
    QLineEdit* ManagerEdit = nullptr;
    QCheckBox* FillDashesBox = nullptr;
};

}  // namespace kq::ui
