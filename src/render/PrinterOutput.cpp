#include "render/PrinterOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <stdexcept>

#include "render/CalibrationSheet.h"

namespace kq::render {

PrinterOutput::PrinterOutput(QPrinter& printer, const labels::LabelLayout& layout,
                             const LabelRenderer& renderer)
    : printer_(printer), layout_(layout), renderer_(renderer) {}

void PrinterOutput::preparePrinter(QPrinter& printer, const labels::PageSettings& page) {
    // width() and length() are the sheet as it lies, in tenths of a mm; the
    // paper size itself is given upright and turned by the orientation.
    const bool landscape = page.orientation() == labels::Orientation::Landscape;
    const double w = (landscape ? page.length() : page.width()) / 10.0;
    const double h = (landscape ? page.width() : page.length()) / 10.0;
    QPageLayout pl(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                   landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pl.setMode(QPageLayout::FullPageMode);
    printer.setFullPage(true);
    printer.setPageLayout(pl);
}

std::string PrinterOutput::deviceName() const {
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        return "PDF file \"" + printer_.outputFileName().toStdString() + "\"";
    return "printer \"" + printer_.printerName().toStdString() + "\"";
}

void PrinterOutput::begin() {
    preparePrinter(printer_, layout_.Page);
    firstPage_ = true;
    if (!painter_.begin(&printer_))
        throw std::runtime_error("The " + deviceName() + " could not be started.");
    // Full-page mode: device coordinates start at the sheet's corner.
    unitsPerMm_ = printer_.resolution() / 25.4;
}

void PrinterOutput::startPage(int page) {
    if (!firstPage_ && !printer_.newPage())
        throw std::runtime_error("The " + deviceName() + " refused a new page.");
    firstPage_ = false;
    // The corrections move the whole page: labels, and in the preview the
    // outlines, exactly as the printer will get them.
    painter_.setTransform(CalibrationSheet::calibrationTransform(calibration_, unitsPerMm_));
    if (outlineRecords_ >= 0)
        CalibrationSheet::drawPreviewOverlay(painter_, layout_.Page, page, outlineRecords_,
                                             unitsPerMm_);
}

void PrinterOutput::label(const labels::LabelPlacement& placement,
                          const labels::QueueRecord& record) {
    renderer_.renderLabel(painter_, record, QPointF(placement.left / 10.0, placement.top / 10.0),
                          unitsPerMm_);
}

void PrinterOutput::finish() {
    if (painter_.isActive() && !painter_.end())
        throw std::runtime_error("The " + deviceName() + " could not finish the print job.");
    if (printer_.printerState() == QPrinter::Error)
        throw std::runtime_error("The " + deviceName() + " reported an error.");
}

void PrinterOutput::abort() noexcept {
    if (!painter_.isActive()) return;
    printer_.abort();
    painter_.end();
}

}  // namespace kq::render
