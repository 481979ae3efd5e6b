#pragma once
// The one place that spells ADIF records the way KQ writes them: the header
// shared by the log export, the print queue's shadow file and the export of
// that file, and the record line of each. Lines carry no line end; files end
// every line with CR LF (kLineEnd).

#include <string>
#include <string_view>

#include "convert/AdifQso.h"

namespace kq::convert {

class AdifWriter {
  public:
    static constexpr std::string_view kTitle =
        "ADIF Export for KQ Version 7 - QSL Administration and Label Printing by Q9LUM";
    static constexpr std::string_view kLineEnd = "\r\n";

    // The three header lines (title, empty line, "<eoh>"), each ended by CR LF.
    static std::string header();

    // Appends "<name:length>value " to line; the length counts bytes, which
    // are characters in Windows-1252.
    static void appendTag(std::string& line, std::string_view name, std::string_view value);

    // The record line of a log export: only fields with a value, dates only
    // when they have 8 characters, ended by "<eor>". Modes go out as ADIF 3
    // has them (AdifModes::forExport), FREQ in MHz.
    static std::string exportLine(const AdifQso& qso);

    // The record line of the print queue's shadow file: call, date, time, band
    // (and frequency) and mode (and submode) in upper case, both reports
    // always (length 0 when empty), the comment when present, both QSL flags,
    // the manager when present, "<eor>".
    static std::string shadowLine(const AdifQso& qso);

    // ADIF's FREQ is in MHz; a log holds what was imported, kHz too ("7050").
    // A frequency that is the QSO's band only in kHz (or, without a band,
    // is a band only in kHz) is given in MHz; anything else as it is.
    static std::string frequencyInMegahertz(std::string_view frequency, std::string_view band);
};

}  // namespace kq::convert
