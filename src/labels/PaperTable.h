#pragma once
// The 28 paper sizes a layout can name (index 27 is Custom), with their
// portrait size in millimetres and the display text of the paper list.

#include <optional>
#include <string>

namespace kq::labels {

constexpr int kPaperDefault = 0;
constexpr int kPaperLetter = 1;
constexpr int kPaperA4 = 9;
constexpr int kPaperA5 = 11;
constexpr int kPaperB4 = 12;
constexpr int kPaperB5 = 13;
constexpr int kPaperCustom = 27;
constexpr int kPaperCount = 28;

struct PaperSize {
    const char* name;
    double widthMm;
    double lengthMm;
    const char* displayText;
};

const PaperSize& paperSize(int index);  // index outside 0..27 reads as Custom
// Index of the paper whose display text equals text, first match.
std::optional<int> paperIndexByDisplayText(const std::string& text);

}  // namespace kq::labels
