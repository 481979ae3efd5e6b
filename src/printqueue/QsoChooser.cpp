/*
 * Decides per station group which QSOs get a card. Entries are first sorted as text without regard
 * to ASCII case. With confirmAllQsos every entry is kept, except already sent ones when
 * re-confirming is off. Otherwise at most one QSO per band and mode pair is kept: the first or the
 * last in sort order, depending on the walk direction.
 */
#include "printqueue/QsoChooser.h"

#include <algorithm>
#include <bitset>

#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "printqueue/SelectionEntry.h"

namespace kq::printqueue {

namespace {

// ASCII case only: the order decides which QSOs reach the queue.
bool lessNoCase(const std::string& a, const std::string& b) {
    return core::asciiCompareIgnoringCase(a, b) < 0;
}

using core::BandModeTables;
// Sized so that every pair of band index 0..maxBand and mode index 0..maxMode has its own bit.
constexpr size_t kPairs = (BandModeTables::maxBand + 1) * (BandModeTables::maxMode + 1);

// One bit per pair of band and mode index (0 for one not in the tables).
size_t pairOf(const std::string& e, size_t bandPos, size_t modePos) {
    const auto b = static_cast<size_t>(BandModeTables::bandIndexOfCode(e[bandPos]));
    const auto m = static_cast<size_t>(BandModeTables::modeIndexOfCode(e[modePos]));
    return b * (BandModeTables::maxMode + 1) + m;
}

}  // namespace

void chooseQsos(std::vector<std::string>& entries, const ConfirmationRules& rules) {
    std::sort(entries.begin(), entries.end(), lessNoCase);
    if (rules.confirmAllQsos) {
        if (!rules.confirmAgainIfConfirmed)
            for (auto& e : entries)
                if (SelectionEntry::isSent(e)) SelectionEntry::leaveOut(e);
        return;
    }
    const size_t bandPos = SelectionEntry::bandPos(rules.qsoOrderOnLabel);
    const size_t modePos = SelectionEntry::modePos(rules.qsoOrderOnLabel);
    std::bitset<kPairs> sentPairs;
    std::bitset<kPairs> chosenPairs;
    for (const auto& e : entries)
        if (SelectionEntry::isSent(e)) sentPairs.set(pairOf(e, bandPos, modePos));
    const auto visit = [&](std::string& e) {
        const size_t pair = pairOf(e, bandPos, modePos);
        if ((rules.confirmOnlyNewBands && sentPairs.test(pair)) || chosenPairs.test(pair) ||
            (!rules.confirmAgainIfConfirmed && SelectionEntry::isSent(e))) {
            SelectionEntry::leaveOut(e);
            return;
        }
        chosenPairs.set(pair);
    };
    // The sort key ends in date and time, so the forward walk keeps the earliest QSO of each pair
    // and the reverse walk keeps the latest.
    if (rules.earliestQsoFirst)
        std::for_each(entries.begin(), entries.end(), visit);
    else
        std::for_each(entries.rbegin(), entries.rend(), visit);
}

}  // namespace kq::printqueue
