#pragma once
// How the log grid shows a cell: dates of DATE, DATS and DATR in the date
// display pattern (raw text + "???" when the digits name no real date), and
// TIME as "hh:mm" when the label time format is 0.

#include <string>
#include <string_view>

namespace kq::logs {

class GridCellText {
  public:
    static std::string date(std::string_view raw, std::string_view pattern);
    static std::string time(std::string_view raw, int labelTimeFormat);
    // The shown text of a field's raw value; other fields as they are.
    static std::string cell(std::string_view field, std::string_view raw,
                            std::string_view datePattern, int labelTimeFormat);
    static bool isDateField(std::string_view field);
};

}  // namespace kq::logs
