#include "labels/TextMeasure.h"

#include <cmath>

namespace kq::labels {

namespace {
double emPixels(const ReportFont& font, double zoom) {
    return font.size * 96.0 / 72.0 * zoom / 100.0;
}
}  // namespace

int TextMeasure::width(const ReportFont& font, const std::string& text, double zoom) const {
    const double perChar = (font.style & fsBold) ? 0.6 : 0.55;
    return static_cast<int>(std::ceil(emPixels(font, zoom) * perChar * text.size()));
}

int TextMeasure::height(const ReportFont& font, double zoom) const {
    // Ascent plus descent of the common sans fonts is about 1.15 em.
    return static_cast<int>(std::ceil(emPixels(font, zoom) * 1.15));
}

}  // namespace kq::labels
