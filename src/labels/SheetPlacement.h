#pragma once
// Where each queue record lands on the label sheets: column by column from
// the start position, only on the pages of the print range, optionally from
// the last record to the first. Pure, so printing and preview share it.

#include <vector>

#include "labels/PageSettings.h"

namespace kq::labels {

struct LabelPlacement {
    int record = 0;    // index in the queue's current order, 0-based
    int page = 0;      // print-run page, from 1
    int position = 0;  // 1..labels per sheet, column by column
    int column = 0;    // 0-based
    int row = 0;       // 0-based
    double left = 0;   // label's top-left corner on the page, tenths of a mm
    double top = 0;
    bool operator==(const LabelPlacement&) const = default;
};

class SheetPlacement {
  public:
    // The labels that are printed, in print order.
    static std::vector<LabelPlacement> place(int recordCount, const PageSettings& page);
    // Pages the run needs: (StartAt + records - 1) / per sheet, rounded up.
    static int pagesNeeded(int recordCount, int startAt, int labelsPerSheet);
};

}  // namespace kq::labels
