#pragma once
// Size of a text in designer pixels, for autosized elements. The default
// estimates from the point size so that the engine needs no font library;
// the rendering layer passes one that asks the real fonts.

#include <string>

#include "labels/ElementStyle.h"

namespace kq::labels {

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int width(const ReportFont& font, const std::string& text, double zoomPercent) const;
    virtual int height(const ReportFont& font, double zoomPercent) const;
};

}  // namespace kq::labels
