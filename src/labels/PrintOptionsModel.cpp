/*
 * Holds the print options dialog's values, keeping the start position within one sheet and the
 * page range within the pages the labels need, and writes them back into PageSettings.
 */
#include "labels/PrintOptionsModel.h"

#include <algorithm>

#include "labels/SheetPlacement.h"

namespace kq::labels {

PrintOptionsModel::PrintOptionsModel(std::int64_t labels, const PageSettings& page)
    : labels_(labels), perSheet_(std::max(1, page.labelsPerSheet())) {
    // With one label per sheet the start position is always 1.
    startAt_ = perSheet_ == 1 ? 1 : std::clamp<int>(page.StartAt, 1, perSheet_);
    reverse_ = page.Reverse;
    recomputePages();
    firstPage_ = std::clamp<int>(page.PageFrom, 1, pageMaximum());
    // A stored PageTo of kMaxPage or more means up to the last page, whatever that count is now.
    lastPage_ = page.PageTo >= kMaxPage ? pageMaximum()
                                        : std::clamp<int>(page.PageTo, firstPage_, pageMaximum());
    allPages_ = firstPage_ == 1 && lastPage_ == pageMaximum();
}

void PrintOptionsModel::recomputePages() {
    pages_ = SheetPlacement::pagesNeeded(static_cast<int>(labels_), startAt_, perSheet_);
}

void PrintOptionsModel::setStartAt(int v) {
    if (!startEnabled()) return;
    startAt_ = std::clamp(v, 1, perSheet_);
    recomputePages();
    // A new start position can change the page count; an all-pages range follows it, while a
    // narrower range is cut to the new maximum.
    if (allPages_)
        lastPage_ = pageMaximum();
    else
        lastPage_ = std::min(lastPage_, pageMaximum());
    firstPage_ = std::min(firstPage_, pageMaximum());
    lastPage_ = std::max(lastPage_, firstPage_);
}

void PrintOptionsModel::setFirstPage(int v) {
    firstPage_ = std::clamp(v, 1, pageMaximum());
    lastPage_ = std::max(lastPage_, firstPage_);
}

void PrintOptionsModel::setLastPage(int v) { lastPage_ = std::clamp(v, firstPage_, pageMaximum()); }

void PrintOptionsModel::setAllPages(bool all) {
    allPages_ = all;
    if (all) {
        firstPage_ = 1;
        lastPage_ = pageMaximum();
    }
}

void PrintOptionsModel::apply(PageSettings& page) const {
    page.PageFrom = static_cast<std::uint16_t>(firstPage_);
    // All pages stays open-ended, so labels added before the print are kept.
    page.PageTo = allPages_ && firstPage_ == 1
                      ? static_cast<std::uint16_t>(kMaxPage)
                      : static_cast<std::uint16_t>(std::max(lastPage_, firstPage_));
    page.StartAt = static_cast<std::uint16_t>(startAt_);
    page.Reverse = reverse_;
}

}  // namespace kq::labels
