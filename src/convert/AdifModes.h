#pragma once
// KQ's modes in ADIF 3 terms. ADIF 3 writes many modes a ham knows by name
// as a mode and a submode (FT4 is MODE MFSK, SUBMODE FT4; PSK63 is PSK and
// PSK63; C4FM is DIGITALVOICE and C4FM). KQ keeps such a QSO under the name
// (a log's MODE says FT4) and writes the pair back, so a file read and
// written again keeps its modes. DIGITALVOICE, longer than a log's MODE
// field, is kept as DIGVOICE.

#include <string>
#include <string_view>

namespace kq::convert {

class AdifModes {
  public:
    struct Pair {
        std::string mode;
        std::string submode;
    };

    // The ADIF 3 mode and submode of a mode of the mode table ("FT4" gives
    // MFSK and FT4, "DIGVOICE" DIGITALVOICE and nothing, "SSB" SSB and
    // nothing); a mode not in the table is given back as it is.
    static Pair adifPair(std::string_view mode);

    // The mode and submode an ADIF file gets for a QSO's MODE and SUBM: the
    // ADIF 3 pair when the QSO has no submode or the pair's own; otherwise
    // the QSO's mode and submode as they are, so no submode is lost.
    static Pair forExport(std::string_view mode, std::string_view submode);

    // The mode table index (1-based) of an ADIF mode name (DIGITALVOICE
    // gives DIGVOICE); 0 when the table has no such mode.
    static int modeIndexOfAdifName(std::string_view upperMode);

    // The table mode a pair stands for: the submode when it is a table mode
    // whose ADIF mode is the given table mode (MFSK and FT4 give FT4); 0
    // when the pair means no other table mode (SSB and USB, MFSK and MFSK32).
    static int modeIndexOfPair(int modeIndex, std::string_view upperSubmode);

    // The ADIF mode of an ADIF submode that is not in the mode table (PSK250
    // gives PSK, JT65A JT65, OLIVIA 8/250 OLIVIA); empty for other texts.
    // Loggers write such submodes as modes, as ADIF 2 did.
    static std::string_view parentOfSubmode(std::string_view upperSubmode);
};

}  // namespace kq::convert
