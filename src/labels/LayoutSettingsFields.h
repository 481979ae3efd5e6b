#pragma once
// The size fields of the layout settings wizard as texts in the layout's
// unit, with the states the size calculation changes.

#include <array>
#include <string>

namespace kq::labels {

enum class SizeField {
    Width,
    Length,
    TopMargin,
    BottomMargin,
    LeftMargin,
    RightMargin,
    LabelWidth,
    LabelHeight,
    ColumnSpace,
    RowSpace,
    Columns,
    Rows,
    PaperSize,
    Orientation
};

struct LayoutSettingsFields {
    std::array<std::string, 12> text;  // indexed by SizeField up to Rows
    bool columnSpaceEnabled = true;
    bool rowSpaceEnabled = true;
    bool customType = false;
    bool recalcLock = false;

    std::string& operator[](SizeField f) { return text[static_cast<int>(f)]; }
    const std::string& operator[](SizeField f) const { return text[static_cast<int>(f)]; }
};

}  // namespace kq::labels
