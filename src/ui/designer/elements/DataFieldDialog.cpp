/*
 * Edits which print-queue data field a layout element shows: a header field, a per-line field tied
 * to one QSO line letter, or a footer line number. The constructor decodes the element's DataField
 * through FieldBinding::fromDataField, preselects the combo boxes and the section radio button,
 * and uses sectionChanged() to keep only the chosen section's inputs enabled. apply() builds a new
 * FieldBinding from the checked section, encodes it back into DataField, copies that into Caption
 * and clears Mask.
 */
#include "ui/designer/elements/DataFieldDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "labels/FieldBinding.h"

namespace kq::ui {

namespace {

// A caption shown in a combo box, paired with the value stored as item data and written into the
// binding.
struct Choice {
    const char* caption;
    const char* value;
};

constexpr Choice kHeader[] = {{"Call sign of QSO partner", "HISCALL"},
                              {"QSL manager", "MANAGER"},
                              {"My own call sign", "MYCALL"},
                              {"Number of QSOs/label", "NUMQSOS"}};

constexpr Choice kLine[] = {{"QSO Date", "_DATE"},
                            {"QSO Time", "_TIME"},
                            {"Band (m) or Freq (MHz)", "_BAND"},
                            {"Mode", "_MODE"},
                            {"Sub-Mode", "_SUBM"},
                            {"RST sent", "_RSTS"},
                            {"RST received", "_RSTR"},
                            {"Comment", "_COMM"},
                            {"Exact frequency", "_FREQ"},
                            {"PSE/TNX QSL", "_PSEQ"},
                            {"Call heard (SWL cards)", "_HRDC"}};

// Adds one item per entry in table order, so index 0 is the first entry, which the constructor
// uses as its fallback.
template <size_t N>
void fill(QComboBox* box, const Choice (&choices)[N]) {
    for (const auto& c : choices)
        box->addItem(QString::fromLatin1(c.caption), QString::fromLatin1(c.value));
}

}  // namespace

DataFieldDialog::DataFieldDialog(const labels::LayoutElement& element,
                                             QWidget* parent)
    : ElementDialog(QStringLiteral("QSO Data field"), QStringLiteral("kqdes_datafield"), element,
                    parent) {
    const labels::FieldBinding binding = labels::FieldBinding::fromDataField(element.DataField);
    auto* sections = new QGroupBox(QStringLiteral("Print this field"), this);
    auto* grid = new QGridLayout(sections);
    auto* group = new QButtonGroup(this);

    HeaderSection = new QRadioButton(QStringLiteral("H&eader section"), sections);
    HeaderField = new QComboBox(sections);
    fill(HeaderField, kHeader);
    grid->addWidget(HeaderSection, 0, 0);
    grid->addWidget(HeaderField, 0, 1, 1, 3);

    QsoLineSection = new QRadioButton(QStringLiteral("&QSO lines section"), sections);
    LineField = new QComboBox(sections);
    fill(LineField, kLine);
    LineLetter = new QComboBox(sections);
    for (char c = 'A'; c <= 'R'; ++c) LineLetter->addItem(QString(QChar(c)));
    grid->addWidget(QsoLineSection, 1, 0);
    grid->addWidget(LineField, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(" for QSO line #: "), sections), 1, 2);
    grid->addWidget(LineLetter, 1, 3);

    FooterSection = new QRadioButton(QStringLiteral("Foo&ter section"), sections);
    FooterLine = new QComboBox(sections);
    for (int n = 1; n <= 9; ++n) FooterLine->addItem(QStringLiteral("#%1").arg(n));
    grid->addWidget(FooterSection, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral(" Footer line: "), sections), 2, 1, Qt::AlignRight);
    grid->addWidget(FooterLine, 2, 3);
    grid->setColumnStretch(1, 1);

    group->addButton(HeaderSection);
    group->addButton(QsoLineSection);
    group->addButton(FooterSection);
    body_->addWidget(sections);

    // findData() returns -1 for a field name missing from the table, and std::max turns that into
    // the first entry.
    HeaderField->setCurrentIndex(
        std::max(0, HeaderField->findData(QString::fromStdString(binding.headerField))));
    LineField->setCurrentIndex(
        std::max(0, LineField->findData(QString::fromStdString(binding.lineKind))));
    // Line letters A to R fill indices 0 to 17, e.g. 'C' gives 2, and other letters are clamped to
    // A or R. Footer number n maps to index n - 1, clamped to the range #1 to #9.
    LineLetter->setCurrentIndex(std::clamp(binding.line - 'A', 0, 17));
    FooterLine->setCurrentIndex(std::clamp(binding.footer - 1, 0, 8));
    switch (binding.section) {
        case labels::FieldBinding::Section::Header:
            HeaderSection->setChecked(true);
            break;
        case labels::FieldBinding::Section::QsoLine:
            QsoLineSection->setChecked(true);
            break;
        case labels::FieldBinding::Section::Footer:
            FooterSection->setChecked(true);
            break;
    }
    // Connected after the preselection, so the initial setChecked() does not run the handler; the
    // direct call then sets the enabled states once. A section switch toggles two buttons, so
    // sectionChanged() runs twice with the same result.
    for (auto* b : {HeaderSection, QsoLineSection, FooterSection})
        connect(b, &QRadioButton::toggled, this, &DataFieldDialog::sectionChanged);
    sectionChanged();

    // Every print-queue field is a character field, so all may stretch.
    addTextProperties(true);
    addButtons();
}

void DataFieldDialog::sectionChanged() {
    HeaderField->setEnabled(HeaderSection->isChecked());
    LineField->setEnabled(QsoLineSection->isChecked());
    LineLetter->setEnabled(QsoLineSection->isChecked());
    FooterLine->setEnabled(FooterSection->isChecked());
}

bool DataFieldDialog::apply() {
    labels::FieldBinding b;
    if (HeaderSection->isChecked()) {
        b.section = labels::FieldBinding::Section::Header;
        b.headerField = HeaderField->currentData().toString().toStdString();
    } else if (QsoLineSection->isChecked()) {
        b.section = labels::FieldBinding::Section::QsoLine;
        b.line = static_cast<char>('A' + LineLetter->currentIndex());
        b.lineKind = LineField->currentData().toString().toStdString();
    } else {
        b.section = labels::FieldBinding::Section::Footer;
        b.footer = FooterLine->currentIndex() + 1;
    }
    element_.DataField = b.dataField();
    element_.Caption = element_.DataField;
    element_.Mask.clear();
    return true;
}

}  // namespace kq::ui
