#pragma once
// The unit a layout shows its lengths in, and conversion to and from the
// tenths of a millimetre in which every length is held.

#include <string>

namespace kq::labels {

// Stored as this ordinal in the layout file.
enum class LengthUnit { MM = 0, Inches = 1, Pixels = 2, Characters = 3, Native = 4 };

constexpr double kScreenPixelsPerInch = 96.0;

// Characters per centimetre of a font of this point size (its absolute
// value; 0 counts as 10): 80 / (2.54 × size) across a line, 145.3 / (2.54 ×
// size) down the page.
double charactersPerCentimetre(double pointSize, bool across);

struct UnitContext {
    LengthUnit unit = LengthUnit::MM;
    double pixelsPerInch = kScreenPixelsPerInch;
    double zoomPercent = 100.0;
    double fontPointSize = 10.0;  // the layout font's absolute size
    bool landscape = false;       // characters: the across factor, else the down one

    double toTenths(double value) const;
    double fromTenths(double tenths) const;

    // The same unit measured across a line or down the page, as the rulers
    // and the status bar do whatever the orientation.
    UnitContext across() const;
    UnitContext down() const;

    // Lengths as the settings block of a layout file holds them. Files keep
    // characters in the older reading, v × k / 10 tenths, so that layouts
    // written in characters read back as they were written.
    double storedToTenths(double stored) const;
    double tenthsToStored(double tenths) const;
};

// "mm", "Inches", "Pixels", "Chars", or empty for any other unit.
std::string unitCaption(LengthUnit unit);

// Designer pixels at a zoom <-> tenths of a millimetre.
double pixelsToTenths(double pixels, double zoomPercent);
int tenthsToPixels(double tenths, double zoomPercent);

}  // namespace kq::labels
