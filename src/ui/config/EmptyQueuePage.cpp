/*
 * One check box shows and sets whether the print queue is emptied after printing, mapped to
 * emptyQueueAfterPrint in load and apply.
 */
#include "ui/config/EmptyQueuePage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/Settings.h"

namespace kq::ui {

EmptyQueuePage::EmptyQueuePage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Empty"), "config04", parent) {
    AutoDeleteBox = addCheck("&Automatically delete Print Queue after printing?", "AutoDeleteKQPQ");
    body()->addStretch();
}

void EmptyQueuePage::load(const core::Settings& s) {
    AutoDeleteBox->setChecked(s.emptyQueueAfterPrint);
}

void EmptyQueuePage::apply(core::Settings& s) const {
    s.emptyQueueAfterPrint = AutoDeleteBox->isChecked();
}

}  // namespace kq::ui
