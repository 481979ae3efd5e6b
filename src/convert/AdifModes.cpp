/*
 * Translates between the mode table's names and ADIF 3 mode/submode pairs using two fixed tables.
 * kTablePairs ties a table mode to its ADIF mode and submode. kSubmodes lists ADIF submodes that
 * have no table entry, each with its parent mode. adifPair and forExport go from a table name to
 * an ADIF pair for writing. modeIndexOfAdifName, modeIndexOfPair and parentOfSubmode go back from
 * names read in a file to table indices or a parent mode. Every lookup is a linear scan: tablePair
 * ignores ASCII case, while parentOfSubmode compares exactly.
 */
#include "convert/AdifModes.h"

#include <array>

#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

using core::BandModeTables;

// One row maps a table mode to its ADIF pair. An empty submode, as in the DIGVOICE row, means the
// table name maps to the ADIF mode alone.
struct TablePair {
    std::string_view table;  // name in the mode table
    std::string_view mode;   // ADIF 3 mode
    std::string_view submode;
};

// Table modes that ADIF 3 writes under another mode.
constexpr std::array<TablePair, 22> kTablePairs = {{
    {"PAC2", "PAC", "PAC2"},
    {"GTOR", "TOR", "GTOR"},
    {"FSK31", "PSK", "FSK31"},
    {"PSK31", "PSK", "PSK31"},
    {"PSK63", "PSK", "PSK63"},
    {"PSK125", "PSK", "PSK125"},
    {"MFSK8", "MFSK", "MFSK8"},
    {"MFSK16", "MFSK", "MFSK16"},
    {"HFSK", "HELL", "HFSK"},
    {"ASCI", "RTTY", "ASCI"},
    {"PCW", "CW", "PCW"},
    {"FT4", "MFSK", "FT4"},
    {"FST4", "MFSK", "FST4"},
    {"FST4W", "MFSK", "FST4W"},
    {"Q65", "MFSK", "Q65"},
    {"JS8", "MFSK", "JS8"},
    {"DIGVOICE", "DIGITALVOICE", ""},
    {"C4FM", "DIGITALVOICE", "C4FM"},
    {"DSTAR", "DIGITALVOICE", "DSTAR"},
    {"DMR", "DIGITALVOICE", "DMR"},
    {"FREEDV", "DIGITALVOICE", "FREEDV"},
    {"M17", "DIGITALVOICE", "M17"},
}};

// An ADIF-only submode with its parent mode. Blanks, dashes and slashes, as in OLIVIA 8/250, are
// part of the compared text.
struct Submode {
    std::string_view submode;
    std::string_view mode;
};

// ADIF 3 submodes that are not table modes, with their ADIF mode.
constexpr Submode kSubmodes[] = {
    {"CHIP64", "CHIP"},
    {"CHIP128", "CHIP"},
    {"DOM-M", "DOMINO"},
    {"DOM4", "DOMINO"},
    {"DOM5", "DOMINO"},
    {"DOM8", "DOMINO"},
    {"DOM11", "DOMINO"},
    {"DOM16", "DOMINO"},
    {"DOM22", "DOMINO"},
    {"DOM44", "DOMINO"},
    {"DOM88", "DOMINO"},
    {"DOMINOEX", "DOMINO"},
    {"DOMINOF", "DOMINO"},
    {"VARA HF", "DYNAMIC"},
    {"VARA SATELLITE", "DYNAMIC"},
    {"VARA FM 1200", "DYNAMIC"},
    {"VARA FM 9600", "DYNAMIC"},
    {"FREEDATA", "DYNAMIC"},
    {"FMHELL", "HELL"},
    {"FSKH105", "HELL"},
    {"FSKH245", "HELL"},
    {"FSKHELL", "HELL"},
    {"HELL80", "HELL"},
    {"HELLX5", "HELL"},
    {"HELLX9", "HELL"},
    {"PSKHELL", "HELL"},
    {"SLOWHELL", "HELL"},
    {"ISCAT-A", "ISCAT"},
    {"ISCAT-B", "ISCAT"},
    {"JT4A", "JT4"},
    {"JT4B", "JT4"},
    {"JT4C", "JT4"},
    {"JT4D", "JT4"},
    {"JT4E", "JT4"},
    {"JT4F", "JT4"},
    {"JT4G", "JT4"},
    {"JT9-1", "JT9"},
    {"JT9-2", "JT9"},
    {"JT9-5", "JT9"},
    {"JT9-10", "JT9"},
    {"JT9-30", "JT9"},
    {"JT9A", "JT9"},
    {"JT9B", "JT9"},
    {"JT9C", "JT9"},
    {"JT9D", "JT9"},
    {"JT9E", "JT9"},
    {"JT9E FAST", "JT9"},
    {"JT9F", "JT9"},
    {"JT9F FAST", "JT9"},
    {"JT9G", "JT9"},
    {"JT9G FAST", "JT9"},
    {"JT9H", "JT9"},
    {"JT9H FAST", "JT9"},
    {"JT65A", "JT65"},
    {"JT65B", "JT65"},
    {"JT65B2", "JT65"},
    {"JT65C", "JT65"},
    {"JT65C2", "JT65"},
    {"FSQCALL", "MFSK"},
    {"JTMS", "MFSK"},
    {"MFSK4", "MFSK"},
    {"MFSK11", "MFSK"},
    {"MFSK22", "MFSK"},
    {"MFSK31", "MFSK"},
    {"MFSK32", "MFSK"},
    {"MFSK64", "MFSK"},
    {"MFSK64L", "MFSK"},
    {"MFSK128", "MFSK"},
    {"MFSK128L", "MFSK"},
    {"OLIVIA 4/125", "OLIVIA"},
    {"OLIVIA 4/250", "OLIVIA"},
    {"OLIVIA 8/250", "OLIVIA"},
    {"OLIVIA 8/500", "OLIVIA"},
    {"OLIVIA 16/500", "OLIVIA"},
    {"OLIVIA 16/1000", "OLIVIA"},
    {"OLIVIA 32/1000", "OLIVIA"},
    {"OPERA-BEACON", "OPERA"},
    {"OPERA-QSO", "OPERA"},
    {"PAC3", "PAC"},
    {"PAC4", "PAC"},
    {"PAX2", "PAX"},
    {"8PSK125", "PSK"},
    {"8PSK125F", "PSK"},
    {"8PSK125FL", "PSK"},
    {"8PSK250", "PSK"},
    {"8PSK250F", "PSK"},
    {"8PSK250FL", "PSK"},
    {"8PSK500", "PSK"},
    {"8PSK500F", "PSK"},
    {"8PSK1000", "PSK"},
    {"8PSK1000F", "PSK"},
    {"8PSK1200F", "PSK"},
    {"PSK10", "PSK"},
    {"PSK63F", "PSK"},
    {"PSK63RC4", "PSK"},
    {"PSK63RC5", "PSK"},
    {"PSK63RC10", "PSK"},
    {"PSK63RC20", "PSK"},
    {"PSK63RC32", "PSK"},
    {"PSK125C12", "PSK"},
    {"PSK125R", "PSK"},
    {"PSK125RC10", "PSK"},
    {"PSK125RC12", "PSK"},
    {"PSK125RC16", "PSK"},
    {"PSK125RC4", "PSK"},
    {"PSK125RC5", "PSK"},
    {"PSK250", "PSK"},
    {"PSK250C6", "PSK"},
    {"PSK250R", "PSK"},
    {"PSK250RC2", "PSK"},
    {"PSK250RC3", "PSK"},
    {"PSK250RC5", "PSK"},
    {"PSK250RC6", "PSK"},
    {"PSK250RC7", "PSK"},
    {"PSK500", "PSK"},
    {"PSK500C2", "PSK"},
    {"PSK500C4", "PSK"},
    {"PSK500R", "PSK"},
    {"PSK500RC2", "PSK"},
    {"PSK500RC3", "PSK"},
    {"PSK500RC4", "PSK"},
    {"PSK800C2", "PSK"},
    {"PSK800RC2", "PSK"},
    {"PSK1000", "PSK"},
    {"PSK1000C2", "PSK"},
    {"PSK1000R", "PSK"},
    {"PSK1000RC2", "PSK"},
    {"PSKAM10", "PSK"},
    {"PSKAM31", "PSK"},
    {"PSKAM50", "PSK"},
    {"PSKFEC31", "PSK"},
    {"QPSK31", "PSK"},
    {"QPSK63", "PSK"},
    {"QPSK125", "PSK"},
    {"QPSK250", "PSK"},
    {"QPSK500", "PSK"},
    {"SIM31", "PSK"},
    {"QRA64A", "QRA64"},
    {"QRA64B", "QRA64"},
    {"QRA64C", "QRA64"},
    {"QRA64D", "QRA64"},
    {"QRA64E", "QRA64"},
    {"ROS-EME", "ROS"},
    {"ROS-HF", "ROS"},
    {"ROS-MF", "ROS"},
    {"THOR-M", "THOR"},
    {"THOR4", "THOR"},
    {"THOR5", "THOR"},
    {"THOR8", "THOR"},
    {"THOR11", "THOR"},
    {"THOR16", "THOR"},
    {"THOR22", "THOR"},
    {"THOR25X4", "THOR"},
    {"THOR50X1", "THOR"},
    {"THOR50X2", "THOR"},
    {"THOR100", "THOR"},
    {"THRBX", "THRB"},
    {"THRBX1", "THRB"},
    {"THRBX2", "THRB"},
    {"THRBX4", "THRB"},
    {"THROB1", "THRB"},
    {"THROB2", "THRB"},
    {"THROB4", "THRB"},
    {"AMTORFEC", "TOR"},
    {"NAVTEX", "TOR"},
    {"SITORB", "TOR"},
};

// Returns the first row whose table name equals mode under ASCII case-insensitive comparison. It
// returns nullptr for modes with no row, such as SSB.
const TablePair* tablePair(std::string_view mode) {
    for (const auto& p : kTablePairs)
        if (core::asciiEqualsIgnoringCase(p.table, mode)) return &p;
    return nullptr;
}

}  // namespace

// Example: "ft4" matches the FT4 row whatever its case and gives MFSK and FT4. "SSB" has no row,
// so it comes back exactly as passed, with an empty submode.
AdifModes::Pair AdifModes::adifPair(std::string_view mode) {
    if (const TablePair* p = tablePair(mode))
        return {std::string(p->mode), std::string(p->submode)};
    return {std::string(mode), {}};
}

// There are four cases. An unpaired mode keeps the QSO's mode and submode. A row with no submode
// (DIGVOICE) gives the ADIF mode and keeps the QSO's submode. An empty QSO submode, or one equal
// to the row's, gives the row's pair. Any other submode keeps the QSO's own mode and submode.
// Example: FT4 with no submode gives MFSK/FT4, but FT4 with submode X gives FT4/X.
AdifModes::Pair AdifModes::forExport(std::string_view mode, std::string_view submode) {
    const TablePair* p = tablePair(mode);
    if (!p) return {std::string(mode), std::string(submode)};
    if (p->submode.empty()) return {std::string(p->mode), std::string(submode)};
    if (submode.empty() || core::asciiEqualsIgnoringCase(submode, p->submode))
        return {std::string(p->mode), std::string(p->submode)};
    return {std::string(mode), std::string(submode)};
}

int AdifModes::modeIndexOfAdifName(std::string_view upperMode) {
    // DIGITALVOICE is looked up under its table name DIGVOICE. Every other name goes to the exact
    // table lookup as given.
    if (upperMode == "DIGITALVOICE") return BandModeTables::exactModeIndex("DIGVOICE");
    return BandModeTables::exactModeIndex(upperMode);
}

int AdifModes::modeIndexOfPair(int modeIndex, std::string_view upperSubmode) {
    // The submode is looked up as a table mode, case-insensitively. A miss, or a row without a
    // submode, means the pair stands for no other table mode.
    const TablePair* p = tablePair(upperSubmode);
    if (!p || p->submode.empty()) return 0;
    // The row's ADIF mode must map back to the given index. So MFSK with FT4 gives FT4's index,
    // while PSK with FT4 gives 0 because FT4's row names MFSK.
    if (modeIndexOfAdifName(p->mode) != modeIndex) return 0;
    return BandModeTables::exactModeIndex(p->table);
}

// Uses exact, case-sensitive comparison, so only upper-case text matches. The first match wins,
// and an empty view means the submode is not listed.
std::string_view AdifModes::parentOfSubmode(std::string_view upperSubmode) {
    for (const auto& s : kSubmodes)
        if (s.submode == upperSubmode) return s.mode;
    return {};
}

}  // namespace kq::convert
