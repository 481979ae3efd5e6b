/*
 * Edits the label date pattern through a preset combo box, a pattern field and a sample label that
 * shows today's date in that pattern. Every change to the field, whether typed or written by a
 * preset, goes through textChanged, which redraws the sample and signals a change. The page keeps
 * a reference to the working settings for its whole life, so "User defined" can read back the
 * pattern that is currently in force. Text is converted to and from Windows-1252 at each boundary
 * with core.
 */
#include "ui/config/LabelDatePage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Settings.h"
#include "ui/widgets/Cp1252Validator.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

LabelDatePage::LabelDatePage(const core::Settings& working, QWidget* parent)
    : ConfigurationPage(QStringLiteral("Date"), "config05", parent), working_(working) {
    DatePresetBox = new QComboBox(this);
    DatePresetBox->setObjectName(QStringLiteral("DatePreset"));
    DatePresetBox->addItems({QStringLiteral("User defined"),
                             QStringLiteral("Windows Short Date Format"),
                             QStringLiteral("Default")});
    DateFormatEdit = new QLineEdit(this);
    DateFormatEdit->setObjectName(QStringLiteral("LabelDateFormat"));
    DateFormatEdit->setValidator(new Cp1252Validator(DateFormatEdit));
    DateSample = new QLabel(this);
    DateSample->setObjectName(QStringLiteral("DateSample"));
    DateSample->setFrameShape(QFrame::StyledPanel);
    DateSample->setFrameShadow(QFrame::Sunken);
    DateSample->setMinimumWidth(160);
    auto* row = new QHBoxLayout;
    row->addWidget(DatePresetBox);
    row->addWidget(DateFormatEdit, 1);
    row->addWidget(DateSample, 1);
    body()->addLayout(row);
    const char* const letters[] = {
        "d: day as a number without a leading zero", "dd: with a leading zero (1-31)",
        "ddd: day as an abbreviation (Sun-Sat)",     "dddd: day with full name",
        "mm: month as a number with a leading zero", "mmm: as abbreviation (Jan-Dec)",
        "mmmm: month as a full name (January...)",   "yy: year with two digits (00-99)",
        "yyyy: as a four-digit number (0000-9999)",  "c: Windows system short date format"};
    for (const char* l : letters) body()->addWidget(new QLabel(QString::fromLatin1(l), this));
    body()->addSpacing(6);
    body()->addWidget(new QLabel(QStringLiteral("yyyy-mm-dd,   mm.dd.yy,   yyyy mmm dd"), this));
    body()->addStretch();
    // activated fires only when the user picks an item, not when load calls setCurrentIndex, so
    // loading never overwrites the field with a preset.
    connect(DatePresetBox, &QComboBox::activated, this, &LabelDatePage::presetChosen);
    connect(DateFormatEdit, &QLineEdit::textChanged, this, &LabelDatePage::updateSample);
    connect(DateFormatEdit, &QLineEdit::textChanged, this, &LabelDatePage::changed);
}

void LabelDatePage::load(const core::Settings& s) {
    // Resets the combo to "User defined", so a preset chosen earlier is not shown next to a loaded
    // pattern.
    DatePresetBox->setCurrentIndex(0);
    DateFormatEdit->setText(fromCp1252(s.labelDateFormat));
    // setText emits no textChanged when the text is unchanged, so the sample is redrawn
    // explicitly.
    updateSample();
}

void LabelDatePage::apply(core::Settings& s) const {
    // An empty pattern would print no dates at all.
    if (!DateFormatEdit->text().trimmed().isEmpty())
        s.labelDateFormat = toCp1252(DateFormatEdit->text());
}

void LabelDatePage::presetChosen(int index) {
    // Maps index 0 to the working pattern, 1 to the system short date "c", and any other index to
    // "yyyy-mm-dd".
    if (index == 0)
        DateFormatEdit->setText(fromCp1252(working_.labelDateFormat));
    else if (index == 1)
        DateFormatEdit->setText(QStringLiteral("c"));
    else
        DateFormatEdit->setText(QStringLiteral("yyyy-mm-dd"));
}

void LabelDatePage::updateSample() {
    // The pattern is converted to Windows-1252 and formatted against today's date. The result is
    // converted back for display.
    const std::string sample =
        core::formatDateTime(toCp1252(DateFormatEdit->text()), core::DateTime::today());
    DateSample->setText(QStringLiteral(" ") + fromCp1252(sample));
}

}  // namespace kq::ui
