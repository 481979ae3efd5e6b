/*
 * Keeps a page's paper size, orientation and extent in step and derives one label's size from
 * margins, spacing and the label grid; the paper index decides whether width and length may be set
 * directly.
 */
#include "labels/PageSettings.h"

#include <algorithm>
#include <utility>

#include "labels/PaperTable.h"

namespace kq::labels {

PageSettings PageSettings::defaults(bool localeInInches) {
    PageSettings p;
    if (localeInInches) {
        p.setPaperSize(kPaperLetter);
        // 127 tenths of a mm is 0.5 in.
        p.TopMargin = p.BottomMargin = p.LeftMargin = p.RightMargin = 127;
    } else {
        p.setPaperSize(kPaperA4);
    }
    return p;
}

void PageSettings::setPaperSize(int index) {
    if (index < 0 || index >= kPaperCount) index = kPaperCustom;
    paperSize_ = index;
    if (index == kPaperCustom) return;
    const PaperSize& p = kq::labels::paperSize(index);
    // Table sizes are in mm, so A4 becomes 2100 x 2970 tenths, or 2970 x 2100 in landscape.
    width_ = p.widthMm * 10.0;
    length_ = p.lengthMm * 10.0;
    if (orientation_ == Orientation::Landscape) std::swap(width_, length_);
}

void PageSettings::setOrientation(Orientation o) {
    orientation_ = o;
    setPaperSize(paperSize_);
}

void PageSettings::setWidth(double tenths) {
    if (paperSize_ == kPaperCustom) width_ = tenths;
}

void PageSettings::setLength(double tenths) {
    if (paperSize_ == kPaperCustom) length_ = tenths;
}

void PageSettings::restoreExtent(int paper, Orientation o, double width, double length) {
    paperSize_ = paper >= 0 && paper < kPaperCount ? paper : kPaperCustom;
    orientation_ = o;
    width_ = width;
    length_ = length;
}

double PageSettings::labelWidth() const {
    // Width 2100, margins 100, three columns and ColumnSpace 20 give (2100-200-40)/3 = 620.
    const double w = (width_ - LeftMargin - RightMargin - ColumnSpace * (columns_ - 1)) / columns_;
    return std::max(0.0, w);
}

double PageSettings::labelHeight() const {
    const double h = (length_ - TopMargin - BottomMargin - RowSpace * (rows_ - 1)) / rows_;
    return std::max(0.0, h);
}

}  // namespace kq::labels
