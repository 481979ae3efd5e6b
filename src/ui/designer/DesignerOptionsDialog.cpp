/*
 * Builds a modal dialog of designer options and reads the edited values back. The constructor
 * fills the widgets from a DesignerSettings copy and from the layout's ruler flag and unit, which
 * are passed separately. settings() merges the widgets into that stored copy, so fields the dialog
 * does not show pass through unchanged. ruler() and unit() report the two layout values on their
 * own, letting the caller treat them apart from the designer settings. The frame colour and line
 * style controls follow the "show frames" box, and the Help button's request leaves through
 * helpRequested.
 */
#include "ui/designer/DesignerOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/widgets/ColorButton.h"
#include "ui/widgets/HelpButton.h"

namespace kq::ui {

namespace {

// A short digit-only field shared by the grid size and keyboard step; the validator is parented to
// the field, so it goes with the field.
QLineEdit* numberField(int value, QWidget* parent) {
    auto* e = new QLineEdit(QString::number(value), parent);
    // Up to three digits and nothing else, so the text is empty or a number from 0 to 999;
    // readNumber turns the empty and zero cases back into the old value.
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    e->setMaximumWidth(60);
    return e;
}

// A value of at least 1, or the old one when the text is no such number.
int readNumber(const QLineEdit* e, int old) {
    // For example "0" parses but fails v >= 1, and "" fails to parse; both keep the old value,
    // while "12" gives 12.
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok && v >= 1 ? v : old;
}

}  // namespace

// The grid check box shows the layout's ruler flag passed in as ruler, not s.Ruler; settings()
// later copies the box into Ruler as well.
DesignerOptionsDialog::DesignerOptionsDialog(const DesignerSettings& s, bool ruler,
                                             labels::LengthUnit unit, QWidget* parent)
    : QDialog(parent), settings_(s) {
    setWindowTitle(QStringLiteral("KQ Label Designer Options"));
    auto* layout = new QVBoxLayout(this);
    ShowGrid = new QCheckBox(QStringLiteral("&Show design grid"), this);
    ShowGrid->setChecked(ruler);
    layout->addWidget(ShowGrid);

    auto* form = new QFormLayout;
    Units = new QComboBox(this);
    // Each unit item carries its LengthUnit value as item data, so unit() and settings() read the
    // data and not the row index.
    Units->addItem(QStringLiteral("mm"), 0);
    Units->addItem(QStringLiteral("Inches"), 1);
    Units->addItem(QStringLiteral("Characters"), 3);
    // findData returns -1 for a unit with no item, and std::max then picks the first row (mm).
    Units->setCurrentIndex(std::max(0, Units->findData(static_cast<int>(unit))));
    form->addRow(QStringLiteral("&Units in:"), Units);
    layout->addLayout(form);

    auto* grid = new QGroupBox(QStringLiteral("Grid and keyboard (pixels)"), this);
    auto* g = new QGridLayout(grid);
    GridX = numberField(s.GridSizeX, grid);
    GridY = numberField(s.GridSizeY, grid);
    StepX = numberField(s.KeyboardMoveX, grid);
    StepY = numberField(s.KeyboardMoveY, grid);
    // Captions with their fields, so that the mnemonics work (and show).
    auto add = [grid, g](const QString& caption, QLineEdit* field, int row, int column) {
        auto* label = new QLabel(caption, grid);
        label->setBuddy(field);
        g->addWidget(label, row, column);
        g->addWidget(field, row, column + 1);
    };
    add(QStringLiteral("Grid &width:"), GridX, 0, 0);
    add(QStringLiteral("Grid hei&ght:"), GridY, 0, 2);
    add(QStringLiteral("Keyboard step &X:"), StepX, 1, 0);
    add(QStringLiteral("Keyboard step &Y:"), StepY, 1, 2);
    layout->addWidget(grid);

    auto* frames = new QGroupBox(this);
    auto* f = new QFormLayout(frames);
    ShowFrames = new QCheckBox(QStringLiteral("Show component &frames at design time"), frames);
    ShowFrames->setChecked(s.ShowComponentFrames);
    FrameColor = new ColorButton(QStringLiteral("Colour..."), frames);
    FrameColor->setColor(s.ComponentFrameColor);
    FrameStyle = new QComboBox(frames);
    FrameStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")});
    // A stored style outside the three rows would leave the box with no valid current index; the
    // clamp maps it to the nearest row.
    FrameStyle->setCurrentIndex(std::clamp(s.ComponentFrameStyle, 0, 2));
    f->addRow(ShowFrames);
    f->addRow(QStringLiteral("&Colour:"), FrameColor);
    f->addRow(QStringLiteral("&Line:"), FrameStyle);
    layout->addWidget(frames);
    connect(ShowFrames, &QCheckBox::toggled, this, &DesignerOptionsDialog::framesToggled);
    // Run once by hand so the colour and line controls start enabled or disabled to match the
    // check box; the connection only reacts to later toggles.
    framesToggled();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Help = new HelpButton(QStringLiteral("kqdes_options"), this);
    // Added with HelpRole so the button box places it with the other buttons without it accepting
    // or rejecting the dialog.
    buttons->addButton(Help, QDialogButtonBox::HelpRole);
    connect(Help, &HelpButton::helpRequested, this, &DesignerOptionsDialog::helpRequested);
    layout->addWidget(buttons);
}

void DesignerOptionsDialog::framesToggled() {
    FrameColor->setEnabled(ShowFrames->isChecked());
    FrameStyle->setEnabled(ShowFrames->isChecked());
}

DesignerSettings DesignerOptionsDialog::settings() const {
    // Starting from the stored copy keeps every setting the dialog has no widget for.
    DesignerSettings s = settings_;
    s.GridSizeX = readNumber(GridX, s.GridSizeX);
    s.GridSizeY = readNumber(GridY, s.GridSizeY);
    s.KeyboardMoveX = readNumber(StepX, s.KeyboardMoveX);
    s.KeyboardMoveY = readNumber(StepY, s.KeyboardMoveY);
    s.ShowComponentFrames = ShowFrames->isChecked();
    s.ComponentFrameColor = FrameColor->color();
    s.ComponentFrameStyle = FrameStyle->currentIndex();
    s.Ruler = ShowGrid->isChecked();
    s.Units = Units->currentData().toInt();
    return s;
}

bool DesignerOptionsDialog::ruler() const { return ShowGrid->isChecked(); }

labels::LengthUnit DesignerOptionsDialog::unit() const {
    return static_cast<labels::LengthUnit>(Units->currentData().toInt());
}

}  // namespace kq::ui
