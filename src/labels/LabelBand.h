#pragma once
// The label band: printed once per print-queue record, sized to one label.

#include <string>
#include <vector>

#include "labels/ElementStyle.h"
#include "labels/LayoutElement.h"

namespace kq::labels {

struct LabelBand {
    std::string Name = "Detailband1";
    int Left = 0, Top = 0, Width = 0, Height = 0;  // designer pixels
    double sizeWidth = 40, sizeHeight = 20;        // tenths of a millimetre
    FrameSpec Frame;
    TColor Color = clWhite;
    bool Enabled = true;
    std::string BandType = "rbDetail";
    bool BlockDelete = true;
    std::vector<LayoutElement> elements;

    bool operator==(const LabelBand&) const = default;
};

}  // namespace kq::labels
