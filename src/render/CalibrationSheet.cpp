/*
 * Draws label-sheet geometry in millimetres times a units-per-millimetre factor. For the printed
 * calibration sheet it draws rulers, outlines, corner crosses and label numbers. For the print
 * preview it draws dashed outlines with notes on the start position and the page range. Page
 * settings are tenths of a millimetre and are divided by 10 before use. print() prepares the
 * printer, puts the calibration transform on the painter and only then draws, so the offsets and
 * scales act on every line of the sheet.
 */
#include "render/CalibrationSheet.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Cp1252.h"
#include "labels/SheetPlacement.h"
#include "render/PrinterOutput.h"

namespace kq::render {

namespace {

// Ruler: the base line lies inside the border most printers cannot print.
constexpr double kRulerBase = 5.0;  // mm from the edge
// Tick lengths in mm: 4 at every tenth millimetre, 2.5 at every fifth and 1.5 for the rest.
constexpr double kTickMm = 1.5, kTickFive = 2.5, kTickTen = 4.0;
constexpr double kCross = 3.0;  // half the length of a corner cross's arm

QFont fontOfHeight(double mm, double unitsPerMm) {
    QFont f(QStringLiteral("Liberation Sans"));
    // The pixel size is the height in device units, at least 1. For example, 2.2 mm at 600 dpi (u
    // about 23.62) gives 52.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(mm * unitsPerMm))));
    return f;
}

QPen thinPen(double mm, double unitsPerMm, const QColor& colour = Qt::black,
             Qt::PenStyle style = Qt::SolidLine) {
    // The width is in device units. Flat caps end each line exactly at its end point, so ticks
    // keep their lengths.
    QPen pen(colour, mm * unitsPerMm, style, Qt::FlatCap);
    return pen;
}

QRectF scaled(const QRectF& r, double u) {
    return QRectF(r.left() * u, r.top() * u, r.width() * u, r.height() * u);
}

void drawRulers(QPainter& p, double sheetW, double sheetH, double u) {
    p.setPen(thinPen(0.15, u));
    p.setFont(fontOfHeight(2.2, u));
    const QFontMetricsF fm(p.font(), p.device());
    // Both ruler bases run 5 mm in from the top and left edges, and the ticks grow inward from
    // them.
    p.drawLine(QPointF(0, kRulerBase * u), QPointF(sheetW * u, kRulerBase * u));
    p.drawLine(QPointF(kRulerBase * u, 0), QPointF(kRulerBase * u, sheetH * u));
    const auto tick = [](int mm) {
        return mm % 10 == 0 ? kTickTen : mm % 5 == 0 ? kTickFive : kTickMm;
    };
    for (int x = 0; x <= static_cast<int>(sheetW); ++x) {
        const double len = tick(x);
        p.drawLine(QPointF(x * u, kRulerBase * u), QPointF(x * u, (kRulerBase + len) * u));
        // Numbers are drawn every 10 mm, with none at 0, where both rulers meet.
        if (x % 10 == 0 && x > 0) {
            const QString n = QString::number(x);
            p.drawText(QPointF(x * u + 0.4 * u, (kRulerBase + kTickTen) * u), n);
        }
    }
    for (int y = 0; y <= static_cast<int>(sheetH); ++y) {
        const double len = tick(y);
        p.drawLine(QPointF(kRulerBase * u, y * u), QPointF((kRulerBase + len) * u, y * u));
        // The vertical ruler's numbers hang below their tick by the font's ascent, beside the 5 mm
        // ticks.
        if (y % 10 == 0 && y > 0)
            p.drawText(QPointF((kRulerBase + kTickFive + 0.3) * u, y * u + fm.ascent() + 0.3 * u),
                       QString::number(y));
    }
}

}  // namespace

QTransform CalibrationSheet::calibrationTransform(const core::Calibration& c, double unitsPerMm) {
    QTransform t;
    // The later scale acts on the point first, so x mm maps to x*scaleX/100 + offsetX mm. With
    // offsetX 1 and scaleX 101, 100 mm lands at 102 mm.
    t.translate(c.offsetX * unitsPerMm, c.offsetY * unitsPerMm);
    t.scale(c.scaleX / 100.0, c.scaleY / 100.0);
    return t;
}

QRectF CalibrationSheet::labelRect(const labels::PageSettings& page, int index) {
    // At least one row, so a layout without rows does not divide by zero.
    const int rows = std::max(1, page.rows());
    // Labels are counted column by column: with 7 rows, index 9 is column 1, row 2.
    const int column = index / rows, row = index % rows;
    const double left = page.LeftMargin + column * (page.labelWidth() + page.ColumnSpace);
    const double top = page.TopMargin + row * (page.labelHeight() + page.RowSpace);
    return QRectF(left / 10.0, top / 10.0, page.labelWidth() / 10.0, page.labelHeight() / 10.0);
}

void CalibrationSheet::drawOutlines(QPainter& p, const labels::PageSettings& page,
                                    double unitsPerMm) {
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < page.labelsPerSheet(); ++i)
        p.drawRect(scaled(labelRect(page, i), unitsPerMm));
}

void CalibrationSheet::draw(QPainter& p, const labels::PageSettings& page, double u,
                            const QString& caption) {
    // Save and restore keep the caller's pen, font and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    drawRulers(p, page.width() / 10.0, page.length() / 10.0, u);

    p.setPen(thinPen(0.2, u));
    drawOutlines(p, page, u);
    for (int i = 0; i < page.labelsPerSheet(); ++i) {
        const QRectF r = labelRect(page, i);
        // Each corner gets a cross whose arms reach 3 mm to each side.
        for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            p.drawLine(QPointF((c.x() - kCross) * u, c.y() * u),
                       QPointF((c.x() + kCross) * u, c.y() * u));
            p.drawLine(QPointF(c.x() * u, (c.y() - kCross) * u),
                       QPointF(c.x() * u, (c.y() + kCross) * u));
        }
        // The number fits the label: at most 8 mm, at least readable.
        const double height = std::clamp(std::min(r.height(), r.width()) * 0.3, 1.5, 8.0);
        // A 38 by 21 mm label gives 6.3 mm numbers, while a 100 by 60 mm label is held at 8.
        p.setFont(fontOfHeight(height, u));
        p.drawText(scaled(r, u), Qt::AlignCenter, QString::number(i + 1));
    }
    if (!caption.isEmpty()) {
        p.setFont(fontOfHeight(2.5, u));
        // The caption sits 6 mm above the sheet's bottom edge, to the right of the vertical
        // ruler's ticks.
        p.drawText(QPointF((kRulerBase + kTickTen + 2) * u, (page.length() / 10.0 - 6) * u),
                   caption);
    }
    p.restore();
}

void CalibrationSheet::drawPreviewOverlay(QPainter& p, const labels::PageSettings& page,
                                          int runPage, int recordCount, double u) {
    const int perSheet = std::max(1, page.labelsPerSheet());
    // A start position outside 1 to the labels per sheet counts as 1.
    const int startAt = page.StartAt >= 1 && page.StartAt <= perSheet ? page.StartAt : 1;
    const int pageFrom = std::max<int>(1, page.PageFrom);
    const int pages = labels::SheetPlacement::pagesNeeded(recordCount, startAt, perSheet);
    // The last printed page never goes past the pages the run needs.
    const int pageTo = std::min<int>(page.PageTo, pages);
    const QColor blue(0, 90, 200);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(thinPen(0.25, u, blue, Qt::DashLine));
    drawOutlines(p, page, u);
    // Only the first printed page shows the skipped positions and the start label.
    if (runPage == pageFrom) {
        // The positions the start option leaves empty on the first sheet.
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(QColor(0, 90, 200, 60), Qt::BDiagPattern));
        for (int i = 0; i < startAt - 1; ++i) p.drawRect(scaled(labelRect(page, i), u));
        const QRectF start = labelRect(page, startAt - 1);
        p.setPen(thinPen(0.6, u, blue));
        p.setBrush(Qt::NoBrush);
        p.drawRect(scaled(start, u));
        p.setFont(fontOfHeight(2.5, u));
        // Bottom left, where label layouts seldom print.
        p.drawText(QPointF((start.left() + 1) * u, (start.bottom() - 1) * u),
                   QStringLiteral("Start at label %1").arg(startAt));
    }
    p.setPen(blue);
    p.setFont(fontOfHeight(3.0, u));
    // With PageFrom 1 and PageTo at or past the last page, the whole run counts as printed.
    const QString range = pageFrom == 1 && pageTo >= pages
                              ? QStringLiteral("all pages printed")
                              : QStringLiteral("pages %1 to %2 printed").arg(pageFrom).arg(pageTo);
    // The line sits 2 mm above the top margin but at least 4 mm from the edge: TopMargin 100 gives
    // 8 mm, and TopMargin 30 gives 4.
    p.drawText(QPointF(3 * u, std::max(4.0, page.TopMargin / 10.0 - 2) * u),
               QStringLiteral("Page %1 of %2 - %3 - start at label %4")
                   .arg(runPage)
                   .arg(pages)
                   .arg(range)
                   .arg(startAt));
    p.restore();
}

void CalibrationSheet::print(QPrinter& printer, const labels::PageSettings& page,
                             const core::Calibration& c, const std::string& printerName) {
    PrinterOutput::preparePrinter(printer, page);
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("The calibration sheet could not be printed on " + printerName +
                                 ".");
    // Device units per millimetre, from the printer's dots per inch.
    const double u = printer.resolution() / 25.4;
    p.setTransform(calibrationTransform(c, u));
    const QString caption =
        QStringLiteral("Calibration sheet %1 - %2: offset %3 / %4 mm, scale %5 / %6 %")
            .arg(QString::fromStdString(core::Cp1252::toUtf8(page.LabelName)),
                 QString::fromStdString(printerName),
                 QString::fromStdString(core::PrinterCalibration::number(c.offsetX)),
                 QString::fromStdString(core::PrinterCalibration::number(c.offsetY)),
                 QString::fromStdString(core::PrinterCalibration::number(c.scaleX)),
                 QString::fromStdString(core::PrinterCalibration::number(c.scaleY)));
    draw(p, page, u, caption);
    // A failed end or a printer in error state also counts as not printed.
    if (!p.end() || printer.printerState() == QPrinter::Error)
        throw std::runtime_error("The calibration sheet could not be printed on " + printerName +
                                 ".");
}

}  // namespace kq::render
