#pragma once
// Case and blanks of the names and values the engine handles. dBase sits
// below core, so it keeps this ASCII part of core's text helper
// (core/Cp1252Text.h) itself: field, tag and file names in .dbf and .mdx
// headers have always been upper-cased in ASCII only.

#include <string>
#include <string_view>

namespace kq::dbase::detail {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// The text without the given blank bytes at its left end, right end, or both.
inline std::string_view trimLeft(std::string_view s, std::string_view blanks = " ") {
    const auto first = s.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

inline std::string_view trimRight(std::string_view s, std::string_view blanks = " ") {
    const auto last = s.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

inline std::string_view trim(std::string_view s, std::string_view blanks = " ") {
    return trimLeft(trimRight(s, blanks), blanks);
}

}  // namespace kq::dbase::detail
