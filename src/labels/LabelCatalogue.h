#pragma once
// The label formats catalogue: manufacturer headings, each followed by its
// format lines of ten ";"-terminated fields in centimetres with a decimal
// comma. Listing, parsing and applying a format to a sheet's geometry.

#include <optional>
#include <string>
#include <vector>

#include "labels/LabelFormatRec.h"
#include "labels/Units.h"

namespace kq::labels {

// The wizard's size fields after a catalogue format was applied, in the
// layout's unit; page width and height are the extents across and down.
struct SheetGeometry {
    int paperSize = 9;
    bool landscape = false;
    double pageWidth = 0;
    double pageHeight = 0;
    double topMargin = 0, leftMargin = 0, rightMargin = 0, bottomMargin = 0;
    double labelWidth = 0, labelHeight = 0;
    int columns = 1, rows = 1;
    double columnSpace = 0, rowSpace = 0;
};

class LabelCatalogue {
  public:
    struct FormatEntry {
        std::string display;  // "28171 (90,2 x 42,3)"
        std::string line;
    };

    // Catalogue text as stored: Windows-1252, lines ended by CR LF.
    explicit LabelCatalogue(std::string text);
    // Reads the data file; throws LabelsError naming the file when it cannot.
    static LabelCatalogue fromFile(const std::string& path);

    // "Custom" first, then every heading sorted alphabetically.
    std::vector<std::string> manufacturers() const;
    // Format lines of one manufacturer that parse, in file order.
    std::vector<FormatEntry> formats(const std::string& manufacturer, const UnitContext& unit,
                                     char decimalSeparator) const;
    std::size_t lineCount() const { return lines_.size(); }

    // nullopt when a field does not convert.
    static std::optional<LabelFormatRec> parseFormatLine(const std::string& line,
                                                         const UnitContext& unit);
    static std::optional<SheetGeometry> applyFormat(const std::string& line,
                                                    const UnitContext& unit);

  private:
    std::vector<std::string> lines_;
};

// "90.2" / "90,2" / "42,33": two decimals at most, no trailing zeros.
std::string formatShortNumber(double v, char decimalSeparator);

}  // namespace kq::labels
