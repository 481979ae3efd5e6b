/*
 * place steps through every record slot by slot, skipping pages before the range and stopping once
 * past its end; pagesNeeded counts sheets with the same start offset.
 */
#include "labels/SheetPlacement.h"

#include <algorithm>

namespace kq::labels {

std::vector<LabelPlacement> SheetPlacement::place(int recordCount, const PageSettings& p) {
    std::vector<LabelPlacement> out;
    const int perSheet = std::max(1, p.labelsPerSheet());
    const int rows = std::max(1, p.rows());
    // A start position outside the sheet starts at its first label.
    const int startAt = p.StartAt >= 1 && p.StartAt <= perSheet ? p.StartAt : 1;
    const int pageFrom = std::max<int>(1, p.PageFrom);
    const int pageTo = p.PageTo;
    int page = 1;
    int position = 1;
    for (int i = 0; i < recordCount; ++i) {
        // The start position is applied once, when the loop reaches the first page of the range at
        // that page's first slot.
        if (page == pageFrom && position == 1 && startAt > 1) position = startAt;
        if (page > pageTo) break;
        if (page >= pageFrom) {
            LabelPlacement l;
            // Reverse mirrors the record index: with 10 records, the first slot gets record 9.
            l.record = p.Reverse ? recordCount - 1 - i : i;
            l.page = page;
            l.position = position;
            // Column-major: with 8 rows, position 10 is column 1, row 1.
            l.column = (position - 1) / rows;
            l.row = (position - 1) % rows;
            l.left = p.LeftMargin + l.column * (p.labelWidth() + p.ColumnSpace);
            l.top = p.TopMargin + l.row * (p.labelHeight() + p.RowSpace);
            out.push_back(l);
        }
        if (++position > perSheet) {
            position = 1;
            ++page;
        }
    }
    return out;
}

int SheetPlacement::pagesNeeded(int recordCount, int startAt, int labelsPerSheet) {
    if (labelsPerSheet < 1) labelsPerSheet = 1;
    const int labels = startAt + recordCount - 1;
    // E.g. 30 records from position 20 with 24 per sheet need 49 slots, so (49 + 23) / 24 = 3
    // pages; no records from position 1 gives 0.
    return labels <= 0 ? 0 : (labels + labelsPerSheet - 1) / labelsPerSheet;
}

}  // namespace kq::labels
