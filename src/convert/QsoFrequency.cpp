/*
 * Works out a QSO's frequency in MHz by reading the text first as kHz, then as MHz, against the
 * QSO's band code, and formats MHz values as short decimal text.
 */
#include "convert/QsoFrequency.h"

#include <charconv>
#include <cstdio>

#include "convert/Normalisation.h"

namespace kq::convert {

std::optional<double> QsoFrequency::megahertz(std::string_view text, char bandCode) {
    if (text.empty() || bandCode == Normalisation::kNoCode) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse as a number, so "14.2 MHz", a negative value and zero all give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    // Read as kHz first: 3500 kHz is 80m, though 3500 MHz is a band too.
    if (Normalisation::bandCodeOfFrequency(value / 1000) == bandCode) return value / 1000;
    if (Normalisation::bandCodeOfFrequency(value) == bandCode) return value;
    return std::nullopt;
}

std::string QsoFrequency::megahertzText(double megahertz) {
    char text[32];
    // Six decimals, then the trailing zeros and dot are stripped: 14.195 becomes "14.195000" and
    // then "14.195", and 7.0 becomes "7".
    std::snprintf(text, sizeof text, "%.6f", megahertz);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace kq::convert
