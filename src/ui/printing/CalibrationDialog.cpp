/*
 * Builds the printer calibration dialog. Four spin boxes hold the offsets and scales; every change
 * is packed by calibration() into a core::Calibration and handed to CalibrationPreview, which
 * repaints. The preview scales the sheet to fit the widget and draws the label outlines twice:
 * plain in grey, then in red under the calibration transform, so the gap between them shows the
 * correction. OK and Cancel only accept or reject the dialog, while the sheet button emits the
 * values as they stand.
 */
#include "ui/printing/CalibrationDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "render/CalibrationSheet.h"
#include "ui/widgets/HelpButton.h"

namespace kq::ui {

using core::PrinterCalibration;

CalibrationPreview::CalibrationPreview(const labels::PageSettings& page, QWidget* parent)
    : QWidget(parent), page_(page) {
    setMinimumSize(200, 260);
}

void CalibrationPreview::setCalibration(const core::Calibration& c) {
    calibration_ = c;
    update();
}

void CalibrationPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(160, 160, 160));
    // The page's width and length are divided by 10 for the sheet size; the max with 1 keeps a
    // zero-sized page from dividing by zero below.
    const double sheetW = std::max(1.0, page_.width() / 10.0);
    const double sheetH = std::max(1.0, page_.length() / 10.0);
    const double margin = 8;
    // Pixels per millimetre, the whole sheet in view.
    const double u = std::min((width() - 2 * margin) / sheetW, (height() - 2 * margin) / sheetH);
    // Centres the sheet. For a 300x400 widget and a 210x297 sheet, u = min(284/210, 384/297) ≈
    // 1.29, so the sheet is about 272x384 px, shifted about 14 px across and 8 px down.
    p.translate((width() - sheetW * u) / 2, (height() - sheetH * u) / 2);
    p.fillRect(QRectF(0, 0, sheetW * u, sheetH * u), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // The grey outlines are drawn before any calibration, so they show where the labels really lie
    // on the sheet.
    render::CalibrationSheet::drawOutlines(p, page_, u);
    // The true argument combines the calibration transform with the centring translation instead
    // of replacing it.
    p.setTransform(render::CalibrationSheet::calibrationTransform(calibration_, u), true);
    p.setPen(QPen(QColor(220, 0, 0), 1));
    render::CalibrationSheet::drawOutlines(p, page_, u);
}

namespace {

QDoubleSpinBox* numberField(double min, double max, const QString& suffix, double value) {
    auto* f = new QDoubleSpinBox;
    f->setDecimals(PrinterCalibration::kDecimals);
    f->setRange(min, max);
    f->setSingleStep(0.1);
    f->setSuffix(suffix);
    // The start value is set before any connection exists, so it sends nothing to the preview.
    f->setValue(value);
    // The picture follows every keystroke, not only finished numbers.
    f->setKeyboardTracking(true);
    return f;
}

}  // namespace

CalibrationDialog::CalibrationDialog(const QString& printerName, const labels::PageSettings& page,
                                     const core::Calibration& current, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Printer Calibration"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    left->addWidget(new QLabel(QStringLiteral("Printer: %1").arg(printerName)));
    auto* intro = new QLabel(QStringLiteral(
        "Print the calibration sheet, hold it against a label sheet and measure how far the "
        "printed outlines lie from the labels. Enter the corrections here; they apply to every "
        "printout on this printer, never to the layout."));
    intro->setWordWrap(true);
    intro->setMaximumWidth(320);
    left->addWidget(intro);

    // Both offsets share one range symmetric around zero; both scales share kMinScale to
    // kMaxScale, shown in percent.
    const double maxOffset = PrinterCalibration::kMaxOffset;
    offsetX_ = numberField(-maxOffset, maxOffset, QStringLiteral(" mm"), current.offsetX);
    offsetY_ = numberField(-maxOffset, maxOffset, QStringLiteral(" mm"), current.offsetY);
    scaleX_ = numberField(PrinterCalibration::kMinScale, PrinterCalibration::kMaxScale,
                          QStringLiteral(" %"), current.scaleX);
    scaleY_ = numberField(PrinterCalibration::kMinScale, PrinterCalibration::kMaxScale,
                          QStringLiteral(" %"), current.scaleY);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Offset &across (right):"), offsetX_);
    form->addRow(QStringLiteral("Offset &down:"), offsetY_);
    form->addRow(QStringLiteral("Scale a&cross:"), scaleX_);
    form->addRow(QStringLiteral("Scale do&wn:"), scaleY_);
    left->addLayout(form);
    printSheet_ = new QPushButton(QStringLiteral("Print calibration &sheet"));
    left->addWidget(printSheet_);
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    // The help button gets no parent here; adding it to the layout puts it into the dialog.
    auto* help = new HelpButton(QStringLiteral("calibration"), nullptr);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    left->addLayout(buttons);

    preview_ = new CalibrationPreview(page);
    // The preview starts from current as read back through the fields, so a stored value outside a
    // field's range shows clamped.
    preview_->setCalibration(calibration());
    top->addWidget(preview_, 1);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &HelpButton::helpRequested, this, &CalibrationDialog::helpRequested);
    connect(printSheet_, &QPushButton::clicked, this,
            [this] { emit printSheetRequested(calibration()); });
    // Each of the four fields repaints the preview on every change, with all four values read
    // afresh.
    for (auto* f : {offsetX_, offsetY_, scaleX_, scaleY_})
        connect(f, &QDoubleSpinBox::valueChanged, this,
                [this] { preview_->setCalibration(calibration()); });
}

core::Calibration CalibrationDialog::calibration() const {
    // The aggregate is built in the order offsetX, offsetY, scaleX, scaleY.
    return {offsetX_->value(), offsetY_->value(), scaleX_->value(), scaleY_->value()};
}

}  // namespace kq::ui
