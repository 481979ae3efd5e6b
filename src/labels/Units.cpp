#include "labels/Units.h"

#include <cmath>

namespace kq::labels {

namespace {
double charactersFactor(const UnitContext& c) {
    const double size = std::fabs(c.fontPointSize) > 0 ? std::fabs(c.fontPointSize) : 10.0;
    return (c.landscape ? 80.0 : 145.3) / (2.54 * size);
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
            return v * charactersFactor(*this) / 10.0;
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
            return t * 10.0 / charactersFactor(*this);
        case TQRUnit::Native:
            return t;
    }
    return t;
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
