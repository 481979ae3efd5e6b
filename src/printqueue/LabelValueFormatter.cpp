/*
 * Formats log values for labels with the label options captured when the formatter is built.
 * Bureau keys go to bureauSortKey, and dates are parsed from their leading digits and rendered by
 * the shared pattern formatter. Times and bands follow the numeric time and band format options.
 * slashZeros puts one configured character code in place of every zero digit.
 */
#include "printqueue/LabelValueFormatter.h"

#include <charconv>

#include "core/BandModeTables.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "printqueue/BureauSortKey.h"

namespace kq::printqueue {

namespace {

// Succeeds only when the whole view is a number: "12" passes, while "1a" and an empty view fail.
bool toInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

LabelValueFormatter::Options LabelValueFormatter::optionsFrom(const core::Settings& s) {
    return Options{s.labelDateFormat, s.labelTimeFormat, s.labelBandFormat, s.slashedZeroCode,
                   s.frequencyList};
}

int LabelValueFormatter::bandIndex(std::string_view band) {
    return core::BandModeTables::exactBandIndex(band);
}

int LabelValueFormatter::modeIndex(std::string_view mode) {
    return core::BandModeTables::exactModeIndex(mode);
}

std::string LabelValueFormatter::formatLabelValue(std::string_view value, int kind) const {
    switch (kind) {
        case BureauKey:
            return bureauSortKey(value);
        case Date:
            return formatDate(value);
        case Time:
            return formatTime(value);
        case Band:
            return formatBand(value);
        default:
            return {};
    }
}

std::string LabelValueFormatter::formatDate(std::string_view value) const {
    // Characters 1-4, 5-6 and 7-8 give year, month and day; a short value, a non-digit part or a
    // month 13 all throw.
    core::DateTime d;
    if (value.size() < 8 || !toInt(value.substr(0, 4), d.year) ||
        !toInt(value.substr(4, 2), d.month) || !toInt(value.substr(6, 2), d.day) ||
        !d.isValidDate())
        throw core::Error("QSO date \"" + std::string(value) + "\" is not a valid date");
    return core::formatDateTime(o_.labelDateFormat, d);
}

std::string LabelValueFormatter::formatTime(std::string_view value) const {
    // Format 0 puts a colon after the hours: "1234" becomes "12:34" and "12" becomes "12:". Format
    // 1 keeps the first four characters, and any other format gives nothing.
    switch (o_.labelTimeFormat) {
        case 0: {
            std::string t(value.substr(0, 2));
            t += ':';
            if (value.size() > 2) t += value.substr(2, 2);
            return t;
        }
        case 1:
            return std::string(value.substr(0, 4));
        default:
            return {};
    }
}

std::string LabelValueFormatter::formatBand(std::string_view value) const {
    const int i = bandIndex(value);
    switch (o_.labelBandFormat) {
        case 0:
            return i == 0 ? "???" : std::string(core::BandModeTables::bandName(i));
        case 1: {
            // By position in the frequency list, not by key.
            if (i < 1 || static_cast<size_t>(i) > o_.frequencyList.size()) return "???";
            // Band index 3 takes the third line; a line "x=text" prints "text", and a line without
            // '=' prints whole.
            const std::string& line = o_.frequencyList[i - 1];
            const size_t eq = line.find('=');
            return eq == std::string::npos ? line : line.substr(eq + 1);
        }
        default:
            return {};
    }
}

std::string LabelValueFormatter::slashZeros(std::string_view text) const {
    std::string out(text);
    // Codes outside 1..255 leave the zeros as they are.
    if (o_.slashedZeroCode < 1 || o_.slashedZeroCode > 255) return out;
    for (char& c : out)
        if (c == '0') c = static_cast<char>(o_.slashedZeroCode);
    return out;
}

}  // namespace kq::printqueue
