#pragma once
// The log formats a conversion reads or writes. The values are the format
// numbers kq7.ini and conversion macros store ("LogType", "LastInputType",
// "ImportPath" keys), so they never change.

#include <cstdint>

namespace kq::convert {

enum class LogFormat : std::int32_t {
    None = 0,
    Kq3Log = 1,
    Kq4Log = 2,
    Text = 3,
    CtRes = 4,
    RttyContestBin = 7,
    LogDatabase = 8,
    SwisslogDos = 9,
    TrLog = 10,
    LogPlus = 11,
    NaPrn = 12,
    Toplog3 = 13,
    DxBaseSdf = 16,
    TextByDate = 19,
    TextByCall = 20,
    Kq6Log = 24,
    DxLogText = 25,
    HamSystem = 26,
    Cabrillo = 27,
    Armap99 = 28,
    HamLog = 29,
    YpLog = 30,
    ContestAsc = 31,
    Fintest = 32,
    QwBin = 33,
    Csv = 34,
    Logic = 35,
    SpLog = 36,
    R25Log = 37,
    GenericDbase = 38,
    KenwoodHamWindows = 39,
    LogSearchApplet = 40,
    CtAll = 41,
    OwnLog = 42,
    Sprint = 43,
    SprintText = 44,  // has a reader but no entry in the format list
    Adif = 45,
    Xml = 46,
    LogSearch = 47,
    LogSearchWithDates = 48,
};

// The stored number of a format.
constexpr std::int32_t formatNumber(LogFormat f) { return static_cast<std::int32_t>(f); }

}  // namespace kq::convert
