#pragma once
// The unit a layout shows its lengths in, and conversion to and from the
// tenths of a millimetre in which every length is held.

#include <string>

namespace kq::labels {

// Stored as this ordinal in the layout file.
enum class TQRUnit { MM = 0, Inches = 1, Pixels = 2, Characters = 3, Native = 4 };

constexpr double kScreenPixelsPerInch = 96.0;

struct UnitContext {
    TQRUnit unit = TQRUnit::MM;
    double pixelsPerInch = kScreenPixelsPerInch;
    double zoomPercent = 100.0;
    double fontPointSize = 10.0;  // the layout font's absolute size
    bool landscape = false;       // picks the characters factor

    double toTenths(double value) const;
    double fromTenths(double tenths) const;
};

// "mm", "Inches", "Pixels", "Chars", or empty for any other unit.
std::string unitCaption(TQRUnit unit);

// Designer pixels at a zoom <-> tenths of a millimetre.
double pixelsToTenths(double pixels, double zoomPercent);
int tenthsToPixels(double tenths, double zoomPercent);

}  // namespace kq::labels
