/*
 * Implements the layout's queries and bulk updates: finding the band that records print with,
 * building its unit context, keeping band pixels in step with the page's label size, picking
 * unused component names and comparing content. setZoom runs fitBandToLabel before recomputing
 * element pixels, so bands and elements follow the same zoom.
 */
#include "labels/LabelLayout.h"

#include <set>

namespace kq::labels {

// The first band of type "rbDetail" counts; any later one is never returned.
LabelBand* LabelLayout::labelBand() {
    for (auto& b : bands)
        if (b.BandType == "rbDetail") return &b;
    return nullptr;
}

const LabelBand* LabelLayout::labelBand() const {
    // The non-const search only reads the bands, so sharing it through the cast changes nothing.
    return const_cast<LabelLayout*>(this)->labelBand();
}

UnitContext LabelLayout::unitContext() const {
    UnitContext c;
    c.unit = Units;
    c.zoomPercent = Zoom;
    c.fontPointSize = Font.size;
    c.landscape = Page.orientation() == Orientation::Landscape;
    return c;
}

void LabelLayout::fitBandToLabel() {
    for (auto& b : bands) {
        // Every band takes the label size in tenths; its pixels derive from those tenths at the
        // current zoom, and its position from the page's left and top margins.
        b.sizeWidth = Page.labelWidth();
        b.sizeHeight = Page.labelHeight();
        b.Width = tenthsToPixels(b.sizeWidth, Zoom);
        b.Height = tenthsToPixels(b.sizeHeight, Zoom);
        b.Left = tenthsToPixels(Page.LeftMargin, Zoom);
        b.Top = tenthsToPixels(Page.TopMargin, Zoom);
    }
}

void LabelLayout::setZoom(int percent) {
    Zoom = percent;
    fitBandToLabel();
    for (auto& b : bands)
        for (auto& e : b.elements) e.pixelsFromSize(Zoom);
}

std::string LabelLayout::newComponentName(const std::string& prefix) const {
    // The report's own component name is reserved as well.
    std::set<std::string> used{ComponentName};
    for (const auto& b : bands) {
        used.insert(b.Name);
        for (const auto& e : b.elements) used.insert(e.Name);
    }
    // The first free number wins: with "QRLabel1" and "QRLabel3" in use, prefix "QRLabel" gives
    // "QRLabel2".
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!used.count(name)) return name;
    }
}

bool LabelLayout::operator==(const LabelLayout& o) const {
    return Page == o.Page && ReportTitle == o.ReportTitle && Description == o.Description &&
           Units == o.Units && Zoom == o.Zoom && Printer == o.Printer && Frame == o.Frame &&
           Options == o.Options && SnapToGrid == o.SnapToGrid && FirstLabel == o.FirstLabel &&
           LabelCount == o.LabelCount && Font == o.Font && Hint == o.Hint &&
           ComponentName == o.ComponentName && DataSetName == o.DataSetName && Script == o.Script &&
           bands == o.bands;
}

}  // namespace kq::labels
