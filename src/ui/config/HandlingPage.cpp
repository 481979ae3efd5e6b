/*
 * Builds the "Handling" page from two check boxes and a digits-only page-count field, and copies
 * the three handling settings between the widgets and core::Settings. load fills the widgets from
 * the settings, and apply writes the widget states back. Edits to the page-count field are
 * reported through the page's changed signal.
 */
#include "ui/config/HandlingPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Settings.h"

namespace kq::ui {

HandlingPage::HandlingPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Handling"), "config01", parent) {
    ConfirmF2Box = addCheck("Confirmation prompt &before F2/F3", "ConfirmF2");
    auto* row = new QHBoxLayout;
    auto* label =
        new QLabel(QStringLiteral("Show a continue/discontinue prompt after # &pages:"), this);
    PageConfEdit = new QLineEdit(this);
    PageConfEdit->setObjectName(QStringLiteral("PageConf"));
    // Digits only; nine of them always fit the stored integer.
    PageConfEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    // The length limit matches the validator's nine digits, so the largest value, 999999999, stays
    // within an int.
    PageConfEdit->setMaxLength(9);
    PageConfEdit->setFixedWidth(70);
    // The buddy lets the label's &p mnemonic move focus to the field.
    label->setBuddy(PageConfEdit);
    row->addWidget(label);
    row->addWidget(PageConfEdit);
    row->addWidget(new QLabel(QStringLiteral("(or 0 for no prompt)"), this));
    row->addStretch();
    body()->addLayout(row);
    ClearSearchFieldsBox = addCheck("Clear search &fields after F2/F3", "ClearSearchFields");
    body()->addStretch();
    // Any edit to the page count, including a cleared field, counts as a change to the page.
    connect(PageConfEdit, &QLineEdit::textChanged, this, &HandlingPage::changed);
}

void HandlingPage::load(const core::Settings& s) {
    ConfirmF2Box->setChecked(s.confirmFillWithoutMatch);
    // The stored integer is shown as decimal text, so 0 appears as "0", which means no prompt.
    PageConfEdit->setText(QString::number(s.askEveryPages));
    ClearSearchFieldsBox->setChecked(s.clearSearchFieldsAfterFill);
}

void HandlingPage::apply(core::Settings& s) const {
    s.confirmFillWithoutMatch = ConfirmF2Box->isChecked();
    s.askEveryPages = PageConfEdit->text().toInt();  // empty (or not a number) is 0
    s.clearSearchFieldsAfterFill = ClearSearchFieldsBox->isChecked();
}

}  // namespace kq::ui
