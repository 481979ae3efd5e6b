/*
 * Maps imported dates, band names, frequencies and mode names to the one-character codes of
 * core::BandModeTables, using lookup tables local to this file. Mode names go through an exact
 * table lookup, then the alias table, then the ADIF submode-to-mode mapping. Frequencies are
 * matched against the inclusive range table, first as MHz, then as kHz, and only after both
 * against the submillimetre range. Dates are picked apart character by character according to a
 * format string and rebuilt as yyyymmdd.
 */
#include "convert/Normalisation.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "convert/AdifModes.h"
#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

using core::BandModeTables;

// An alias with the mode it stands for and the submode it brings. modeCodeOf always assigns the
// submode on a match, so an alias with an empty submode clears the caller's submode.
struct Alias {
    std::string_view alias;
    std::string_view mode;
    std::string_view submode;
};

// "PSK" and "MFSK" once stood for PSK31 and MFSK16; they are modes of the
// table now, as ADIF 3 has them. The last four are names today's loggers
// give modes of the table.
constexpr std::array<Alias, 51> kAliases = {{
    {"LSB", "SSB", ""},        {"USB", "SSB", ""},       {"SB", "SSB", ""},
    {"PH", "SSB", ""},         {"PHO", "SSB", ""},       {"PHONE", "SSB", ""},
    {"J3E", "SSB", ""},        {"A1A", "CW", ""},        {"RTY", "RTTY", ""},
    {"FSK", "RTTY", ""},       {"RY", "RTTY", ""},       {"AMTOR", "TOR", ""},
    {"AMTO", "TOR", ""},       {"AMT", "TOR", ""},       {"ATOR", "TOR", ""},
    {"PACKET", "PKT", ""},     {"PACK", "PKT", ""},      {"PR", "PKT", ""},
    {"PCK", "PKT", ""},        {"STV", "SSTV", ""},      {"PACTOR", "PAC", ""},
    {"PACT", "PAC", ""},       {"PTR", "PAC", ""},       {"PT1", "PAC", ""},
    {"PT-1", "PAC", ""},       {"PT", "PAC", ""},        {"PCT1", "PAC", ""},
    {"PCT", "PAC", ""},        {"CLOVER", "CLO", ""},    {"CLOV", "CLO", ""},
    {"PT2", "PAC2", ""},       {"PT-2", "PAC2", ""},     {"PCT2", "PAC2", ""},
    {"PTC2", "PAC2", ""},      {"PAC2", "PAC2", ""},     {"PSK3", "PSK31", ""},
    {"MT6", "MT63", ""},       {"MT", "MT63", ""},       {"THROB", "THRB", ""},
    {"ASCII", "ASCI", ""},     {"ASC", "ASCI", ""},      {"HEL", "HELL", ""},
    {"FHELL", "HELL", ""},     {"FELDHELL", "HELL", ""}, {"BPSK", "PSK31", "BPSK"},
    {"QPSK", "PSK31", "QPSK"}, {"FSK44", "FSK441", ""},  {"DIGITALVOICE", "DIGVOICE", ""},
    {"D-STAR", "DSTAR", ""},   {"JS8CALL", "JS8", ""},   {"CONTESTIA", "CONTESTI", ""},
}};

// One inclusive band range, with low and high in MHz, and the band code it yields.
struct Range {
    double low;
    double high;
    char code;
};

// Frequency ranges in MHz of the band table, inclusive, tried in this order.
constexpr std::array<Range, 32> kRanges = {{
    {0.136, 0.137, 'A'},
    {1.8, 2, 'B'},
    {3.5, 4, 'C'},
    {5.25, 5.4, 'D'},
    {7, 7.3, 'E'},
    {10.1, 10.15, 'F'},
    {14, 14.45, 'G'},
    {18.068, 18.168, 'H'},
    {21, 21.45, 'I'},
    {24.89, 24.99, 'J'},
    {28, 29.7, 'K'},
    {50, 54, 'L'},
    {70, 71, 'M'},
    {144, 148, 'N'},
    {222, 225, 'O'},
    {420, 450, 'P'},
    {902, 928, 'Q'},
    {1240, 1300, 'R'},
    {2300, 2450, 'S'},
    {3300, 3500, 'T'},
    {5650, 5925, 'U'},
    {10000, 10500, 'V'},
    {24000, 24250, 'W'},
    {47000, 47200, 'X'},
    {75500, 81000, 'Y'},
    {119980, 120020, 'Z'},
    {142000, 149000, '['},
    {241000, 250000, '\\'},
    // the ADIF 3 bands added later (codes of band table index 30 to 33)
    {0.472, 0.479, '^'},
    {0.501, 0.504, '_'},
    {40, 45, '`'},
    {54.000001, 69.9, '\x80'},
}};

// The first 28 entries of kRanges, up to 241-250 GHz; bandCodeOfMegahertz searches only these, so
// the ADIF 3 bands appended after them are never found by it.
constexpr std::size_t kClassicRanges = 28;

// Above 300 GHz (submm) is tried only after the kHz reading, which it would
// otherwise take from every UHF frequency written in kHz.
constexpr Range kSubmillimetre{300000, 7500000, '\x81'};

// Whole MHz values of a band value read as frequency.
struct Value {
    std::string_view text;
    char code;
};
// Tried before any range, so a bare "3" gives the 80m code although 3 MHz lies inside no range,
// and "29" gives the same 10m code as "28".
constexpr std::array<Value, 13> kMegahertzValues = {{
    {"1", 'B'},
    {"3", 'C'},
    {"5", 'D'},
    {"7", 'E'},
    {"10", 'F'},
    {"14", 'G'},
    {"18", 'H'},
    {"21", 'I'},
    {"24", 'J'},
    {"28", 'K'},
    {"29", 'K'},
    {"50", 'L'},
    {"70", 'M'},
}};

// Empty text counts as not all digits, so toInt rejects it as well.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// At most nine digits keep the value below the int limit, so from_chars cannot overflow; signs,
// spaces, decimal points and empty text give nothing.
std::optional<int> toInt(std::string_view s) {
    if (!allDigits(s) || s.size() > 9) return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Gregorian leap rule: 2000 is a leap year and 1900 is not, so 29 February 1900 is rejected while
// 29 February 2000 passes.
bool validDate(int y, int m, int d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= last;
}

}  // namespace

// The format and the text are read in step: each y, m or d of the format, in either case, takes
// the text character at the same position, and every other format character is skipped. For
// "dd-mmm-yy" and "05-Mar-98", this gives day "05", month letters "Mar" and year "98", and the
// result is "19980305".
std::string Normalisation::convertDate(std::string_view text, std::string_view format) {
    if (text.empty() || format.empty()) return {};
    std::string year, day, monthDigits, monthLetters;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char f = core::asciiLower(format[i]);
        if (f != 'y' && f != 'm' && f != 'd') continue;
        // A text shorter than the position of the format's last field is no date.
        if (i >= text.size()) return {};
        char c = text[i];
        if (f == 'y')
            year += c;
        else if (f == 'd')
            day += c;
        else if (c >= '0' && c <= '9')
            monthDigits += c;
        else
            monthLetters += c;
    }
    std::string month = monthDigits;
    // A month is read from letters only when no digit fell in a month position. The first three
    // letters are upper-cased and compared with the English abbreviations, so "March" and "mar"
    // both give "03". Unknown letters leave the month empty, and toInt then rejects the date.
    if (monthDigits.empty() && !monthLetters.empty()) {
        static constexpr std::array<std::string_view, 12> kNames = {
            "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        const std::string up = core::asciiUpper(std::string_view(monthLetters).substr(0, 3));
        for (std::size_t k = 0; k < kNames.size(); ++k)
            if (up == kNames[k]) month = (k < 9 ? "0" : "") + std::to_string(k + 1);
    }
    // Two-digit years from 49 to 99 go to the 1900s and 00 to 48 to the 2000s, so "98" becomes
    // 1998 and "05" becomes 2005.
    if (year.size() == 2) year = (year >= "49" && year <= "99" ? "19" : "20") + year;
    auto y = toInt(year), m = toInt(month), d = toInt(day);
    if (!y || !m || !d || !validDate(*y, *m, *d)) return {};
    // Four-digit years are folded into the same window by their last two digits: 2050 becomes 1950
    // and 1948 becomes 2048.
    int twoDigits = *y % 100;
    int fullYear = (twoDigits >= 49 ? 1900 : 2000) + twoDigits;
    std::string out(8, '0');
    // Writes value right-aligned into the given number of places, from the last digit leftwards,
    // over the '0' fill.
    auto put = [&](std::size_t at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, fullYear, 4);
    put(4, *m, 2);
    put(6, *d, 2);
    return out;
}

int Normalisation::bandCount() { return BandModeTables::maxBand; }
int Normalisation::modeCount() { return BandModeTables::maxMode; }

std::string Normalisation::bandName(char code) {
    return std::string(BandModeTables::bandName(BandModeTables::bandIndexOfCode(code)));
}

std::string Normalisation::modeName(char code) {
    return std::string(BandModeTables::modeName(BandModeTables::modeIndexOfCode(code)));
}

// Band index 0 means the name matched no band, which the blank code stands for.
char Normalisation::bandCodeOfName(std::string_view upperName) {
    const int i = BandModeTables::bandIndex(upperName);
    return i == 0 ? kNoCode : BandModeTables::bandCode(i);
}

// Lookup order: an exact mode name gives its code and leaves submode untouched; an alias sets
// submode from the alias table; an ADIF submode name sets submode to the name itself. For example,
// "BPSK" gives the PSK31 code and submode "BPSK".
char Normalisation::modeCodeOf(std::string_view upperMode, std::string& submode) {
    if (int i = BandModeTables::exactModeIndex(upperMode)) return BandModeTables::modeCode(i);
    for (const auto& a : kAliases) {
        if (a.alias != upperMode) continue;
        submode = a.submode;
        return BandModeTables::modeCode(BandModeTables::exactModeIndex(a.mode));
    }
    // An ADIF submode written as the mode (ADIF 2 had them as modes): its
    // ADIF mode, keeping the submode.
    const std::string_view parent = AdifModes::parentOfSubmode(upperMode);
    // An empty parent means the name is no ADIF submode; a parent that the ADIF lookup cannot
    // index (0) also falls through to the blank code.
    if (int i = parent.empty() ? 0 : AdifModes::modeIndexOfAdifName(parent)) {
        submode = upperMode;
        return BandModeTables::modeCode(i);
    }
    return kNoCode;
}

// Modes are matched by table name, so every mode not named in this list, CW and RTTY among them,
// gets a length of 3.
int Normalisation::standardReportLength(char modeCode) {
    // Phone-like modes report readability and strength only.
    static constexpr std::string_view kTwoDigit[] = {"SSB",    "PKT",      "AM",   "FM",    "ATV",
                                                     "Q15",    "DIGVOICE", "C4FM", "DSTAR", "DMR",
                                                     "FREEDV", "M17",      "VOI"};
    const std::string_view name =
        BandModeTables::modeName(BandModeTables::modeIndexOfCode(modeCode));
    for (std::string_view m : kTwoDigit)
        if (m == name) return 2;
    return 3;
}

// Every MHz reading is tried before any kHz reading. 14200 matches no MHz range, and 14.2 then
// gives 20m. But 3500 lands in the 3300-3500 MHz range before its kHz reading could give 80m,
// which is why QsoFrequency divides by 1000 first.
char Normalisation::bandCodeOfFrequency(double value) {
    for (const auto& r : kRanges)
        if (value >= r.low && value <= r.high) return r.code;
    for (const auto& r : kRanges)
        if (value >= r.low * 1000 && value <= r.high * 1000) return r.code;
    // The submillimetre range comes last, after the kHz reading has had its chance.
    if (value >= kSubmillimetre.low && value <= kSubmillimetre.high) return kSubmillimetre.code;
    return kNoCode;
}

// No kHz reading here, so 14200 gives the blank code rather than 20m.
char Normalisation::bandCodeOfMegahertzValue(double value) {
    for (const auto& r : kRanges)
        if (value >= r.low && value <= r.high) return r.code;
    if (value >= kSubmillimetre.low && value <= kSubmillimetre.high) return kSubmillimetre.code;
    return kNoCode;
}

// Exact texts are tried first, then whole numbers against the ranges of the first table from 144
// MHz on. With the flag false, "10" is skipped and the search stops at the first range from 10000
// MHz: "5760" still gives its band, but "10368" gives one only when the flag is true.
char Normalisation::bandCodeOfMegahertz(std::string_view value, bool withTenAndHighRanges) {
    for (const auto& v : kMegahertzValues) {
        if (v.text == "10" && !withTenAndHighRanges) continue;
        if (v.text == value) return v.code;
    }
    auto n = toInt(value);
    // Decimals and band names, such as "14.2" or "2m", are no whole number and give the blank
    // code.
    if (!n) return kNoCode;
    // From 144-148 MHz on, the bands of the first table only.
    for (std::size_t i = 13; i < kClassicRanges; ++i) {
        const auto& r = kRanges[i];
        if (!withTenAndHighRanges && r.low >= 10000) break;
        if (*n >= r.low && *n <= r.high) return r.code;
    }
    return kNoCode;
}

}  // namespace kq::convert
