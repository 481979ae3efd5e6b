#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "labels/LabelCatalogue.h"
#include "render/SheetPreview.h"

using namespace kq::labels;
using namespace kq::render;

namespace {

TEST(SheetPreview, PageAndLabelsScaledIntoThePicture) {
    kq::render::test::app();
    // AOne 28171 on A4: 2 x 6 labels, 297 mm down scale to 180 * 0.95 pixels.
    const auto g =
        LabelCatalogue::applyFormat("28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;", UnitContext{});
    ASSERT_TRUE(g);
    const QImage img = SheetPreview::draw(*g);
    ASSERT_EQ(img.size(), QSize(160, 180));
    img.save(KQ_BINARY_DIR "/sheet-preview.png");
    const double scale = 180.0 / 297 * 0.95;
    EXPECT_EQ(img.pixel(159, 179), qRgb(192, 192, 192));  // outside the page
    EXPECT_EQ(img.pixel(static_cast<int>(5 * scale), static_cast<int>(5 * scale)),
              qRgb(255, 255, 255));
    // The page's right edge and the shadow beside it.
    const int right = static_cast<int>(210 * scale);
    EXPECT_EQ(qGray(img.pixel(right, 100)), 0);
    EXPECT_EQ(img.pixel(right + 2, 100), qRgb(128, 128, 128));
    // The outline of the first label's left edge, and its inside.
    EXPECT_EQ(qGray(img.pixel(static_cast<int>(16.5 * scale), 30)), 0);
    EXPECT_EQ(img.pixel(static_cast<int>(50 * scale), static_cast<int>(40 * scale)),
              qRgb(255, 255, 255));

    SheetGeometry empty;  // zero extents count as 1 and nothing breaks
    empty.pageWidth = empty.pageHeight = 0;
    empty.columns = empty.rows = 0;
    EXPECT_EQ(SheetPreview::draw(empty).size(), QSize(160, 180));
}

}  // namespace
