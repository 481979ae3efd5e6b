/*
 * Checks SizeCalculator, which reads and writes the comma-decimal text of a layout dialog and
 * recomputes dependent fields after one field changes. The tests cover lenient number reading,
 * width and column space trading against each other, the column space switching off for one
 * column, margin and space errors reported through a ScriptedUserInterface, and the recalculation
 * lock.
 */
#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "labels/SizeCalculator.h"

using namespace kq::labels;
using kq::core::ScriptedUserInterface;

namespace {

// An A4 sheet in millimetres, 2 x 6 labels of 90.2 x 42.3 mm.
LayoutSettingsFields aoneFields() {
    // Across: 16.5 + 10.6 + 2 x 90.2 + 2.5 = 210. Down: 20 + 23.2 + 6 x 42.3 = 297. Both
    // directions balance before any edit.
    LayoutSettingsFields f;
    f[SizeField::Width] = "210,00";
    f[SizeField::Length] = "297,00";
    f[SizeField::TopMargin] = "20,00";
    f[SizeField::BottomMargin] = "23,20";
    f[SizeField::LeftMargin] = "16,50";
    f[SizeField::RightMargin] = "10,60";
    f[SizeField::LabelWidth] = "90,20";
    f[SizeField::LabelHeight] = "42,30";
    f[SizeField::ColumnSpace] = "2,50";
    f[SizeField::RowSpace] = "0,00";
    f[SizeField::Columns] = "2";
    f[SizeField::Rows] = "6";
    return f;
}

SizeCalculator calc() {
    UnitContext u;
    u.zoomPercent = 200;
    // Builds the calculator with a comma as the decimal separator, which every field text here
    // uses.
    return SizeCalculator(u, ',');
}

TEST(SizeCalculator, ReadsNumbersLeniently) {
    const SizeCalculator c = calc();
    for (const char* zero : {"", " ", ".", "-", "abc", "1,2,3"})
        EXPECT_EQ(c.readNumber(zero), 0) << zero;
    EXPECT_DOUBLE_EQ(c.readNumber(" 12,5 "), 12.5);
    // Formatting rounds to two decimals and uses the comma.
    EXPECT_EQ(c.format(3.14159), "3,14");
    EXPECT_EQ(c.format(0), "0,00");
}

TEST(SizeCalculator, LabelWidthUsesUpTheSheetThroughTheColumnSpace) {
    ScriptedUserInterface ui;
    LayoutSettingsFields f = aoneFields();
    f[SizeField::LabelWidth] = "85";
    // Available width 210 - 16.5 - 10.6 = 182.9. Two labels of 85 take 170, so the column space
    // becomes 12.9, and the sheet is marked as a custom type.
    EXPECT_TRUE(calc().calculateSizes(f, SizeField::LabelWidth, ui));
    EXPECT_EQ(f[SizeField::LabelWidth], "85,00");
    EXPECT_EQ(f[SizeField::ColumnSpace], "12,90");
    EXPECT_EQ(f[SizeField::RowSpace], "0,00");
    EXPECT_TRUE(f.customType);

    // One column: the space stays 0 whatever the width.
    f = aoneFields();
    f[SizeField::Columns] = "1";
    EXPECT_TRUE(calc().calculateSizes(f, SizeField::Columns, ui));
    EXPECT_FALSE(f.columnSpaceEnabled);
    EXPECT_EQ(f[SizeField::ColumnSpace], "0,00");
    // With one column the label takes the whole 182.9 and the column space field is disabled.
    EXPECT_EQ(f[SizeField::LabelWidth], "182,90");
    f[SizeField::LabelWidth] = "100";
    calc().calculateSizes(f, SizeField::LabelWidth, ui);
    EXPECT_EQ(f[SizeField::ColumnSpace], "0,00");

    // Back to two columns: enabled again, the width follows the remaining space.
    f[SizeField::Columns] = "2";
    calc().calculateSizes(f, SizeField::Columns, ui);
    EXPECT_TRUE(f.columnSpaceEnabled);
    // The column space stays 0 when columns go back to two, so each label gets 182.9 / 2 = 91.45.
    EXPECT_EQ(f[SizeField::LabelWidth], "91,45");
    EXPECT_TRUE(ui.shown.empty());
}

TEST(SizeCalculator, MarginAndSpaceErrors) {
    ScriptedUserInterface ui;
    LayoutSettingsFields f = aoneFields();
    f[SizeField::TopMargin] = "150";
    f[SizeField::BottomMargin] = "147";
    // 150 + 147 = 297 fills the whole page length and is already rejected. The call returns false
    // and leaves the label height as it was.
    EXPECT_FALSE(calc().calculateSizes(f, SizeField::BottomMargin, ui));
    EXPECT_EQ(f[SizeField::LabelHeight], "42,30");  // unchanged

    f = aoneFields();
    f[SizeField::ColumnSpace] = "182,8";
    // The oversized column space is rejected and the label width keeps its value. The error texts
    // collect in ui in the order the errors occurred.
    EXPECT_FALSE(calc().calculateSizes(f, SizeField::ColumnSpace, ui));
    EXPECT_EQ(f[SizeField::LabelWidth], "90,20");
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Error: Margins greater than page size!",
                                                    "Error: Space greater than label size!"}));
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);

    // A margin change recomputes the label size.
    f = aoneFields();
    f[SizeField::LeftMargin] = "10,5";
    ui.shown.clear();
    EXPECT_TRUE(calc().calculateSizes(f, SizeField::LeftMargin, ui));
    EXPECT_EQ(f[SizeField::LeftMargin], "10,50");
    // (210 - 10.5 - 10.6 - 2.5) / 2 = 93.2.
    EXPECT_EQ(f[SizeField::LabelWidth], "93,20");

    // Nothing while the recalculation lock is set.
    f = aoneFields();
    f.recalcLock = true;
    f[SizeField::LabelWidth] = "10";
    // While locked, nothing is recomputed and the raw entry "10" is not even reformatted.
    EXPECT_FALSE(calc().calculateSizes(f, SizeField::LabelWidth, ui));
    EXPECT_EQ(f[SizeField::LabelWidth], "10");
}

}  // namespace
