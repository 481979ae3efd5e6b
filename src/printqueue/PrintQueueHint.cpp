/*
 * Builds the grid tooltip from the queue table's current record. The first line holds call,
 * manager and own call, then each used QSO line adds a CR-separated line.
 */
#include "printqueue/PrintQueueHint.h"

#include <algorithm>

#include "dbase/Table.h"
#include "printqueue/PrintQueueSchema.h"

namespace kq::printqueue {

std::string PrintQueueHint::text(const dbase::Table& q, int lines) {
    std::string hint = q.fieldText("HISCALL") + " " + q.fieldText("MANAGER") +
                       " [my call: " + q.fieldText("MYCALL") + "]";
    // Clamping keeps lineField from throwing on an out-of-range count; zero leaves only the first
    // line.
    lines = std::clamp(lines, 0, PrintQueueSchema::kQsoLines);
    for (int line = 1; line <= lines; ++line) {
        const std::string band = q.fieldText(PrintQueueSchema::lineField(line, "_BAND"));
        if (band.empty() || band == PrintQueueSchema::kDashBand) continue;
        hint += "\r- " + band + " " + q.fieldText(PrintQueueSchema::lineField(line, "_MODE"));
    }
    return hint;
}

}  // namespace kq::printqueue
