/*
 * Chooses the character code that labels print for a slashed zero. The code can be typed into an
 * editable combo box, picked from its presets, or double-clicked in a 14 by 16 table of codes
 * 32..255 drawn in a chosen font. current_ holds the loaded code and is the fallback for any field
 * text that is not in range. While the user types, only the large sample follows. Leaving the
 * field or picking a preset rewrites the field to code() and selects that cell. A single click on
 * a cell only previews that cell. Changing the font rebuilds the table.
 */
#include "ui/config/SlashedZeroPage.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// The range is 255 - 32 + 1 = 224 codes, which fills exactly kRows * kColumns = 14 * 16 cells.
constexpr int kFirst = 32;
constexpr int kLast = 255;

// Label texts are Windows-1252: the table shows what a label prints.
QString character(int code) { return fromCp1252(std::string(1, static_cast<char>(code))); }

}  // namespace

SlashedZeroPage::SlashedZeroPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Slashed Zero"), "config07", parent) {
    CodeEdit = new QComboBox(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setEditable(true);
    // NoInsert keeps typed codes from being added as new combo items.
    CodeEdit->setInsertPolicy(QComboBox::NoInsert);
    CodeEdit->addItems({QStringLiteral("216"), QStringLiteral("232"), QStringLiteral("248")});
    // Three digits still allow values such as 999 or 20. code() rejects those and falls back to
    // current_.
    CodeEdit->lineEdit()->setMaxLength(3);
    CodeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    CodeEdit->setFixedWidth(70);
    FontBox = new QFontComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    Sample = new QLabel(this);
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setFixedSize(48, 48);
    Sample->setFrameShape(QFrame::StyledPanel);
    CellSample = new QLabel(this);
    CellSample->setAlignment(Qt::AlignCenter);
    CellSample->setFixedSize(48, 48);
    CellSample->setFrameShape(QFrame::StyledPanel);
    CellCode = new QLabel(this);
    CellCode->setObjectName(QStringLiteral("CellCode"));

    CharTable = new QTableWidget(kRows, kColumns, this);
    CharTable->setObjectName(QStringLiteral("CharTable"));
    CharTable->horizontalHeader()->hide();
    CharTable->verticalHeader()->hide();
    CharTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CharTable->setSelectionMode(QAbstractItemView::SingleSelection);
    CharTable->horizontalHeader()->setMinimumSectionSize(10);
    CharTable->verticalHeader()->setMinimumSectionSize(10);
    CharTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    CharTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    CharTable->horizontalHeader()->setDefaultSectionSize(22);
    CharTable->verticalHeader()->setDefaultSectionSize(20);
    // The table is 16 * 22 pixels wide and 14 * 20 pixels tall plus its frames. With the scroll
    // bars off, all 224 cells are visible at once.
    CharTable->setFixedSize(kColumns * 22 + 2 * CharTable->frameWidth(),
                            kRows * 20 + 2 * CharTable->frameWidth());
    CharTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CharTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* codeLabel = new QLabel(QStringLiteral("Slashed &Zero ASCII Character:"), this);
    codeLabel->setBuddy(CodeEdit);
    auto* fontLabel = new QLabel(QStringLiteral("&Font:"), this);
    fontLabel->setBuddy(FontBox);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    body()->addLayout(grid, 1);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(CodeEdit, 0, 1);
    grid->addWidget(Sample, 0, 2, 2, 1);
    grid->addWidget(fontLabel, 1, 0);
    grid->addWidget(FontBox, 1, 1);
    grid->addWidget(CharTable, 2, 0, 1, 3);
    auto* cell = new QGridLayout;
    cell->addWidget(CellSample, 0, 0);
    cell->addWidget(CellCode, 1, 0);
    cell->setRowStretch(2, 1);
    grid->addLayout(cell, 2, 3);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);

    // This runs before the font signal is connected, so fontChosen is not triggered here, and
    // fillTable is called directly.
    FontBox->setCurrentFont(QFont(QStringLiteral("Arial")));
    fillTable();
    connect(CodeEdit, &QComboBox::editTextChanged, this, [this] { codeTyped(); });
    // Ending the edit and picking a preset both go through codeLeft, which normalises the field.
    connect(CodeEdit->lineEdit(), &QLineEdit::editingFinished, this, [this] { codeLeft(); });
    connect(CodeEdit, &QComboBox::activated, this, [this] { codeLeft(); });
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this] { fontChosen(); });
    connect(CharTable, &QTableWidget::cellClicked, this, &SlashedZeroPage::cellClicked);
    connect(CharTable, &QTableWidget::cellDoubleClicked, this, &SlashedZeroPage::cellDoubleClicked);
}

void SlashedZeroPage::fillTable() {
    QFont font = FontBox->currentFont();
    font.setPointSize(10);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // Cell (row, column) holds code 32 + row * 16 + column. For example, row 11, column 8
            // gives 216. setItem replaces the cell's previous item.
            auto* item = new QTableWidgetItem(character(kFirst + row * kColumns + column));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(font);
            CharTable->setItem(row, column, item);
        }
    QFont big = FontBox->currentFont();
    big.setPointSize(20);
    Sample->setFont(big);
    CellSample->setFont(big);
}

void SlashedZeroPage::load(const core::Settings& s) {
    const int code = s.slashedZeroCode;
    // A stored code outside 32..255 is replaced by 216.
    current_ = code >= kFirst && code <= kLast ? code : 216;
    // Blocking the combo's signals keeps codeTyped from running, so loading does not report a
    // change.
    const QSignalBlocker block(CodeEdit);
    CodeEdit->setEditText(QString::number(current_));
    showCode(current_);
}

void SlashedZeroPage::apply(core::Settings& s) const { s.slashedZeroCode = code(); }

int SlashedZeroPage::code() const {
    bool ok = false;
    const int typed = CodeEdit->currentText().toInt(&ok);
    // Field text "20" parses but is below 32, and empty text fails to parse. Both return current_.
    return ok && typed >= kFirst && typed <= kLast ? typed : current_;
}

void SlashedZeroPage::showCode(int code) {
    Sample->setText(character(code));
    // This inverts the cell formula. For 216: (216 - 32) / 16 = 11 and 184 % 16 = 8, which gives
    // row 11, column 8.
    const int row = (code - kFirst) / kColumns;
    const int column = (code - kFirst) % kColumns;
    CharTable->setCurrentCell(row, column);
    // setCurrentCell does not emit cellClicked, so the cell preview is updated with a direct call.
    cellClicked(row, column);
}

void SlashedZeroPage::codeTyped() {
    // While typing, the sample follows the code typed so far.
    bool ok = false;
    const int typed = CodeEdit->currentText().toInt(&ok);
    // Partial input, such as "2" on the way to "216", clears the sample instead of showing code 2.
    if (ok && typed >= kFirst && typed <= kLast)
        Sample->setText(character(typed));
    else
        Sample->clear();
    // Every edit is reported as a change, even one that is not yet a valid code.
    emit changed();
}

void SlashedZeroPage::codeLeft() {
    const int c = code();
    // The field is rewritten only when it differs from the resolved code. The blocker keeps the
    // rewrite from running codeTyped again.
    if (CodeEdit->currentText() != QString::number(c)) {
        const QSignalBlocker block(CodeEdit);
        CodeEdit->setEditText(QString::number(c));
    }
    showCode(c);
}

void SlashedZeroPage::fontChosen() {
    fillTable();
    // The table was rebuilt, so the current code's cell is selected again and its preview is
    // redrawn in the new font.
    showCode(code());
}

void SlashedZeroPage::cellClicked(int row, int column) {
    // A single click previews the cell in CellSample and CellCode without changing the code.
    const int c = kFirst + row * kColumns + column;
    CellSample->setText(character(c));
    CellCode->setText(QString::number(c));
}

void SlashedZeroPage::cellDoubleClicked(int row, int column) {
    // This setEditText is not blocked, so codeTyped runs and reports a change. codeLeft then
    // selects the cell.
    CodeEdit->setEditText(QString::number(kFirst + row * kColumns + column));
    codeLeft();
}

}  // namespace kq::ui
