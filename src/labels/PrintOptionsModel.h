#pragma once
// The state and rules of the "Label Print Options" dialog, without widgets:
// the pages the run needs, the page range and the start position.

#include <cstdint>

#include "labels/PageSettings.h"

namespace kq::labels {

class PrintOptionsModel {
  public:
    static constexpr int kMaxPage = 9999;

    // Opening: L labels, S per sheet and the page's current options.
    PrintOptionsModel(std::int64_t labels, const PageSettings& page);

    std::int64_t labels() const { return labels_; }
    int perSheet() const { return perSheet_; }
    int pages() const { return pages_; }  // (start + L - 1) / S rounded up
    bool allPages() const { return allPages_; }
    int firstPage() const { return firstPage_; }
    int lastPage() const { return lastPage_; }
    int lastPageMinimum() const { return firstPage_; }
    int pageMaximum() const { return pages_ < 1 ? 1 : pages_; }
    int startAt() const { return startAt_; }
    bool startEnabled() const { return perSheet_ > 1; }
    bool reverse() const { return reverse_; }

    void setStartAt(int v);
    void setFirstPage(int v);
    void setLastPage(int v);
    void setAllPages(bool all);
    void setReverse(bool r) { reverse_ = r; }

    // OK: writes the options into the page.
    void apply(PageSettings& page) const;

  private:
    void recomputePages();

    std::int64_t labels_;
    int perSheet_;
    int pages_ = 0;
    bool allPages_ = true;
    int firstPage_ = 1;
    int lastPage_ = 1;
    int startAt_ = 1;
    bool reverse_ = false;
};

}  // namespace kq::labels
