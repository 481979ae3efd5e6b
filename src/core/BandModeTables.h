#pragma once
// The fixed band table and mode table. Indexes are 1-based; index 0 means a
// band or mode not in the table. The first 29 bands and 32 modes are those
// every KQ log, kq7.ini key ([BandComboBox2], [ModeComboBox]) and one-
// character code has always meant; the ADIF 3 bands and the modes of today's
// loggers follow them, so no existing index or code changes its meaning.
//
// One-character codes: 64 + index ("A" for the first entry, "]" for SAT, "`"
// for FSK441) up to index 32; from index 33 on 0x80 + index - 33. The codes
// of the engines' lists are compared without regard to ASCII case, so no
// code may be a lower-case letter (nor one of the record delimiters "{|}").
//
// A mode name is at most 8 characters (the MODE field of a log). The one
// ADIF mode longer than that, DIGITALVOICE, is kept as "DIGVOICE" and
// written back under its ADIF name (convert/AdifModes).

#include <string_view>

namespace kq::core {

class BandModeTables {
  public:
    // The tables of earlier KQ versions end here.
    static constexpr int classicBands = 29;
    static constexpr int classicModes = 32;
    static constexpr int maxBand = 34;
    static constexpr int maxMode = 70;
    static constexpr int maxModeNameLength = 8;

    // The name of entry index (1-based); empty for an index outside the table.
    static std::string_view bandName(int index);
    static std::string_view modeName(int index);

    // The index of a name, matched without regard to ASCII case; 0 when absent.
    static int bandIndex(std::string_view name);
    static int modeIndex(std::string_view name);
    // The index of a name spelt exactly as the table has it; 0 when absent.
    static int exactBandIndex(std::string_view name);
    static int exactModeIndex(std::string_view name);

    // The one-character code of an index ("@" for 0 or an index outside the
    // table), and back (0 for a code of no entry).
    static char bandCode(int index);
    static char modeCode(int index);
    static int bandIndexOfCode(char code);
    static int modeIndexOfCode(char code);
};

}  // namespace kq::core
