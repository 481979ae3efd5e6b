/*
 * Five check boxes mirror five boolean confirm settings. load and apply map each box to the same
 * field in both directions, so the two must name the same fields in the same pairing. Each box
 * reports toggles through the base's changed signal.
 */
#include "ui/config/ConfirmPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/Settings.h"

namespace kq::ui {

ConfirmPage::ConfirmPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Confirm QSOs"), "config02", parent) {
    // The second argument becomes the box's object name.
    CfmAgnQBox = addCheck("Confirm QSOs again, if previously confirmed", "CfmAgnQ");
    CfmAllQBox = addCheck("Confirm all QSOs, regardless of the 'QSL Sent' status", "CfmAllQ");
    CfmNewBBox = addCheck("Confirm only new bands", "CfmNewB");
    CfmNewMBox = addCheck("Confirm only new modes", "CfmNewM");
    PriFiFoBox =
        addCheck("Print first QSO's first, if you had several QSOs with a station on the same band",
                 "PriFiFo");
    body()->addStretch();
}

void ConfirmPage::load(const core::Settings& s) {
    CfmAgnQBox->setChecked(s.confirmAgainIfConfirmed);
    CfmAllQBox->setChecked(s.confirmAllQsos);
    CfmNewBBox->setChecked(s.confirmOnlyNewBands);
    CfmNewMBox->setChecked(s.confirmOnlyNewModes);
    PriFiFoBox->setChecked(s.earliestQsoFirst);
}

void ConfirmPage::apply(core::Settings& s) const {
    s.confirmAgainIfConfirmed = CfmAgnQBox->isChecked();
    s.confirmAllQsos = CfmAllQBox->isChecked();
    s.confirmOnlyNewBands = CfmNewBBox->isChecked();
    s.confirmOnlyNewModes = CfmNewMBox->isChecked();
    s.earliestQsoFirst = PriFiFoBox->isChecked();
}

}  // namespace kq::ui
