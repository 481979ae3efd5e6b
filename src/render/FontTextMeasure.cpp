/*
 * Measures text with Qt font metrics in designer pixels, so autosized elements get the width and
 * height their text needs at the current zoom.
 */
#include "render/FontTextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "core/Cp1252.h"

namespace kq::render {

namespace {
// Designer pixels: screen pixels at 96 per inch, times the zoom.
QFont designerFont(const labels::ReportFont& f, double zoom) {
    QFont font(QString::fromStdString(core::Cp1252::toUtf8(f.name)));
    // Points become 96-per-inch pixels times the zoom percent: 10 points at 100 % gives 13.33,
    // rounded to 13, with 1 as the least.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0 * zoom / 100.0))));
    font.setBold(f.style & labels::fsBold);
    font.setItalic(f.style & labels::fsItalic);
    return font;
}
}  // namespace

int FontTextMeasure::width(const labels::ReportFont& font, const std::string& text,
                           double zoom) const {
    const QFontMetricsF m(designerFont(font, zoom));
    // Rounded up so the measured box never cuts the text.
    return static_cast<int>(
        std::ceil(m.horizontalAdvance(QString::fromStdString(core::Cp1252::toUtf8(text)))));
}

int FontTextMeasure::height(const labels::ReportFont& font, double zoom) const {
    return static_cast<int>(std::ceil(QFontMetricsF(designerFont(font, zoom)).height()));
}

}  // namespace kq::render
