#pragma once
// Text sizes from the real fonts, for autosized elements that the designer's
// tools create.

#include "labels/TextMeasure.h"

namespace kq::render {

class FontTextMeasure : public labels::TextMeasure {
  public:
    int width(const labels::ReportFont& font, const std::string& text,
              double zoomPercent) const override;
    int height(const labels::ReportFont& font, double zoomPercent) const override;
};

}  // namespace kq::render
