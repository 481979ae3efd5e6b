/*
 * Compares where the labels lie on the sheet, after the calibration has moved them, with the
 * printer's unprintable border on each side, and builds a question naming each side the labels
 * reach into.
 */
#include "render/UnprintableBorder.h"

#include <cmath>
#include <cstdio>

namespace kq::render {

namespace {

// One decimal place, as shown in the warning.
std::string mm(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

std::string UnprintableBorder::warning(const QMarginsF& m, const labels::PageSettings& page,
                                       const core::Calibration& c) {
    // Zero or negative counts are treated as one column or row so the extent stays at least one
    // label.
    const double cols = std::max(1, page.columns()), rows = std::max(1, page.rows());
    const double sheetW = page.width() / 10.0;
    const double sheetH = page.length() / 10.0;
    // The labels' extent on the sheet, in millimetres.
    const double labelsLeft = page.LeftMargin / 10.0;
    const double labelsTop = page.TopMargin / 10.0;
    const double labelsRight =
        labelsLeft + (cols * page.labelWidth() + (cols - 1) * page.ColumnSpace) / 10.0;
    const double labelsBottom =
        labelsTop + (rows * page.labelHeight() + (rows - 1) * page.RowSpace) / 10.0;
    // Left and top are distances from the sheet's edge to the mapped label corner; right and
    // bottom are from the mapped far corner to the sheet's far edge.
    const double left = c.mapX(labelsLeft);
    const double top = c.mapY(labelsTop);
    const double right = sheetW - c.mapX(labelsRight);
    const double bottom = sheetH - c.mapY(labelsBottom);
    std::string sides;
    const auto check = [&](double labelsAt, double border, const char* side) {
        // A side is reported only when the labels fall more than 0.05 mm inside the border: left
        // 2.9 mm against 3.2 mm gives "left 3.2 mm", while 3.16 mm against 3.2 mm passes.
        if (labelsAt + 0.05 < border) {
            if (!sides.empty()) sides += ", ";
            sides += std::string(side) + " " + mm(border) + " mm";
        }
    };
    check(left, m.left(), "left");
    check(top, m.top(), "top");
    check(right, m.right(), "right");
    check(bottom, m.bottom(), "bottom");
    if (sides.empty()) return {};
    return "The printer cannot print near the edge of the sheet (" + sides + ").\r\n" +
           "Parts of the labels there will be missing.\r\n\r\nPrint anyway?";
}

}  // namespace kq::render
