/*
 * Holds the fixed table of paper sizes, indexed like the paper list, and looks papers up by index
 * or by their display text.
 */
#include "labels/PaperTable.h"

namespace kq::labels {

namespace {
// Index 0 (the printer's default) takes A4's size when it has to be drawn.
const PaperSize kPapers[kPaperCount] = {
    {"Default", 210, 297, "Default size"},
    {"Letter", 215.9, 279.4, "Letter 8 1/2 x 11 in"},
    {"Letter Small", 215.9, 279.4, "Letter Small 8 1/2 x 11 in"},
    {"Tabloid", 279.4, 431.8, "Tabloid 11 x 17 in"},
    {"Ledger", 431.8, 279.4, "Ledger 17 x 11 in"},
    {"Legal", 215.9, 355.6, "Legal 8 1/2 x 14 in"},
    {"Statement", 139.7, 215.9, "Statement 5 1/2 x 8 1/2 in"},
    {"Executive", 190.5, 254, "Executive 7 1/4 x 10 1/2 in"},
    {"A3", 297, 420, "A3 297 x 420 mm"},
    {"A4", 210, 297, "A4 210 x 297 mm"},
    {"A4 Small", 210, 297, "A4 Small 210 x 297 mm"},
    {"A5", 148, 210, "A5 148 x 210 mm"},
    {"B4", 250, 354, "B4 250 x 354 mm"},
    {"B5", 182, 257, "B5 182 x 257 mm"},
    {"Folio", 215.9, 330.2, "Folio 8 1/2 x 13 in"},
    {"Quarto", 215, 275, "Quarto 215 x 275 mm"},
    {"10 x 14 in", 254, 355.6, "10 x 14 in"},
    {"11 x 17 in", 279.4, 431.8, "11 x 17 in"},
    {"Note", 215.9, 279, "Note 8 1/2 x 11 in"},
    {"Envelope #9", 98.43, 225.4, "Envelope #9 3 7/8 x 8 7/8 in"},
    {"Envelope #10", 104.8, 241.3, "Envelope #10 4 1/8 x 9 1/2 in"},
    {"Envelope #11", 114.3, 263.5, "Envelope #11 4 1/2 x 10 3/8 in"},
    {"Envelope #12", 101.6, 279.4, "Envelope #12 4 x 11 in"},
    {"Envelope #14", 127, 292.1, "Envelope #14 5 x 11 1/2 in"},
    {"C size sheet", 100, 100, "C size sheet"},
    {"D size sheet", 100, 100, "D size sheet"},
    {"E size sheet", 100, 100, "E size sheet"},
    {"Custom", 0, 0, "Custom Size"},
};
}  // namespace

// An index outside the table reads as the Custom entry, whose size is 0 x 0.
const PaperSize& paperSize(int index) {
    if (index < 0 || index >= kPaperCount) return kPapers[kPaperCustom];
    return kPapers[index];
}

// Compares the whole display text exactly and returns the lowest matching index, or nothing when
// no entry matches.
std::optional<int> paperIndexByDisplayText(const std::string& text) {
    for (int i = 0; i < kPaperCount; ++i)
        if (text == kPapers[i].displayText) return i;
    return std::nullopt;
}

}  // namespace kq::labels
