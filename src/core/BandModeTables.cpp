#include "core/BandModeTables.h"

#include "core/Cp1252Text.h"

namespace kq::core {

namespace {

constexpr std::array<std::string_view, BandModeTables::maxBand> kBands{
    "2190m", "160m", "80m",    "60m", "40m",   "30m",   "20m",  "17m",  "15m",  "12m",
    "10m",   "6m",   "4m",     "2m",  "1.25m", "70cm",  "33cm", "23cm", "13cm", "9cm",
    "6cm",   "3cm",  "1.25cm", "6mm", "4mm",   "2.5mm", "2mm",  "1mm",  "SAT"};

constexpr std::array<std::string_view, BandModeTables::maxMode> kModes{
    "SSB",  "CW",   "RTTY",  "TOR",   "PKT",   "AM",     "FM",   "SSTV",  "ATV",    "PAC",   "CLO",
    "PAC2", "GTOR", "FSK31", "PSK31", "PSK63", "PSK125", "MT63", "MFSK8", "MFSK16", "HFSK",  "MTTY",
    "THRB", "ASCI", "HELL",  "Q15",   "PCW",   "WSJT",   "FAX",  "JT44",  "JT6M",   "FSK441"};

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (asciiEqualsIgnoringCase(names[i], name)) return static_cast<int>(i) + 1;
    return 0;
}

int indexOfCode(char code, int max) {
    int index = static_cast<unsigned char>(code) - 64;
    return index >= 1 && index <= max ? index : 0;
}

}  // namespace

const std::array<std::string_view, BandModeTables::maxBand>& BandModeTables::bandNames() {
    return kBands;
}

const std::array<std::string_view, BandModeTables::maxMode>& BandModeTables::modeNames() {
    return kModes;
}

std::string_view BandModeTables::bandName(int index) {
    return index >= 1 && index <= maxBand ? kBands[index - 1] : std::string_view();
}

std::string_view BandModeTables::modeName(int index) {
    return index >= 1 && index <= maxMode ? kModes[index - 1] : std::string_view();
}

int BandModeTables::bandIndex(std::string_view name) { return indexOf(kBands, name); }

int BandModeTables::modeIndex(std::string_view name) { return indexOf(kModes, name); }

char BandModeTables::bandCode(int index) {
    return static_cast<char>(64 + (index >= 1 && index <= maxBand ? index : 0));
}

char BandModeTables::modeCode(int index) {
    return static_cast<char>(64 + (index >= 1 && index <= maxMode ? index : 0));
}

int BandModeTables::bandIndexOfCode(char code) { return indexOfCode(code, maxBand); }

int BandModeTables::modeIndexOfCode(char code) { return indexOfCode(code, maxMode); }

}  // namespace kq::core
