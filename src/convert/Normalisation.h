#pragma once
// Normalisation of imported dates, bands, frequencies and modes into the
// conversion record's codes: the one-character codes of core::BandModeTables
// ("A" 2190m .. "]" SAT, "A" SSB .. "`" FSK441, then the later entries); a
// blank code means unknown.

#include <optional>
#include <string>
#include <string_view>

namespace kq::convert {

class Normalisation {
  public:
    static constexpr char kNoCode = ' ';
    static constexpr char kSatCode = ']';

    // A date text read by a date format ("yyyymmdd", "dd-mmm-yy", ...) as
    // yyyymmdd, or "" when it is no valid date. Years land in 1949..2048.
    static std::string convertDate(std::string_view text, std::string_view format);

    static int bandCount();
    static int modeCount();
    // Band or mode name of a code, "" for a blank or foreign code.
    static std::string bandName(char code);
    static std::string modeName(char code);
    // Code of a band name compared without regard to case ("20M", "70CM").
    static char bandCodeOfName(std::string_view upperName);
    // Mode code of a mode name or alias (upper case, trimmed); the submode an
    // alias brings with it (BPSK, QPSK), or the ADIF submode written as a
    // mode (PSK250 gives PSK and the submode PSK250), goes to submode.
    static char modeCodeOf(std::string_view upperMode, std::string& submode);
    // The standard report length of a mode: 2 for phone-like modes, else 3.
    static int standardReportLength(char modeCode);

    // Band of a frequency: MHz ranges first, then the same ranges in kHz.
    static char bandCodeOfFrequency(double value);
    // Band of a frequency in MHz only.
    static char bandCodeOfMegahertzValue(double value);
    // Whole MHz values and whole-number MHz ranges of a band value read as
    // frequency. withHighRanges false leaves out "10" and the ranges from
    // 10000 on (the automatic interpretation).
    static char bandCodeOfMegahertz(std::string_view value, bool withTenAndHighRanges);
};

}  // namespace kq::convert
