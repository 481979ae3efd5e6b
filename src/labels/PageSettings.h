#pragma once
// The page settings of a label layout: paper, orientation, margins, the grid
// of labels and the QSO/footer line counts. Lengths are tenths of a mm.

#include <cstdint>
#include <string>

namespace kq::labels {

enum class Orientation : std::uint8_t { Portrait = 0, Landscape = 1 };

class PageSettings {
  public:
    // Millimetre sheet (A4, 10 mm margins), or the inch sheet (Letter, 0.5 in)
    // when the locale measures in inches.
    static PageSettings defaults(bool localeInInches = false);

    double BottomMargin = 100;
    double ColumnSpace = 0;
    double LeftMargin = 100;
    double RightMargin = 100;
    bool Ruler = true;
    double TopMargin = 100;
    double RowSpace = 0;
    double QSOLineSpace = 0;
    double FooterLineSpace = 0;
    std::uint16_t QSOLines = 6;
    std::uint16_t FooterLines = 0;
    std::string LabelName;
    std::string LabelType;
    bool Reverse = false;
    std::uint16_t StartAt = 1;
    std::uint16_t PageFrom = 1;
    std::uint16_t PageTo = 9999;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Values of 0 or less are ignored.
    void setColumns(int v) {
        if (v > 0) columns_ = v;
    }
    void setRows(int v) {
        if (v > 0) rows_ = v;
    }

    int paperSize() const { return paperSize_; }
    Orientation orientation() const { return orientation_; }
    double width() const { return width_; }
    double length() const { return length_; }
    // A standard paper sets Width and Length from the paper table, exchanged
    // for landscape; Custom keeps them.
    void setPaperSize(int index);
    void setOrientation(Orientation o);
    // Only while the paper is Custom.
    void setWidth(double tenths);
    void setLength(double tenths);
    // Sets the stored extents as they are (file loading restores them).
    void restoreExtent(int paper, Orientation o, double width, double length);

    double labelWidth() const;
    double labelHeight() const;
    int labelsPerSheet() const { return columns_ * rows_; }

    bool operator==(const PageSettings&) const = default;

  private:
    int columns_ = 1;
    int rows_ = 1;
    int paperSize_ = 9;
    Orientation orientation_ = Orientation::Portrait;
    double width_ = 2100;
    double length_ = 2970;
};

}  // namespace kq::labels
