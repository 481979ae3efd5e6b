#pragma once
// Whether labels reach into the border a printer cannot print. The labels
// are never moved to dodge it; the user is told instead.

#include <QMarginsF>
#include <string>

#include "labels/PageSettings.h"

namespace kq::render {

class UnprintableBorder {
  public:
    // minimumMm: the printer's unprintable border in millimetres. Empty
    // when every label lies inside the printable area.
    static std::string warning(const QMarginsF& minimumMm, const labels::PageSettings& page);
};

}  // namespace kq::render
