#pragma once
// Small text helpers on Windows-1252 byte strings.

#include <string>
#include <string_view>

namespace kq::labels {

std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string trim(std::string_view s);
// Characters outside Windows-1252 become "?".
std::string utf8ToCp1252(std::string_view utf8);
std::string utf16leToCp1252(std::string_view bytes);
// Fixed "##0.00"-style formatting with a given decimal separator.
std::string formatFixed(double v, int decimals, char decimalSeparator);

}  // namespace kq::labels
