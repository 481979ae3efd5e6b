/*
 * Converts between Windows-1252 bytes and UTF-8 and measures UTF-8 text. ASCII bytes pass through
 * every path unchanged. For isUtf8 and fromUtf8, decode checks one multi-byte sequence, and toByte
 * then maps its code point to a byte, either directly or through kHigh. toUtf8 goes the other way
 * with appendUtf8. utf8Length and utf8Prefix only tell lead bytes from continuation bytes and
 * check nothing.
 */
#include "core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kq::core {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the upper half equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int toByte(char32_t cp) {
    // Code points below 0x80 and from 0xA0 to 0xFF equal their byte. Everything else is searched
    // in kHigh, and a code point not found there returns -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when malformed.
std::size_t decode(std::string_view text, std::size_t i, char32_t& cp) {
    // Bytes are read as unsigned so that the mask tests see values from 0x80 up.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    std::size_t len;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it returns 0.
    // Surrogates and code points above U+10FFFF are rejected as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Only bytes 0xA0..0xFF and kHigh values arrive here, all below 0x10000, so three bytes are
// enough. Example 0xE9: 0xC0|3 = C3, then 0x80|0x29 = A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool Cp1252::isUtf8(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = decode(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool Cp1252::hasHighBytes(std::string_view text) {
    // Eight bytes at a time: imported logs run to hundreds of megabytes.
    std::size_t i = 0;
    // memcpy reads eight bytes without an aligned load; the mask is nonzero when any of the eight
    // has its top bit set.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) return true;
    }
    // The last 0-7 bytes, which do not fill a word.
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
    return false;
}

std::string Cp1252::fromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    // Each decoded sequence becomes one byte, so the output is never longer than the input.
    out.reserve(utf8.size());
    char32_t cp;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        std::size_t len = decode(utf8, i, cp);
        if (len == 0) {
            // A malformed byte is copied alone and the scan moves one byte on, so the bytes after
            // it are examined afresh.
            out += utf8[i++];
            continue;
        }
        int byte = toByte(cp);
        // Example: C3 A9 decodes to U+00E9 and becomes byte 0xE9; a CJK character has no byte and
        // becomes the replacement.
        out += byte < 0 ? replacement : static_cast<char>(byte);
        i += len;
    }
    return out;
}

std::string Cp1252::toUtf8(std::string_view cp1252) {
    std::string out;
    // A guess of one extra eighth for the bytes above 0x7F, which grow to two or three bytes.
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            appendUtf8(out, kHigh[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::size_t Cp1252::utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t Cp1252::utf8Prefix(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // Returns npos as soon as the text runs out before count characters; count 0 returns 0.
        if (i >= utf8.size()) return std::string_view::npos;
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace kq::core
