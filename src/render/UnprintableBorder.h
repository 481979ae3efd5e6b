#pragma once
// Whether labels reach into the border a printer cannot print. The labels
// are never moved to dodge it; the user is told instead.

#include <QMarginsF>
#include <string>

#include "core/PrinterCalibration.h"
#include "labels/PageSettings.h"

namespace kq::render {

class UnprintableBorder {
  public:
    // minimumMm: the printer's unprintable border in millimetres. Empty
    // when every label lies inside the printable area. The labels are where
    // the printer's corrections put them.
    static std::string warning(const QMarginsF& minimumMm, const labels::PageSettings& page,
                               const core::Calibration& calibration = {});
};

}  // namespace kq::render
