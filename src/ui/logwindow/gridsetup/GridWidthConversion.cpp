#include "ui/logwindow/gridsetup/GridWidthConversion.h"

#include <algorithm>

namespace kq::ui {

// A font whose digit is no wider than its overhang would divide by zero.
GridWidthConversion::GridWidthConversion(int digitWidth, int overhang)
    : step_(std::max(1, digitWidth - overhang)), overhang_(overhang) {}

int GridWidthConversion::pixels(int characters) const { return step_ * characters + overhang_ + 4; }

int GridWidthConversion::characters(int pixels) const { return (pixels - overhang_ - 4) / step_; }

}  // namespace kq::ui
