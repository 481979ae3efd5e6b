/*
 * Changes case, compares without regard to case and trims blanks in Windows-1252 text. Each string
 * function applies a one-byte fold through mapped or compareFolded, so mapped text keeps its
 * length and comparison goes byte by byte over unsigned folded values. The trim functions return
 * views into their argument, so the argument's text must outlive the result.
 */
#include "core/Cp1252Text.h"

#include <algorithm>

namespace kq::core {

namespace {

template <typename Fold>
std::string mapped(std::string_view text, Fold fold) {
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

template <typename Fold>
int compareFolded(std::string_view a, std::string_view b, Fold fold) {
    // Once the common prefix is equal, the shorter text sorts first: "AB" before "ABC".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(fold(a[i]));
        const auto y = static_cast<unsigned char>(fold(b[i]));
        // Unsigned bytes let letters above 0x7F sort after ASCII: é folds to 0xC9, which is above
        // "Z" (0x5A).
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr auto kAsciiUpper = [](char c) { return asciiUpper(c); };
constexpr auto kAsciiLower = [](char c) { return asciiLower(c); };
constexpr auto kCp1252Upper = [](char c) { return cp1252Upper(c); };
constexpr auto kCp1252Lower = [](char c) { return cp1252Lower(c); };

}  // namespace

char cp1252Upper(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Example: é 0xE9 becomes 0xC9. 0xF7 is excluded, and 0xDF lies below the range, so both stay
    // as they are.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A:  // š
        case 0x9C:  // œ
        case 0x9E:  // ž
            // These three pairs lie 0x10 apart: 0x9A becomes 0x8A.
            return static_cast<char>(b - 0x10);
        case 0xFF:  // ÿ
            // ÿ is the one letter whose partner lies outside the 0x20 offset.
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

char cp1252Lower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 0x20);
    switch (b) {
        case 0x8A:  // Š
        case 0x8C:  // Œ
        case 0x8E:  // Ž
            return static_cast<char>(b + 0x10);
        case 0x9F:  // Ÿ
            return static_cast<char>(0xFF);
        default:
            return c;
    }
}

bool cp1252IsLetter(char c) {
    // A byte counts as a letter when either mapping changes it; 0xDF changes under neither, so it
    // is added by value.
    return cp1252Upper(c) != c || cp1252Lower(c) != c || static_cast<unsigned char>(c) == 0xDF;
}

std::string cp1252Upper(std::string_view text) { return mapped(text, kCp1252Upper); }

std::string cp1252Lower(std::string_view text) { return mapped(text, kCp1252Lower); }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal sizes return false before any bytes are folded.
    return a.size() == b.size() && compareFolded(a, b, kCp1252Upper) == 0;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    return compareFolded(a, b, kCp1252Upper);
}

std::string asciiUpper(std::string_view text) { return mapped(text, kAsciiUpper); }

std::string asciiLower(std::string_view text) { return mapped(text, kAsciiLower); }

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareFolded(a, b, kAsciiUpper) == 0;
}

int asciiCompareIgnoringCase(std::string_view a, std::string_view b) {
    return compareFolded(a, b, kAsciiUpper);
}

std::string_view trimLeft(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // All-blank or empty text returns an empty view that does not point into text.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimRight(std::string_view text, std::string_view blanks) {
    const auto last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text, std::string_view blanks) {
    // Trimming the right end first means an all-blank text is reduced to empty in a single pass.
    return trimLeft(trimRight(text, blanks), blanks);
}

std::string_view trimControls(std::string_view text) {
    // Space and every control byte count as blank; 0x7F and bytes above it are kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace kq::core
