/*
 * Builds the "Label Print Options" dialog around its own PrintOptionsModel, made from the queue
 * count and the page settings. Each edit to a widget sets one model field, and then showModel
 * rewrites every widget from the model, so page count, ranges and enabled states always follow the
 * model's rules. showing_ keeps the writes made inside showModel from feeding back into the model.
 * The calibration and help buttons only re-emit signals for the owner to handle. apply copies the
 * model into a page when the owner accepts.
 */
#include "ui/printing/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/HelpButton.h"

namespace kq::ui {

PrintOptionsDialog::PrintOptionsDialog(std::int64_t labelsInQueue, const labels::PageSettings& page,
                                       QWidget* parent)
    : QDialog(parent), model_(labelsInQueue, page) {
    setWindowTitle(QStringLiteral("Label Print Options"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Labels in Print Queue:  %1").arg(labelsInQueue)));
    top->addWidget(new QLabel(QStringLiteral("Labels per label sheet: %1").arg(model_.perSheet())));

    auto* print = new QGroupBox(QStringLiteral("Print"));
    auto* pg = new QGridLayout(print);
    all_ = new QRadioButton(QStringLiteral("&All pages"));
    range_ = new QRadioButton(QStringLiteral("&Print pages from:"));
    first_ = new QSpinBox;
    last_ = new QSpinBox;
    // Both fields start with the widest range. showModel then narrows first_'s maximum and last_'s
    // range to what the model allows.
    for (auto* f : {first_, last_}) f->setRange(1, labels::PrintOptionsModel::kMaxPage);
    pagesText_ = new QLabel;
    pg->addWidget(all_, 0, 0);
    pg->addWidget(pagesText_, 0, 1, 1, 3);
    pg->addWidget(range_, 1, 0);
    pg->addWidget(first_, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("to:")), 1, 2);
    pg->addWidget(last_, 1, 3);
    top->addWidget(print);

    auto* firstPage = new QGroupBox(QStringLiteral("First page"));
    auto* fl = new QHBoxLayout(firstPage);
    auto* startLabel = new QLabel(QStringLiteral("&Start printing at label # "));
    start_ = new QSpinBox;
    startLabel->setBuddy(start_);
    fl->addWidget(startLabel);
    fl->addWidget(start_);
    // The hint text shows the same range that start_ is limited to below.
    fl->addWidget(new QLabel(QStringLiteral("[1..%1]").arg(model_.perSheet())));
    fl->addStretch();
    top->addWidget(firstPage);

    reverse_ = new QCheckBox(QStringLiteral("&Reverse print order"));
    top->addWidget(reverse_);

    // Where the printer really puts the labels: a test sheet and the
    // printer's corrections.
    auto* calibration = new QHBoxLayout;
    auto* sheet = new QPushButton(QStringLiteral("Print calibration sheet"));
    auto* calibrate = new QPushButton(QStringLiteral("Printer calibration..."));
    calibration->addWidget(sheet);
    calibration->addWidget(calibrate);
    calibration->addStretch();
    top->addLayout(calibration);
    connect(sheet, &QPushButton::clicked, this, &PrintOptionsDialog::calibrationSheetRequested);
    connect(calibrate, &QPushButton::clicked, this, &PrintOptionsDialog::calibrationRequested);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    auto* help = new HelpButton(QStringLiteral("print_options"), nullptr);
    help->setAutoDefault(true);  // Enter on the focused button asks for help
    // OK is the default button, so Enter accepts the dialog unless the help button has focus.
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &HelpButton::helpRequested, this, &PrintOptionsDialog::helpRequested);

    // The start range is set only once, because the per-sheet count does not change while the
    // dialog is open.
    start_->setRange(1, model_.perSheet());
    // The first fill runs before any handler is connected, so it cannot write back into the model.
    showModel();
    if (!model_.allPages()) first_->setFocus();

    // Only all_ is watched. The two radio buttons share the group box, so checking range_ unchecks
    // all_ and this one handler covers both.
    connect(all_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        model_.setAllPages(on);
        showModel();
        if (!on) first_->setFocus();
    });
    connect(start_, &QSpinBox::valueChanged, this, [this](int v) {
        if (showing_) return;
        model_.setStartAt(v);
        showModel();
    });
    connect(first_, &QSpinBox::valueChanged, this, [this](int v) {
        if (showing_) return;
        model_.setFirstPage(v);
        showModel();
    });
    connect(last_, &QSpinBox::valueChanged, this, [this](int v) {
        if (showing_) return;
        model_.setLastPage(v);
        showModel();
    });
    // Reverse affects no other widget, so it updates the model without calling showModel.
    connect(reverse_, &QCheckBox::toggled, this, [this](bool on) { model_.setReverse(on); });
}

void PrintOptionsDialog::showModel() {
    // While showing_ is true, the handlers ignore the value changes made below.
    showing_ = true;
    pagesText_->setText(QStringLiteral("%1 page(s) to print").arg(model_.pages()));
    // Maximum and range are set before the values, so each setValue is clamped to the new limits
    // and not the old ones.
    first_->setMaximum(model_.pageMaximum());
    last_->setRange(model_.lastPageMinimum(), model_.pageMaximum());
    first_->setValue(model_.firstPage());
    last_->setValue(model_.lastPage());
    // Both radio buttons are set explicitly, so the view matches the model even when neither was
    // checked before.
    all_->setChecked(model_.allPages());
    range_->setChecked(!model_.allPages());
    first_->setEnabled(!model_.allPages());
    last_->setEnabled(!model_.allPages());
    start_->setValue(model_.startAt());
    start_->setEnabled(model_.startEnabled());
    reverse_->setChecked(model_.reverse());
    showing_ = false;
}

}  // namespace kq::ui
