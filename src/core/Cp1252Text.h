#pragma once
// Case and blanks of Windows-1252 text, the one place the engines change
// them. The letters above 0x7F pair up as Windows-1252 has them (é/É, š/Š,
// œ/Œ, ž/Ž, ÿ/Ÿ); ß, µ, × and ÷ have no partner. The ascii... variants change
// only a-z and A-Z: use them where files, indexes or ini keys already hold
// text that was cased that way.

#include <string>
#include <string_view>

namespace kq::core {

char cp1252Upper(char c);
char cp1252Lower(char c);
std::string cp1252Upper(std::string_view text);
std::string cp1252Lower(std::string_view text);
// A letter of Windows-1252: one that has a case partner, or sharp s.
bool cp1252IsLetter(char c);

// Same letters once case is ignored; the comparison orders by the upper-case
// bytes (-1, 0, 1).
bool equalsIgnoringCase(std::string_view a, std::string_view b);
int compareIgnoringCase(std::string_view a, std::string_view b);

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);
bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b);
int asciiCompareIgnoringCase(std::string_view a, std::string_view b);

// The text without the given blank bytes at its ends (a view into text).
std::string_view trim(std::string_view text, std::string_view blanks = " ");
std::string_view trimLeft(std::string_view text, std::string_view blanks = " ");
std::string_view trimRight(std::string_view text, std::string_view blanks = " ");
// The text without blanks and control bytes (every byte up to 0x20) at its ends.
std::string_view trimControls(std::string_view text);

}  // namespace kq::core
