/*
 * Text helpers for layouts. ASCII case handling and trimming delegate to core. UTF-8 or UTF-16LE
 * text is narrowed to Windows-1252 one code point at a time, with '?' for anything that has no
 * byte there.
 */
#include "labels/TextUtil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/Cp1252Text.h"

namespace kq::labels {

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 where undefined).
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char codePointToCp1252(std::uint32_t cp) {
    // ASCII and 0xA0..0xFF share code points with Windows-1252; bytes 0x80..0x9F are found by
    // searching kHigh.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string toUpperAscii(std::string_view s) { return core::asciiUpper(s); }

std::string toLowerAscii(std::string_view s) { return core::asciiLower(s); }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return core::asciiEqualsIgnoringCase(a, b);
}

std::string trim(std::string_view s) { return std::string(core::trimControls(s)); }

std::string utf8ToCp1252(std::string_view u) {
    std::string out;
    for (size_t i = 0; i < u.size();) {
        unsigned char c = static_cast<unsigned char>(u[i]);
        std::uint32_t cp = c;
        // The lead byte gives the number of continuation bytes and the mask keeps its payload
        // bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Continuation bytes are not checked, and a
        // sequence cut off at the end uses what is left.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) cp = c & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra && i < u.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
        out += codePointToCp1252(cp);
    }
    return out;
}

std::string utf16leToCp1252(std::string_view b) {
    std::string out;
    // Units are read low byte first; an odd trailing byte is dropped, and each half of a surrogate
    // pair becomes '?'.
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        std::uint32_t cp =
            static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
        out += codePointToCp1252(cp);
    }
    return out;
}

std::string formatFixed(double v, int decimals, char decimalSeparator) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A negative value that rounds to zero, e.g. -0.004 at two places, prints as "-0.00"; the sign
    // is removed.
    if (s == "-0.00" || s == "-0" || s == "-0.0") s = s.substr(1);
    for (auto& c : s)
        if (c == '.') c = decimalSeparator;
    return s;
}

}  // namespace kq::labels
