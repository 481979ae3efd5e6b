#pragma once
// Font, frame, pen and brush of layout elements, with the values a newly
// created element has.

#include <cstdint>
#include <string>

#include "labels/TColor.h"

namespace kq::labels {

enum FontStyle : std::uint16_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct ReportFont {
    std::string name = "Arial";
    int size = 10;  // points
    std::uint16_t style = 0;
    TColor color = clBlack;
    std::uint8_t charset = 1;  // DEFAULT_CHARSET
    std::uint8_t pitch = 0;    // fpDefault
    // Pixel height at the screen resolution, as written beside the size.
    int height() const { return -static_cast<int>((size * 96 + 36) / 72); }
    bool operator==(const ReportFont&) const = default;
};

// Pen styles psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame.
enum PenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Brush styles bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
// bsDiagCross.
enum BrushStyle : int {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct FrameSpec {
    TColor color = clBlack;
    bool drawTop = false, drawBottom = false, drawLeft = false, drawRight = false;
    int style = psSolid;
    int width = 1;
    bool operator==(const FrameSpec&) const = default;
};

struct PenSpec {
    TColor color = clBlack;
    int mode = 4;  // pmCopy
    int style = psSolid;
    int width = 1;
    bool operator==(const PenSpec&) const = default;
};

struct BrushSpec {
    TColor color = clWhite;
    int style = bsSolid;
    bool operator==(const BrushSpec&) const = default;
};

}  // namespace kq::labels
