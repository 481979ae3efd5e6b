#pragma once
// The calibration sheet and the label outlines of the print preview. The
// sheet is one page of the layout's label sheet: every label's outline, a
// cross at each corner, the label numbers and a millimetre ruler along the
// top and the left edge, to be held against a real label sheet. Both draw
// in millimetres times unitsPerMm from the sheet's top-left corner; the
// printer's corrections are the painter's transform (calibrationTransform).

#include <QPainter>
#include <QPrinter>
#include <QTransform>
#include <string>

#include "core/PrinterCalibration.h"
#include "labels/PageSettings.h"

namespace kq::render {

class CalibrationSheet {
  public:
    // Device coordinates of a point the layout places at p, with the
    // corrections applied: offset, then scale from the sheet's corner.
    static QTransform calibrationTransform(const core::Calibration& c, double unitsPerMm);

    // Label i (column by column, 0-based) of the sheet, in millimetres.
    static QRectF labelRect(const labels::PageSettings& page, int index);

    // The whole sheet drawing. caption: a line in the bottom margin.
    static void draw(QPainter& p, const labels::PageSettings& page, double unitsPerMm,
                     const QString& caption = {});
    // Only the labels' outlines, in the painter's current pen.
    static void drawOutlines(QPainter& p, const labels::PageSettings& page, double unitsPerMm);

    // What the preview shows over page runPage of a run of recordCount
    // labels: the outlines, the positions left empty before the start,
    // and a line naming the page, the printed range and the start.
    static void drawPreviewOverlay(QPainter& p, const labels::PageSettings& page, int runPage,
                                   int recordCount, double unitsPerMm);

    // Prints the sheet as one page on the printer (paper of the layout,
    // full page) with the corrections. Throws std::runtime_error naming
    // the device when it cannot be printed.
    static void print(QPrinter& printer, const labels::PageSettings& page,
                      const core::Calibration& c, const std::string& printerName);
};

}  // namespace kq::render
