#pragma once
// The label band: printed once per print-queue record, sized to one label.

#include <string>
#include <vector>

#include "labels/ElementStyle.h"
#include "labels/TQRDesignElement.h"

namespace kq::labels {

struct TQRDesignBand {
    std::string Name = "Detailband1";
    int Left = 0, Top = 0, Width = 0, Height = 0;  // designer pixels
    double sizeWidth = 40, sizeHeight = 20;        // tenths of a millimetre
    FrameSpec Frame;
    TColor Color = clWhite;
    bool Enabled = true;
    std::string BandType = "rbDetail";
    bool BlockDelete = true;
    std::vector<TQRDesignElement> elements;

    bool operator==(const TQRDesignBand&) const = default;
};

}  // namespace kq::labels
