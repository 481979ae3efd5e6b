#pragma once
// The wizard's size calculation (CalculateSizes): after a size field is left
// or a count changes, the dependent sizes are recomputed so that the labels
// use up the sheet. Comparisons are in screen pixels at the layout's zoom.

#include "core/UserInterface.h"
#include "labels/LayoutSettingsFields.h"
#include "labels/Units.h"

namespace kq::labels {

class SizeCalculator {
  public:
    SizeCalculator(UnitContext unit, char decimalSeparator)
        : unit_(unit), separator_(decimalSeparator) {}

    // True when a field was rewritten (the label type then is Custom Type).
    bool calculateSizes(LayoutSettingsFields& fields, SizeField sender,
                        core::UserInterface& ui) const;

    // Trimmed; empty, "." and "-" and unconvertible text read as 0.
    double readNumber(const std::string& text) const;
    std::string format(double value) const;  // "##0.00"

  private:
    double toPixels(double v) const;
    double fromPixels(double px) const;
    UnitContext unit_;
    char separator_;
};

}  // namespace kq::labels
