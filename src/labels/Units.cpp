/*
 * Converts lengths between the unit a layout shows and tenths of a millimetre. Each UnitContext
 * method switches on its unit. Characters depend on the font size and on whether the length runs
 * across a line or down the page, which across() and down() fix on a copy. storedToTenths and
 * tenthsToStored differ from toTenths and fromTenths only for characters. The free pixel functions
 * use the fixed 96 pixels per inch.
 */
#include "labels/Units.h"

#include <cmath>

namespace kq::labels {

double charactersPerCentimetre(double pointSize, bool across) {
    // A zero size falls back to 10 points, so the division below cannot divide by zero, and the
    // sign is dropped. Example: 10 points across gives 80 / 25.4 ≈ 3.15 characters per centimetre.
    const double size = std::fabs(pointSize) > 0 ? std::fabs(pointSize) : 10.0;
    return (across ? 80.0 : 145.3) / (2.54 * size);
}

namespace {
double charactersFactor(const UnitContext& c) {
    return charactersPerCentimetre(c.fontPointSize, c.landscape);
}
}  // namespace

double UnitContext::toTenths(double v) const {
    switch (unit) {
        case LengthUnit::MM:
            return v * 10.0;
        case LengthUnit::Inches:
            return v * 254.0;
        case LengthUnit::Pixels:
            // 254 / pixelsPerInch tenths per pixel, scaled by the zoom. At 96 pixels per inch and
            // 100 %, 96 pixels give 254 tenths.
            return v * (254.0 / pixelsPerInch) * zoomPercent / 100.0;
        case LengthUnit::Characters:
            // k characters fill a centimetre, 100 tenths.
            return v * 100.0 / charactersFactor(*this);
        case LengthUnit::Native:
            return v;
    }
    // Reached only for a value outside the enumerators, which passes unchanged.
    return v;
}

double UnitContext::fromTenths(double t) const {
    switch (unit) {
        case LengthUnit::MM:
            return t / 10.0;
        case LengthUnit::Inches:
            return t / 254.0;
        case LengthUnit::Pixels:
            return t / ((254.0 / pixelsPerInch) * zoomPercent / 100.0);
        case LengthUnit::Characters:
            return t * charactersFactor(*this) / 100.0;
        case LengthUnit::Native:
            return t;
    }
    return t;
}

UnitContext UnitContext::across() const {
    UnitContext c = *this;
    c.landscape = true;
    return c;
}

UnitContext UnitContext::down() const {
    UnitContext c = *this;
    c.landscape = false;
    return c;
}

double UnitContext::storedToTenths(double stored) const {
    // Characters read v × k / 10 here rather than v × 100 / k. At 10 points down the page k ≈
    // 5.72, so a stored 50 gives about 28.6 tenths.
    if (unit == LengthUnit::Characters) return stored * charactersFactor(*this) / 10.0;
    return toTenths(stored);
}

double UnitContext::tenthsToStored(double tenths) const {
    if (unit == LengthUnit::Characters) return tenths * 10.0 / charactersFactor(*this);
    return fromTenths(tenths);
}

std::string unitCaption(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::MM:
            return "mm";
        case LengthUnit::Inches:
            return "Inches";
        case LengthUnit::Pixels:
            return "Pixels";
        case LengthUnit::Characters:
            return "Chars";
        default:
            return "";
    }
}

double pixelsToTenths(double pixels, double zoomPercent) {
    // Divides by the zoom. At 200 %, 96 pixels give 254 × 100 / 200 = 127 tenths.
    return pixels * 254.0 / kScreenPixelsPerInch * 100.0 / zoomPercent;
}

int tenthsToPixels(double tenths, double zoomPercent) {
    // Inverse of pixelsToTenths, rounded to the nearest pixel: 127 tenths at 200 % give 96 pixels.
    return static_cast<int>(
        std::lround(tenths * kScreenPixelsPerInch / 254.0 * zoomPercent / 100.0));
}

}  // namespace kq::labels
