/*
 * Builds the "Other" page: a two-way time format choice, three Windows-1252 text fields laid out
 * in a grid, and a check box for dashes. load copies the settings into these widgets, and apply
 * copies them back, converting the text fields with toCp1252.
 */
#include "ui/config/OtherPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "ui/widgets/Cp1252Validator.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

OtherPage::OtherPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Other"), "config06", parent) {
    TimeGroup = addChoices(QStringLiteral(" &Time "),
                           {QStringLiteral("Time with separator, for example 23:59"),
                            QStringLiteral("Time without separator, for example 2359")});
    auto* grid = new QGridLayout;
    // Creates a captioned field in the given grid row and wires its edits to changed. It captures
    // the local grid by reference, so it can be used only while the constructor runs.
    auto text = [&](const char* caption, const char* name, int maxLength, int row) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        edit->setValidator(new Cp1252Validator(edit));
        edit->setFixedWidth(150);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(edit, row, 1);
        connect(edit, &QLineEdit::textChanged, this, &OtherPage::changed);
        return edit;
    };
    // The length limits are 6 characters for each flag text and 16 for the manager text.
    PseEdit = text("PSE QSL flag text", "PseText", 6, 0);
    TnxEdit = text("TNX QSL flag text", "TnxText", 6, 1);
    ManagerEdit = text("Manager text", "ManagerText", 16, 2);
    grid->setColumnStretch(2, 1);
    body()->addLayout(grid);
    FillDashesBox = addCheck("Fill empty QSO lines on the label with dashes", "FillDashes");
    body()->addStretch();
}

void OtherPage::load(const core::Settings& s) {
    // labelTimeFormat serves as the choice id, which is the same id that apply reads back through
    // checkedId.
    checkChoice(TimeGroup, s.labelTimeFormat);
    PseEdit->setText(fromCp1252(s.pseText));
    TnxEdit->setText(fromCp1252(s.tnxText));
    ManagerEdit->setText(fromCp1252(s.managerText));
    FillDashesBox->setChecked(s.fillEmptyLinesWithDashes);
}

void OtherPage::apply(core::Settings& s) const {
    // checkedId is -1 when no button is checked. In that case the stored time format is kept.
    if (TimeGroup->checkedId() >= 0) s.labelTimeFormat = TimeGroup->checkedId();
    s.pseText = toCp1252(PseEdit->text());
    s.tnxText = toCp1252(TnxEdit->text());
    s.managerText = toCp1252(ManagerEdit->text());
    s.fillEmptyLinesWithDashes = FillDashesBox->isChecked();
}

}  // namespace kq::ui
