#include "labels/Units.h"

#include <cmath>

namespace kq::labels {

double charactersPerCentimetre(double pointSize, bool across) {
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
        case TQRUnit::MM:
            return v * 10.0;
        case TQRUnit::Inches:
            return v * 254.0;
        case TQRUnit::Pixels:
            return v * (254.0 / pixelsPerInch) * zoomPercent / 100.0;
        case TQRUnit::Characters:
            // k characters fill a centimetre, 100 tenths.
            return v * 100.0 / charactersFactor(*this);
        case TQRUnit::Native:
            return v;
    }
    return v;
}

double UnitContext::fromTenths(double t) const {
    switch (unit) {
        case TQRUnit::MM:
            return t / 10.0;
        case TQRUnit::Inches:
            return t / 254.0;
        case TQRUnit::Pixels:
            return t / ((254.0 / pixelsPerInch) * zoomPercent / 100.0);
        case TQRUnit::Characters:
            return t * charactersFactor(*this) / 100.0;
        case TQRUnit::Native:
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
    if (unit == TQRUnit::Characters) return stored * charactersFactor(*this) / 10.0;
    return toTenths(stored);
}

double UnitContext::tenthsToStored(double tenths) const {
    if (unit == TQRUnit::Characters) return tenths * 10.0 / charactersFactor(*this);
    return fromTenths(tenths);
}

std::string unitCaption(TQRUnit unit) {
    switch (unit) {
        case TQRUnit::MM:
            return "mm";
        case TQRUnit::Inches:
            return "Inches";
        case TQRUnit::Pixels:
            return "Pixels";
        case TQRUnit::Characters:
            return "Chars";
        default:
            return "";
    }
}

double pixelsToTenths(double pixels, double zoomPercent) {
    return pixels * 254.0 / kScreenPixelsPerInch * 100.0 / zoomPercent;
}

int tenthsToPixels(double tenths, double zoomPercent) {
    return static_cast<int>(
        std::lround(tenths * kScreenPixelsPerInch / 254.0 * zoomPercent / 100.0));
}

}  // namespace kq::labels
