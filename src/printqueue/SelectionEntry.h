#pragma once
// The 37-character selection entry built for every QSO of a station group.
// Sorted as text, the entries put the QSOs of one manager together and in
// the order of SortTyp; the last character says whether a card was already
// sent ("Y"), not yet ("N"), or the QSO was left out ("I").
//
//   1-16  manager, "." filled (16 dots without one)
//  17-30  sort key: band and mode characters, DATE, TIME in the SortTyp order
//  31-36  record number, right-aligned
//  37     sent flag

#include <string>
#include <string_view>

#include "core/BandModeTables.h"

namespace kq::printqueue {

class SelectionEntry {
  public:
    static constexpr size_t kLength = 37;  // longer for record numbers above 999,999

    struct Qso {
        std::string_view manager;  // QMGR; "-..." counts as none
        int bandIndex = 0;         // 0 = not in the band list
        int modeIndex = 0;
        std::string_view date;  // "yyyymmdd"
        std::string_view time;  // "hhmm"
        long recordNumber = 0;
        std::string_view qslSent;  // QSLS
    };

    static std::string build(const Qso& qso, int sortTyp);

    // 0-based positions of the band and mode characters for a SortTyp.
    static size_t bandPos(int sortTyp);
    static size_t modePos(int sortTyp);

    // The flag is the last character.
    static bool isSent(const std::string& entry) { return entry.back() == 'Y'; }
    static bool isLeftOut(const std::string& entry) { return entry.back() == 'I'; }
    static void leaveOut(std::string& entry) { entry.back() = 'I'; }
    static long recordNumber(const std::string& entry);

    // A manager starting with "-" (or an empty one) stands for no manager.
    static bool hasManager(std::string_view manager);
    // Character for a band or mode index: its one-character code ("@" when
    // not listed), which sorts in table order also without regard to case.
    static char bandChar(int index) { return core::BandModeTables::bandCode(index); }
    static char modeChar(int index) { return core::BandModeTables::modeCode(index); }
};

}  // namespace kq::printqueue
