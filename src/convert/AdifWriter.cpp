/*
 * Builds the ADIF text KQ writes: the file header, single tags, and two kinds of record line, one
 * for the log export and one for the print queue's shadow file. Both record builders start from an
 * AdifQso, map mode and submode through AdifModes::forExport, and pass the stored frequency
 * through frequencyInMegahertz. The two builders differ in which empty fields they skip and in the
 * order of their fields. The anonymous helpers only append to a caller's line, so a record is
 * built in one buffer. Lines get no line end here.
 */
#include "convert/AdifWriter.h"

#include <charconv>

#include "convert/AdifModes.h"
#include "convert/Normalisation.h"
#include "convert/QsoFrequency.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

// The tag text already carries its length, so the caller must pass a value of exactly that length.
// Dates have 8 characters and times 4.
void appendFixed(std::string& line, std::string_view tag, std::string_view value) {
    line += tag;
    line += value;
    line += ' ';
}

// An empty value writes no tag at all. Without this check it would be written as "<name:0> ".
void appendIfPresent(std::string& line, std::string_view name, std::string_view value) {
    if (!value.empty()) AdifWriter::appendTag(line, name, value);
}

void appendDateIfComplete(std::string& line, std::string_view tag, std::string_view date) {
    if (date.size() == 8) appendFixed(line, tag, date);
}

// The text of a decimal number with its point moved three places to the
// left, digit by digit ("7050" gives "7.050", "14074.5" "14.0745").
std::string thousandth(std::string_view number) {
    const std::size_t point = number.find('.');
    std::string digits(number.substr(0, point));
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // Short integer parts are padded with zeros first, so "50" becomes "0050" and gives "0.050",
    // and ".5" gives "0.0005".
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - 3);
    out += '.';
    out += digits.substr(digits.size() - 3);
    out += fraction;
    return out;
}

// Each flag is always written. Only an exact "N" stays N; any other value, even an empty one, goes
// out as Y.
void appendQslFlags(std::string& line, const AdifQso& qso) {
    line += qso.qslSent == "N" ? "<qsl_sent:1>N " : "<qsl_sent:1>Y ";
    line += qso.qslReceived == "N" ? "<qsl_rcvd:1>N " : "<qsl_rcvd:1>Y ";
}

}  // namespace

// Title, an empty line, then "<eoh>", each followed by CR LF, as the header comment describes.
std::string AdifWriter::header() {
    std::string h(kTitle);
    h += kLineEnd;
    h += kLineEnd;
    h += "<eoh>";
    h += kLineEnd;
    return h;
}

void AdifWriter::appendTag(std::string& line, std::string_view name, std::string_view value) {
    line += '<';
    line += name;
    line += ':';
    // The length is the decimal byte count of the value: "DL1ABC" gives "<call:6>DL1ABC ".
    line += std::to_string(value.size());
    line += '>';
    line += value;
    line += ' ';
}

std::string AdifWriter::frequencyInMegahertz(std::string_view frequency, std::string_view band) {
    double value = 0;
    const auto [end, ec] =
        std::from_chars(frequency.data(), frequency.data() + frequency.size(), value);
    // from_chars also accepts forms such as "-7" or "7e3", so the character check keeps such text
    // unchanged. An empty frequency fails to parse and comes back empty, so appendIfPresent then
    // writes no FREQ.
    if (ec != std::errc() || end != frequency.data() + frequency.size() ||
        frequency.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::string(frequency);
    // The band tells the unit; without one that fits, a value that is a band
    // only in kHz is taken as kHz.
    const char logged = Normalisation::bandCodeOfName(core::asciiUpper(band));
    bool kilohertz = false;
    // When the logged band yields a MHz value, the text counts as kHz exactly when that value
    // differs from the number as written. Only when no MHz value comes back is the value tested
    // against the band table, first as MHz and then divided by 1000.
    if (const auto mhz = QsoFrequency::megahertz(frequency, logged))
        kilohertz = *mhz != value;
    else
        kilohertz = Normalisation::bandCodeOfMegahertzValue(value) == Normalisation::kNoCode &&
                    Normalisation::bandCodeOfMegahertzValue(value / 1000) != Normalisation::kNoCode;
    // The point moves in the text, so no digit is lost to rounding.
    return kilohertz ? thousandth(frequency) : std::string(frequency);
}

std::string AdifWriter::exportLine(const AdifQso& qso) {
    std::string line;
    // Reserves room for a typical record so that the appends do not reallocate.
    line.reserve(160);
    appendIfPresent(line, "call", qso.call);
    appendDateIfComplete(line, "<qso_date:8:d>", qso.date);
    // A time of any other length than 4 would break its fixed "<time_on:4>" tag, so it is left
    // out.
    if (qso.time.size() == 4) appendFixed(line, "<time_on:4>", qso.time);
    appendIfPresent(line, "band", core::asciiUpper(qso.band));
    const AdifModes::Pair pair = AdifModes::forExport(qso.mode, qso.submode);
    appendIfPresent(line, "mode", pair.mode);
    appendIfPresent(line, "submode", pair.submode);
    appendIfPresent(line, "rst_sent", qso.rstSent);
    appendIfPresent(line, "rst_rcvd", qso.rstReceived);
    appendQslFlags(line, qso);
    appendIfPresent(line, "qsl_via", qso.manager);
    appendDateIfComplete(line, "<qslsdate:8:d>", qso.qslSentDate);
    appendDateIfComplete(line, "<qslrdate:8:d>", qso.qslReceivedDate);
    appendIfPresent(line, "comment", qso.comment);
    appendIfPresent(line, "freq", frequencyInMegahertz(qso.frequency, qso.band));
    appendIfPresent(line, "dxcc", qso.dxcc);
    line += "<eor>";
    return line;
}

// Unlike exportLine, call, band, mode and both reports are written even when empty. Date and time
// are written without a length check. FREQ comes right after the band, and the comment comes
// before the QSL flags.
std::string AdifWriter::shadowLine(const AdifQso& qso) {
    std::string line;
    line.reserve(160);
    appendTag(line, "call", qso.call);
    appendFixed(line, "<qso_date:8:d>", qso.date);
    appendFixed(line, "<time_on:4>", qso.time);
    appendTag(line, "band", core::asciiUpper(qso.band));
    appendIfPresent(line, "freq", frequencyInMegahertz(qso.frequency, qso.band));
    const AdifModes::Pair pair = AdifModes::forExport(qso.mode, qso.submode);
    appendTag(line, "mode", core::asciiUpper(pair.mode));
    appendIfPresent(line, "submode", pair.submode);
    appendTag(line, "rst_sent", qso.rstSent);
    appendTag(line, "rst_rcvd", qso.rstReceived);
    appendIfPresent(line, "comment", qso.comment);
    appendQslFlags(line, qso);
    appendIfPresent(line, "qsl_via", qso.manager);
    line += "<eor>";
    return line;
}

}  // namespace kq::convert
