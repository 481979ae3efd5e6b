/*
 * Checks how SheetPlacement spreads records over a sheet of two columns and four rows, where
 * labels fill one column from top to bottom before the next. The first test traces start positions
 * across a page break, page counts and label geometry. The second test covers printing a page
 * range, the start position within that range, reverse record order and an empty input.
 */
#include <gtest/gtest.h>

#include "labels/SheetPlacement.h"

using namespace kq::labels;

namespace {

// Two columns by four rows give eight positions per page. The label width is what remains after
// the margins and column space, split into two: 2 x 950 + 100 + 50 + 50 = 2100.
PageSettings twoByFour() {
    PageSettings p = PageSettings::defaults();
    p.setColumns(2);
    p.setRows(4);
    p.LeftMargin = 50;
    p.TopMargin = 100;
    p.RightMargin = 50;
    p.BottomMargin = 70;
    p.ColumnSpace = 100;
    p.RowSpace = 20;
    return p;
}

// Reduces placements to their record indices, so that order and filtering can be compared as a
// whole.
std::vector<int> records(const std::vector<LabelPlacement>& l) {
    std::vector<int> r;
    for (const auto& p : l) r.push_back(p.record);
    return r;
}

TEST(SheetPlacement, ColumnByColumnFromTheStartPosition) {
    PageSettings p = twoByFour();
    p.StartAt = 3;
    const auto l = SheetPlacement::place(10, p);
    ASSERT_EQ(l.size(), 10u);
    // Page 1: labels 1-6 at positions 3-8, column 1 rows 3-4 then column 2.
    EXPECT_EQ(l[0].page, 1);
    // Position 3 is index 2 in column order: column 2 / 4 = 0, row 2 % 4 = 2. Position 5 is index
    // 4, which gives column 1, row 0.
    EXPECT_EQ(l[0].position, 3);
    EXPECT_EQ(l[0].column, 0);
    EXPECT_EQ(l[0].row, 2);
    EXPECT_EQ(l[2].position, 5);
    EXPECT_EQ(l[2].column, 1);
    EXPECT_EQ(l[2].row, 0);
    EXPECT_EQ(l[6].page, 2);
    EXPECT_EQ(l[6].position, 1);
    EXPECT_EQ(l[9].position, 4);
    EXPECT_EQ(SheetPlacement::pagesNeeded(10, 3, 8), 2);
    // Thirteen labels from position 5: four fit on page 1 (positions 5-8), eight on page 2, and
    // one more needs page 3.
    EXPECT_EQ(SheetPlacement::pagesNeeded(13, 5, 8), 3);
    // Geometry: label 950 x 657.5 tenths; column 2 starts after one space.
    EXPECT_DOUBLE_EQ(p.labelWidth(), 950);
    EXPECT_DOUBLE_EQ(l[2].left, 50 + 950 + 100);
    // Row 2 lies below two label heights and two row spaces.
    EXPECT_DOUBLE_EQ(l[0].top, 100 + 2 * (p.labelHeight() + 20));
}

TEST(SheetPlacement, PageRangeAndReverse) {
    PageSettings p = twoByFour();
    p.PageFrom = 2;
    p.PageTo = 2;
    auto l = SheetPlacement::place(20, p);
    // With StartAt 1, page 1 takes records 0-7, so printing only page 2 yields records 8-15.
    EXPECT_EQ(records(l), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(l[0].position, 1);

    p.StartAt = 7;  // the start position belongs to the first printed page
    l = SheetPlacement::place(20, p);
    // Page 1 still uses up records 0-7. Page 2, starting at position 7, has only positions 7 and 8
    // left, so it takes records 8 and 9.
    EXPECT_EQ(records(l), (std::vector<int>{8, 9}));
    EXPECT_EQ(l[0].position, 7);

    PageSettings r = twoByFour();
    r.Reverse = true;
    l = SheetPlacement::place(3, r);
    // Reverse hands out records from last to first, while positions still start at 1.
    EXPECT_EQ(records(l), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(l[0].position, 1);
    EXPECT_TRUE(SheetPlacement::place(0, r).empty());
}

}  // namespace
