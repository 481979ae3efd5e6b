/*
 * Counts collected QSOs into totals per band and mode; each closed station group adds to the tally
 * for its number of distinct listed bands.
 */
#include "printqueue/FillStatistics.h"

namespace kq::printqueue {

void FillStatistics::collect(int bandIndex, int modeIndex, bool sent) {
    // Out-of-range indexes count as not listed.
    if (bandIndex < 0 || bandIndex > kBands) bandIndex = 0;
    if (modeIndex < 0 || modeIndex > kModes) modeIndex = 0;
    ++LogSize;
    if (sent) ++QSOsPrinted;
    ++bandTotals[bandIndex];
    ++modeTotals[modeIndex];
    ++bandByMode[modeIndex][bandIndex];
    if (bandIndex > 0) stationBands_.set(bandIndex);
}

void FillStatistics::closeStation() {
    const auto k = stationBands_.count();
    if (k > 0) ++bandsPerStation[k];
    stationBands_.reset();
}

}  // namespace kq::printqueue
