/*
 * Checks the page geometry model and the label formats catalogue. PageSettings keeps every length
 * in tenths of a millimetre, derives the label size from paper, margins, spacing and the column
 * and row counts, and lets only custom paper take a typed size. UnitContext converts between
 * tenths and the unit shown to the user, and LabelCatalogue turns a catalogue line into a sheet
 * geometry in that unit. As the rows below trace, a line reads name; top; left; label width; label
 * height; columns; rows; vertical pitch; horizontal pitch; paper code, with lengths in centimetres
 * and a comma as the decimal mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "labels/LabelCatalogue.h"
#include "labels/PaperTable.h"
#include "labels/PageSettings.h"

using namespace kq::labels;

namespace {

// A default UnitContext reads and writes millimetres, which the expectations built on it rely on.
UnitContext mm() { return UnitContext{}; }

TEST(PageSettings, DefaultsByLocaleAndDerivedLabelSize) {
    const PageSettings metric = PageSettings::defaults(false);
    EXPECT_EQ(metric.paperSize(), kPaperA4);
    // A4 in tenths of a millimetre: 210 x 297 mm.
    EXPECT_DOUBLE_EQ(metric.width(), 2100);
    EXPECT_DOUBLE_EQ(metric.length(), 2970);
    EXPECT_DOUBLE_EQ(metric.TopMargin, 100);
    EXPECT_EQ(metric.QSOLines, 6);
    EXPECT_EQ(metric.PageTo, 9999);
    const PageSettings inch = PageSettings::defaults(true);
    EXPECT_EQ(inch.paperSize(), kPaperLetter);
    // 127 tenths is 12,7 mm, half an inch.
    EXPECT_DOUBLE_EQ(inch.LeftMargin, 127);

    PageSettings p = metric;
    p.setColumns(3);
    p.setRows(8);
    // A count below one leaves the earlier count in place, so the sheet stays 3 x 8.
    p.setColumns(0);  // ignored
    p.setRows(-2);
    p.LeftMargin = p.RightMargin = 0;
    p.TopMargin = p.BottomMargin = 0;
    p.ColumnSpace = 0;
    EXPECT_EQ(p.labelsPerSheet(), 24);
    // With no margins or spacing the paper divides evenly: 2100 / 3 = 700 and 2970 / 8 = 371.25.
    EXPECT_DOUBLE_EQ(p.labelWidth(), 700);
    EXPECT_DOUBLE_EQ(p.labelHeight(), 371.25);
    p.LeftMargin = 3000;  // more margin than paper counts as 0
    // Margins wider than the paper give a label width of zero, not a negative one.
    EXPECT_DOUBLE_EQ(p.labelWidth(), 0);
}

TEST(PageSettings, PaperAndOrientationSetTheExtent) {
    PageSettings p = PageSettings::defaults();
    // Landscape exchanges width and length.
    p.setOrientation(Orientation::Landscape);
    EXPECT_DOUBLE_EQ(p.width(), 2970);
    EXPECT_DOUBLE_EQ(p.length(), 2100);
    p.setWidth(1000);  // a standard paper keeps its size
    EXPECT_DOUBLE_EQ(p.width(), 2970);
    p.setPaperSize(kPaperCustom);
    p.setWidth(1000);
    p.setLength(1480);
    EXPECT_DOUBLE_EQ(p.width(), 1000);
    EXPECT_DOUBLE_EQ(p.length(), 1480);
    p.setPaperSize(kPaperA5);
    // Choosing a standard paper replaces the custom extent and keeps the landscape setting.
    EXPECT_DOUBLE_EQ(p.width(), 2100);  // landscape A5
    EXPECT_EQ(paperIndexByDisplayText("Custom Size"), kPaperCustom);
    EXPECT_EQ(paperIndexByDisplayText("A4 210 x 297 mm"), kPaperA4);
}

TEST(Units, ConversionsToTenthsOfAMillimetreAndBack) {
    struct Row {
        LengthUnit unit;
        bool landscape;  // characters: across a line (80) or down the page (145.3)
        double pointSize;
        double value;
        double tenths;
    };
    // Each row is converted both ways, so toTenths and fromTenths are checked as inverses. A
    // character's width scales with the absolute point size: at 8 point it is 0,8 x 31.75 = 25.4
    // tenths, so ten characters make 254.
    const Row rows[] = {
        {LengthUnit::MM, false, 10, 12.5, 125},
        {LengthUnit::Inches, false, 10, 1, 254},
        {LengthUnit::Pixels, false, 10, 96, 508},  // at zoom 200
        // k = 80 / (2.54 × 10) characters per centimetre: 3.175 mm each.
        {LengthUnit::Characters, true, 10, 1, 31.75},
        {LengthUnit::Characters, false, 10, 1, 2540 / 145.3},  // about 1.75 mm
        {LengthUnit::Characters, true, 8, 10, 254},
        {LengthUnit::Characters, true, -8, 10, 254},  // the absolute size
        {LengthUnit::Characters, true, 0, 1, 31.75},  // no size reads as 10 point
        {LengthUnit::Native, false, 10, 7, 7},
    };
    for (const Row& r : rows) {
        UnitContext u;
        u.unit = r.unit;
        u.zoomPercent = 200;
        u.landscape = r.landscape;
        u.fontPointSize = r.pointSize;
        EXPECT_NEAR(u.toTenths(r.value), r.tenths, 1e-9) << unitCaption(r.unit) << r.value;
        EXPECT_NEAR(u.fromTenths(r.tenths), r.value, 1e-9) << unitCaption(r.unit) << r.value;
    }
    EXPECT_EQ(unitCaption(LengthUnit::Characters), "Chars");
    EXPECT_EQ(unitCaption(LengthUnit::Native), "");
}

TEST(Units, DirectionsPickTheCharactersFactorAndFilesKeepTheirOwnReading) {
    UnitContext u;
    u.unit = LengthUnit::Characters;
    u.fontPointSize = 10;
    // across() and down() return copies set for that direction, so down() after across() reads
    // with the 145.3 factor again.
    EXPECT_NEAR(u.across().toTenths(1), 31.75, 1e-9);
    EXPECT_NEAR(u.across().down().toTenths(1), 2540 / 145.3, 1e-9);
    // A layout file holds characters as v × k / 10 tenths, as it always did.
    EXPECT_NEAR(u.storedToTenths(100), 100 * (145.3 / 25.4) / 10, 1e-9);
    EXPECT_NEAR(u.tenthsToStored(u.storedToTenths(123.25)), 123.25, 1e-9);
    u.unit = LengthUnit::Inches;
    // For other units the stored value is the shown value: 2 inches read back as 508 tenths.
    EXPECT_DOUBLE_EQ(u.storedToTenths(2), 508);
}

// One catalogue line with the sheet it must give: paper, orientation, then millimetre values and
// the counts.
struct TellingRow {
    const char* line;
    int paper;
    bool landscape;
    double top, left, right, bottom, width, height, columnSpace, rowSpace;
    int columns, rows;
};

TEST(LabelCatalogue, TellingRowsGiveTheirSheets) {
    // 28171 traces the derivation. Top is 2 cm and left 1,65 cm; column space is the 9,27 cm pitch
    // less the 9,02 cm label, 2,5 mm. The right margin is 210 - 16,5 - 2 x 90,2 - 2,5 = 10,6 and
    // the bottom 297 - 20 - 6 x 42,3 = 23,2. L7410-5M_L has a 21,2 mm vertical pitch over 12,7 mm
    // labels, so its rows are 8,5 mm apart.
    const TellingRow rows[] = {
        {"28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;", kPaperA4, false, 20, 16.5, 10.6, 23.2, 90.2,
         42.3, 2.5, 0, 2, 6},
        {"28204;0;0;7,42;4,2;4;5;4,2;7,42;A4Q;", kPaperA4, true, 0, 0, 0.2, 0, 74.2, 42, 0, 0, 4,
         5},
        {"C6103;0;0;14,8;10;1;1;;;PQ;", kPaperCustom, true, 0, 0, 0, 0, 148, 100, 0, 0, 1, 1},
        {"L7410-5M_L;4,76;2,54;5,5;1,27;2;10;2,12;10,41;;", kPaperA4, false, 47.6, 25.4, 25.5, 45.9,
         55, 12.7, 49.1, 8.5, 2, 10},
    };
    for (const auto& r : rows) {
        // applyFormat gives an empty result when the line does not parse, so the ASSERT comes
        // before its fields are read.
        auto g = LabelCatalogue::applyFormat(r.line, mm());
        ASSERT_TRUE(g) << r.line;
        EXPECT_EQ(g->paperSize, r.paper) << r.line;
        EXPECT_EQ(g->landscape, r.landscape) << r.line;
        EXPECT_NEAR(g->topMargin, r.top, 1e-9) << r.line;
        EXPECT_NEAR(g->leftMargin, r.left, 1e-9) << r.line;
        EXPECT_NEAR(g->rightMargin, r.right, 1e-9) << r.line;
        EXPECT_NEAR(g->bottomMargin, r.bottom, 1e-9) << r.line;
        EXPECT_NEAR(g->labelWidth, r.width, 1e-9) << r.line;
        EXPECT_NEAR(g->labelHeight, r.height, 1e-9) << r.line;
        EXPECT_NEAR(g->columnSpace, r.columnSpace, 1e-9) << r.line;
        EXPECT_NEAR(g->rowSpace, r.rowSpace, 1e-9) << r.line;
        EXPECT_EQ(g->columns, r.columns);
        EXPECT_EQ(g->rows, r.rows);
    }
    // C6103: a 100 x 148 mm card printed landscape is 148 across.
    auto card = LabelCatalogue::applyFormat("C6103;0;0;14,8;10;1;1;;;PQ;", mm());
    // For a landscape sheet the page extents are given as printed.
    EXPECT_DOUBLE_EQ(card->pageWidth, 148);
    EXPECT_DOUBLE_EQ(card->pageHeight, 100);
    // Underscores in a format name become spaces.
    EXPECT_EQ(
        LabelCatalogue::parseFormatLine("L7410-5M_L;4,76;2,54;5,5;1,27;2;10;2,12;10,41;;", mm())
            ->name,
        "L7410-5M L");
}

TEST(LabelCatalogue, EmptyCodeAndA4AreTheSameSheetA4QIsLandscape) {
    const auto plain = LabelCatalogue::applyFormat("X;1;1;9;4;2;6;4;9,5;;", mm());
    const auto a4 = LabelCatalogue::applyFormat("X;1;1;9;4;2;6;4;9,5;a4;", mm());
    const auto a4q = LabelCatalogue::applyFormat("X;1;1;9;4;2;6;4;9,5;A4Q;", mm());
    EXPECT_DOUBLE_EQ(plain->bottomMargin, a4->bottomMargin);
    EXPECT_DOUBLE_EQ(plain->rightMargin, a4->rightMargin);
    // An empty paper code means A4: 297 mm down, less the 10 mm top, less six 40 mm rows.
    EXPECT_DOUBLE_EQ(plain->bottomMargin, 297 - 10 - 240);
    EXPECT_TRUE(a4q->landscape);
    EXPECT_DOUBLE_EQ(a4q->bottomMargin, 210 - 10 - 240);     // 210 mm down
    // Across landscape A4, two 90 mm labels at a 95 mm pitch take 185 mm after the 10 mm left
    // margin.
    EXPECT_DOUBLE_EQ(a4q->rightMargin, 297 - 10 - 180 - 5);  // 297 mm across
}

TEST(LabelCatalogue, LinesThatDoNotParse) {
    // Each line fails on one field: a dot as the decimal mark, a word as the column count, an
    // unknown paper code, or a doubled comma.
    for (const char* bad : {"X;2.5;1;9;4;2;6;;;;", "X;2;1;9;4;two;6;;;;", "X;2;1;9;4;2;6;;;Z9;",
                            "X;2;1;9,,4;4;2;6;;;;"})
        EXPECT_FALSE(LabelCatalogue::parseFormatLine(bad, mm())) << bad;
}

TEST(LabelCatalogue, ListsManufacturersAndFormatsWithSizes) {
    const LabelCatalogue cat(
        "Zweckform\r\n3474;0;0;7;3,7;3;8;;7;;\r\nbroken;x;;;;;;;;;\r\nAOne\r\n"
        "28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;\r\n");
    // Custom leads the list; the rest are sorted by name, not kept in file order.
    EXPECT_EQ(cat.manufacturers(), (std::vector<std::string>{"Custom", "AOne", "Zweckform"}));
    auto aone = cat.formats("AOne", mm(), ',');
    ASSERT_EQ(aone.size(), 1u);
    EXPECT_EQ(aone[0].display, "28171 (90,2 x 42,3)");
    auto z = cat.formats("Zweckform", mm(), '.');
    ASSERT_EQ(z.size(), 1u);  // the broken line is not listed
    // Whole millimetres are shown without decimals.
    EXPECT_EQ(z[0].display, "3474 (70 x 37)");
    EXPECT_TRUE(cat.formats("Nobody", mm(), ',').empty());
    UnitContext inches;
    inches.unit = LengthUnit::Inches;
    // In inches, 90,2 mm and 42,3 mm show as 3.55 and 1.67, rounded to two places and written with
    // the given decimal mark.
    EXPECT_EQ(cat.formats("AOne", inches, '.')[0].display, "28171 (3.55 x 1.67)");
}

}  // namespace

namespace {

TEST(LabelCatalogue, ShippedCatalogueParsesAndHoldsTheTellingRows) {
    const std::string path = KQ_SOURCE_DIR "/data/labelformats.txt";
    const LabelCatalogue cat = LabelCatalogue::fromFile(path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    for (const char* row :
         {"\r\n28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;\r\n",
          "\r\n28204;0;0;7,42;4,2;4;5;4,2;7,42;A4Q;\r\n", "\r\nC6103;0;0;14,8;10;1;1;;;PQ;\r\n",
          "\r\nL7410-5M_L;4,76;2,54;5,5;1,27;2;10;2,12;10,41;;\r\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    // Every line ends with CR LF; every format line of every heading parses.
    size_t lines = 0, formats = 0;
    // Each newline must follow a CR, and lines counts every line ending.
    for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos; ++p, ++lines)
        ASSERT_EQ(text[p - 1], '\r') << "line " << lines + 1;
    const auto makers = cat.manufacturers();
    EXPECT_EQ(makers.front(), "Custom");
    for (const char* expected : {"AOne", "Avery A4/A5", "Avery Standard", "Herma", "Zweckform"})
        EXPECT_NE(std::find(makers.begin(), makers.end(), expected), makers.end()) << expected;
    for (size_t i = 1; i < makers.size(); ++i) formats += cat.formats(makers[i], mm(), ',').size();
    // Each line is either a manufacturer heading or a format that parses, so headings plus listed
    // formats equal the line count; Custom is left out of the count.
    EXPECT_EQ(formats + makers.size() - 1, lines);
    const auto aone = cat.formats("AOne", mm(), ',');
    EXPECT_NE(std::find_if(aone.begin(), aone.end(),
                           [](const auto& f) { return f.display == "28171 (90,2 x 42,3)"; }),
              aone.end());
}

}  // namespace
