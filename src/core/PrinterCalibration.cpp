/*
 * Reads, checks, formats and stores per-printer calibrations in the ini file. The stored text is
 * four ';'-separated numbers. parse accepts it only when parseNumber takes each field and check
 * passes the whole; read falls back to the identity for anything else. write refuses a bad name or
 * value with core::Error before formatting through number.
 */
#include "core/PrinterCalibration.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/Cp1252Text.h"
#include "core/Error.h"
#include "core/IniFile.h"

namespace kq::core {

namespace {

double rounded(double v) {
    // With kDecimals 2, 1.236 becomes 1.24, and -0.001 rounds to -0, which is turned into 0.
    const double f = std::pow(10.0, PrinterCalibration::kDecimals);
    const double r = std::round(v * f) / f;
    return r == 0 ? 0 : r;  // no "-0"
}

}  // namespace

// std::from_chars ignores the locale, which Qt sets from the environment.
bool PrinterCalibration::parseNumber(std::string_view text, double& out) {
    text = trim(text, " \t");
    // Only one '+' is removed, since std::from_chars takes none: " +1.5 " gives 1.5, "++1" fails,
    // "1,5" fails because the whole text must be consumed, and infinities are refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

std::string PrinterCalibration::number(double v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, rounded(v), std::chars_format::fixed, kDecimals);
    // Fixed output holds a '.', so stripping zeros stops there: "12.50" gives "12.5", and "100.00"
    // gives "100." and then "100".
    std::string s(b, r.ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string PrinterCalibration::format(const Calibration& c) {
    return number(c.offsetX) + ";" + number(c.offsetY) + ";" + number(c.scaleX) + ";" +
           number(c.scaleY);
}

std::string PrinterCalibration::check(const Calibration& c) {
    const auto offsetOk = [](double v) { return std::isfinite(v) && std::fabs(v) <= kMaxOffset; };
    const auto scaleOk = [](double v) {
        return std::isfinite(v) && v >= kMinScale && v <= kMaxScale;
    };
    const std::string offsets = "from -" + number(kMaxOffset) + " to " + number(kMaxOffset) + " mm";
    const std::string scales = "from " + number(kMinScale) + " to " + number(kMaxScale) + " %";
    // The first value out of range decides the message, e.g. an offset across of 60 gives "The
    // offset across must lie from -50 to 50 mm."
    if (!offsetOk(c.offsetX)) return "The offset across must lie " + offsets + ".";
    if (!offsetOk(c.offsetY)) return "The offset down must lie " + offsets + ".";
    if (!scaleOk(c.scaleX)) return "The scale across must lie " + scales + ".";
    if (!scaleOk(c.scaleY)) return "The scale down must lie " + scales + ".";
    return {};
}

std::string PrinterCalibration::checkPrinterName(std::string_view printer) {
    if (trim(printer, " \t").empty()) return "The printer has no name.";
    // The ini file could not give such a key back.
    const char first = printer.front(), last = printer.back();
    if (printer.find_first_of("=\r\n") != std::string_view::npos || first == ';' || first == '[' ||
        first == ' ' || first == '\t' || last == ' ' || last == '\t')
        return "The printer name \"" + std::string(printer) +
               "\" cannot be kept in the settings file.";
    return {};
}

bool PrinterCalibration::parse(std::string_view text, Calibration& out) {
    std::vector<double> values;
    for (;;) {
        // "1;2;100;100" gives four values; a trailing ';' leaves an empty field that parseNumber
        // refuses, and out is left untouched on any failure.
        const auto semicolon = text.find(';');
        double v = 0;
        if (!parseNumber(text.substr(0, semicolon), v)) return false;
        values.push_back(v);
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    if (values.size() != 4) return false;
    const Calibration c{values[0], values[1], values[2], values[3]};
    if (!check(c).empty()) return false;
    out = c;
    return true;
}

std::string PrinterCalibration::stored(std::string_view printer) const {
    // A name that cannot be a key is not looked up and reads as no entry.
    if (!checkPrinterName(printer).empty()) return {};
    return ini_.readString(kSection, printer, "");
}

bool PrinterCalibration::unreadable(std::string_view printer) const {
    const std::string text = stored(printer);
    Calibration ignored;
    return !text.empty() && !parse(text, ignored);
}

Calibration PrinterCalibration::read(std::string_view printer) const {
    Calibration c;
    const std::string text = stored(printer);
    // A damaged entry prints as the layout says rather than somewhere odd.
    if (!text.empty() && !parse(text, c)) c = Calibration{};
    return c;
}

void PrinterCalibration::write(std::string_view printer, const Calibration& c) {
    if (const std::string why = checkPrinterName(printer); !why.empty()) throw Error(why);
    if (const std::string why = check(c); !why.empty()) throw Error(why);
    ini_.writeString(kSection, printer, format(c));
}

}  // namespace kq::core
