/*
 * Holds the band table and the mode table, and maps between 1-based indexes, names and
 * one-character codes. Name lookups go through a NameIndex that each lookup function builds on its
 * first call. The index is case-folded for bandIndex and modeIndex and exact for the exact...
 * functions. Codes are 64 + index up to index 32 and 0x80 + index - 33 beyond it, and indexOfCode
 * reverses codeOf within each table's range.
 */
#include "core/BandModeTables.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Cp1252Text.h"

namespace kq::core {

namespace {

// A name's position is its index minus one, so new names go only at the end; inserting one would
// shift every later index and code.
constexpr std::array<std::string_view, BandModeTables::maxBand> kBands{
    "2190m", "160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "4m",
    "2m", "1.25m", "70cm", "33cm", "23cm", "13cm", "9cm", "6cm", "3cm", "1.25cm", "6mm", "4mm",
    "2.5mm", "2mm", "1mm", "SAT",
    // ADIF 3 bands the first table lacked
    "630m", "560m", "8m", "5m", "submm"};

constexpr std::array<std::string_view, BandModeTables::maxMode> kModes{
    "SSB", "CW", "RTTY", "TOR", "PKT", "AM", "FM", "SSTV", "ATV", "PAC", "CLO", "PAC2", "GTOR",
    "FSK31", "PSK31", "PSK63", "PSK125", "MT63", "MFSK8", "MFSK16", "HFSK", "MTTY", "THRB", "ASCI",
    "HELL", "Q15", "PCW", "WSJT", "FAX", "JT44", "JT6M", "FSK441",
    // the digital modes of today's loggers, the other ADIF 3 modes, the ADIF
    // 3 submodes hams log as modes, and the generic DATA of some loggers
    "FT8", "FT4", "JT65", "JT9", "JT4", "MSK144", "Q65", "FST4", "FST4W", "JS8", "WSPR", "MFSK",
    "PSK", "OLIVIA", "CONTESTI", "DOMINO", "THOR", "DIGVOICE", "C4FM", "DSTAR", "DMR", "FREEDV",
    "M17", "ARDOP", "DYNAMIC", "WINMOR", "PAX", "CHIP", "ISCAT", "OPERA", "PSK2K", "QRA64", "ROS",
    "RTTYM", "T10", "V4", "VOI", "DATA"};

// For modes the highest code is 0x80 + 70 - 33 = 0xA5. The check keeps every code from index 33 on
// within 0x80..0xDF as the tables grow.
static_assert(BandModeTables::maxBand - BandModeTables::classicBands <= 0x7F - 0x20 &&
                  BandModeTables::maxMode - BandModeTables::classicModes <= 0x7F - 0x20,
              "codes from index 33 on must stay within 0x80..0xDF");

// Names looked up by the importers once per QSO: a hash of views, no copy.
class NameIndex {
  public:
    // All keys are stored before the map takes any views of them. Otherwise a push_back that
    // reallocates could move the strings and leave earlier views dangling. Each name maps to its
    // index, i + 1.
    template <std::size_t N>
    NameIndex(const std::array<std::string_view, N>& names, bool folded) : folded_(folded) {
        for (std::size_t i = 0; i < N; ++i) {
            keys_.push_back(folded ? asciiUpper(names[i]) : std::string(names[i]));
        }
        for (std::size_t i = 0; i < N; ++i) map_.emplace(keys_[i], static_cast<int>(i) + 1);
    }
    int find(std::string_view name) const {
        // An empty name, or one longer than the 16-byte buffer, returns 0 without a lookup; every
        // table name is shorter than that.
        if (name.empty() || name.size() > sizeof(buffer_t)) return 0;
        buffer_t upper;
        // Folding goes into a stack buffer and the lookup views that buffer, so no string is
        // allocated for each QSO.
        if (folded_) {
            for (std::size_t i = 0; i < name.size(); ++i) upper[i] = asciiUpper(name[i]);
            name = std::string_view(upper.data(), name.size());
        }
        const auto it = map_.find(name);
        return it == map_.end() ? 0 : it->second;
    }

  private:
    using buffer_t = std::array<char, 16>;
    // Names are a few letters: a multiply-add over them is enough.
    struct ShortHash {
        // Example "CW": h starts at 2, then 2*31+67 = 129, then 129*31+87 = 4086.
        std::size_t operator()(std::string_view s) const {
            std::size_t h = s.size();
            for (char c : s) h = h * 31 + static_cast<unsigned char>(c);
            return h;
        }
    };
    bool folded_;
    std::vector<std::string> keys_;  // complete before the map takes views of them
    std::unordered_map<std::string_view, int, ShortHash> map_;
};

char codeOf(int index, int max) {
    // "@" is 64 + 0, the code that index 0 would get.
    if (index < 1 || index > max) return '@';
    // Examples: index 1 gives "A" (65), and SAT at index 29 gives "]" (93).
    if (index <= 32) return static_cast<char>(64 + index);
    return static_cast<char>(0x80 + index - 33);
}

int indexOfCode(char code, int max) {
    const int c = static_cast<unsigned char>(code);
    int index = 0;
    // Bytes 65..96 map to indexes 1..32 and bytes from 0x80 up to index 33 on; every other byte,
    // "@" included, stays 0. An index beyond the table also gives 0, so band code 0x85 (index 37,
    // above 34) returns 0.
    if (c >= 65 && c <= 96) index = c - 64;
    if (c >= 0x80) index = c - 0x80 + 33;
    return index >= 1 && index <= max ? index : 0;
}

}  // namespace

std::string_view BandModeTables::bandName(int index) {
    return index >= 1 && index <= maxBand ? kBands[index - 1] : std::string_view();
}

std::string_view BandModeTables::modeName(int index) {
    return index >= 1 && index <= maxMode ? kModes[index - 1] : std::string_view();
}

int BandModeTables::bandIndex(std::string_view name) {
    // Built once on first use; initialising a function-local static happens only once, even when
    // threads call this at the same time.
    static const NameIndex index(kBands, true);
    return index.find(name);
}

int BandModeTables::modeIndex(std::string_view name) {
    static const NameIndex index(kModes, true);
    return index.find(name);
}

int BandModeTables::exactBandIndex(std::string_view name) {
    static const NameIndex index(kBands, false);
    return index.find(name);
}

int BandModeTables::exactModeIndex(std::string_view name) {
    static const NameIndex index(kModes, false);
    return index.find(name);
}

char BandModeTables::bandCode(int index) { return codeOf(index, maxBand); }

char BandModeTables::modeCode(int index) { return codeOf(index, maxMode); }

int BandModeTables::bandIndexOfCode(char code) { return indexOfCode(code, maxBand); }

int BandModeTables::modeIndexOfCode(char code) { return indexOfCode(code, maxMode); }

}  // namespace kq::core
