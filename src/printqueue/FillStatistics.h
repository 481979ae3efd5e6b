#pragma once
// The counters a fill collects for the log statistics: QSOs, sent QSOs,
// labels needed, totals per band and mode, and how many stations were
// worked on exactly k listed bands.

#include <array>
#include <bitset>

#include "core/BandModeTables.h"

namespace kq::printqueue {

class FillStatistics {
  public:
    static constexpr int kBands = core::BandModeTables::maxBand;
    static constexpr int kModes = core::BandModeTables::maxMode;

    long LogSize = 0;
    long QSOsPrinted = 0;
    long LabelsNeeded = 0;
    std::array<long, kBands + 1> bandTotals{};  // index 0: band not listed
    std::array<long, kModes + 1> modeTotals{};
    std::array<std::array<long, kBands + 1>, kModes + 1> bandByMode{};  // [mode][band]
    std::array<long, kBands + 1> bandsPerStation{};                     // [k] for k = 1..29

    void reset() { *this = FillStatistics(); }

    // One collected QSO; band and mode indexes 0 when not listed.
    void collect(int bandIndex, int modeIndex, bool sent);
    // The station group ends: its listed bands are counted.
    void closeStation();

  private:
    std::bitset<kBands + 1> stationBands_;
};

}  // namespace kq::printqueue
