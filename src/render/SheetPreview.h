#pragma once
// The small sheet pictures of the layout settings wizard: the page with its
// labels, scaled into 160 x 180 pixels on light grey.

#include <QImage>

#include "labels/LabelCatalogue.h"

namespace kq::render {

class SheetPreview {
  public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 180;
    static QImage draw(const labels::SheetGeometry& sheet);
};

}  // namespace kq::render
