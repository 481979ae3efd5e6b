#pragma once
// A label layout: page settings, title and description, unit, zoom, printer
// settings and the one label band with its elements. The report's data set
// is always the print queue.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "labels/ElementStyle.h"
#include "labels/Extended80.h"
#include "labels/LabelBand.h"
#include "labels/PageSettings.h"
#include "labels/Units.h"

namespace kq::labels {

struct PrinterSettings {
    std::uint16_t copies = 1;
    std::uint8_t duplex = 0;
    std::uint8_t outputBin = 0;
    bool operator==(const PrinterSettings&) const = default;
};

class LabelLayout {
  public:
    PageSettings Page = PageSettings::defaults();
    std::string ReportTitle;
    std::vector<std::string> Description;
    LengthUnit Units = LengthUnit::MM;
    int Zoom = 200;  // percent
    PrinterSettings Printer;
    FrameSpec Frame;
    std::uint8_t Options = 0;
    bool SnapToGrid = true;
    std::int32_t FirstLabel = 0;
    std::int32_t LabelCount = 0;
    ReportFont Font;
    std::string Hint;
    std::string ComponentName = "DesignQuickReport1";
    std::string DataSetName = "KQPQTable";
    std::string Script;
    std::vector<LabelBand> bands;

    // The band records are printed with; null when the layout has none.
    LabelBand* labelBand();
    const LabelBand* labelBand() const;

    // Unit conversion of this layout (zoom and font for pixels and chars).
    UnitContext unitContext() const;
    // Band pixels and tenths follow the label size of the page settings.
    void fitBandToLabel();
    // Sets the zoom and recomputes every pixel value from the tenths.
    void setZoom(int percent);
    // "QRLabel" + the smallest number no component uses yet.
    std::string newComponentName(const std::string& prefix) const;

    // The 10-byte values of the page lengths as last read from a file, so
    // that an unchanged layout is written back with the same bytes.
    struct LoadedLength {
        double tenths;
        Extended80 raw;
    };
    std::vector<std::optional<LoadedLength>> loadedLengths;

    // Equal content; loadedLengths is a cache and not compared.
    bool operator==(const LabelLayout& o) const;
};

}  // namespace kq::labels
