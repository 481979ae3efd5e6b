/*
 * A dialog that edits a band's frame: which sides are drawn, line width, line style, frame colour
 * and the band's background colour. The constructor keeps a copy of the band and fills the
 * controls from it. band() returns that copy with the control values written back, so every other
 * field passes through unchanged. The Help button's request leaves as the dialog's helpRequested
 * signal.
 */
#include "ui/designer/FrameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/ColorButton.h"
#include "ui/widgets/HelpButton.h"

namespace kq::ui {

FrameDialog::FrameDialog(const labels::LabelBand& band, QWidget* parent)
    : QDialog(parent), band_(band) {
    setWindowTitle(QStringLiteral("Frame"));
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGroupBox(QStringLiteral("Frame lines"), this);
    auto* grid = new QGridLayout(lines);
    DrawTop = new QCheckBox(QStringLiteral("&Top"), lines);
    DrawBottom = new QCheckBox(QStringLiteral("&Bottom"), lines);
    DrawLeft = new QCheckBox(QStringLiteral("&Left"), lines);
    DrawRight = new QCheckBox(QStringLiteral("&Right"), lines);
    DrawTop->setChecked(band.Frame.drawTop);
    DrawBottom->setChecked(band.Frame.drawBottom);
    DrawLeft->setChecked(band.Frame.drawLeft);
    DrawRight->setChecked(band.Frame.drawRight);
    // The checkboxes sit like the sides of a box: Top in row 0, Left and Right in row 1 at columns
    // 0 and 2, Bottom in row 2, with the centre cell empty.
    grid->addWidget(DrawTop, 0, 1);
    grid->addWidget(DrawLeft, 1, 0);
    grid->addWidget(DrawRight, 1, 2);
    grid->addWidget(DrawBottom, 2, 1);
    layout->addWidget(lines);

    auto* form = new QFormLayout;
    Width = new QSpinBox(this);
    Width->setRange(1, 50);
    // A stored width below 1 shows as 1 (0 becomes 1), and QSpinBox clamps anything above 50, so
    // band() can write back a changed width even when the user touched nothing.
    Width->setValue(std::max(1, band.Frame.width));
    Style = new QComboBox(this);
    Style->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                     QStringLiteral("Dash dot"), QStringLiteral("Dash dot dot")});
    // The index selects one of the five styles in order. Out-of-range values show as the nearest
    // one (7 as "Dash dot dot", -1 as "Solid"), and that index is what band() returns.
    Style->setCurrentIndex(std::clamp(band.Frame.style, 0, 4));
    FrameColor = new ColorButton(QStringLiteral("Colour..."), this);
    FrameColor->setColor(band.Frame.color);
    Background = new ColorButton(QStringLiteral("Colour..."), this);
    Background->setColor(band.Color);
    form->addRow(QStringLiteral("&Width:"), Width);
    form->addRow(QStringLiteral("&Style:"), Style);
    form->addRow(QStringLiteral("Frame &colour:"), FrameColor);
    form->addRow(QStringLiteral("Back&ground colour:"), Background);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Help = new HelpButton(QStringLiteral("kqdes_frame"), this);
    buttons->addButton(Help, QDialogButtonBox::HelpRole);
    // This is the signal that DesignerWindow::forwardHelp connects.
    connect(Help, &HelpButton::helpRequested, this, &FrameDialog::helpRequested);
    layout->addWidget(buttons);
}

labels::LabelBand FrameDialog::band() const {
    labels::LabelBand b = band_;
    b.Frame.drawTop = DrawTop->isChecked();
    b.Frame.drawBottom = DrawBottom->isChecked();
    b.Frame.drawLeft = DrawLeft->isChecked();
    b.Frame.drawRight = DrawRight->isChecked();
    b.Frame.width = Width->value();
    b.Frame.style = Style->currentIndex();
    b.Frame.color = FrameColor->color();
    // The second colour button sets the band's own Color, not a frame field.
    b.Color = Background->color();
    return b;
}

}  // namespace kq::ui
