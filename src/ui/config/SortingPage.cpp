/*
 * Builds the "Sorting" page from two radio groups and a check box that cover label QSO order,
 * print queue order and label merging. qsoOrderOnLabel is stored 1-based while the button ids are
 * 0-based. Any non-zero printQueueOrder is shown as alphabetical.
 */
#include "ui/config/SortingPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QVBoxLayout>

#include "core/Settings.h"

namespace kq::ui {

SortingPage::SortingPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Sorting"), "config03", parent) {
    SortTypGroup = addChoices(
        QStringLiteral(" If you have more than one &QSO to print on a label, sort them...  "),
        {QStringLiteral("by bands"), QStringLiteral("by modes"), QStringLiteral("chronological")});
    QueueOrderGroup = addChoices(
        QStringLiteral(" Sort order of the Print Queue "),
        {QStringLiteral("&First in, first out - recommended for incoming direct QSL cards"),
         QStringLiteral("&Alphabetical - recommended for outgoing bureau QSL cards")});
    MergeLabelsBox = addCheck(
        "&Merge QSOs in print queue and/or from different logs into one label", "MergeLabels");
    body()->addStretch();
}

void SortingPage::load(const core::Settings& s) {
    // Order 1, 2 or 3 maps to button id 0, 1 or 2. For example, 3 (chronological) maps to id 2.
    checkChoice(SortTypGroup, s.qsoOrderOnLabel - 1);
    // Any non-zero stored value selects "Alphabetical" (id 1).
    checkChoice(QueueOrderGroup, s.printQueueOrder != 0 ? 1 : 0);
    MergeLabelsBox->setChecked(s.mergeLabels);
}

void SortingPage::apply(core::Settings& s) const {
    // checkedId is -1 when nothing is checked, and the stored value is then kept. Otherwise 1 is
    // added back.
    if (SortTypGroup->checkedId() >= 0) s.qsoOrderOnLabel = SortTypGroup->checkedId() + 1;
    if (QueueOrderGroup->checkedId() >= 0) s.printQueueOrder = QueueOrderGroup->checkedId();
    s.mergeLabels = MergeLabelsBox->isChecked();
}

}  // namespace kq::ui
