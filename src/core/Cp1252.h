#pragma once
// Windows-1252 <-> UTF-8 for the engines. Domain text stays Windows-1252
// bytes; files that arrive as UTF-8 are turned into it on import.

#include <string>
#include <string_view>

namespace kq::core {

class Cp1252 {
  public:
    // True when text is well-formed UTF-8 (overlongs, surrogates and code
    // points above U+10FFFF are not).
    static bool isUtf8(std::string_view text);

    // True when text has a byte above 0x7F, so that it can be told apart
    // from plain ASCII.
    static bool hasHighBytes(std::string_view text);

    // UTF-8 to Windows-1252. A character that Windows-1252 lacks becomes
    // replacement ("?" by default); malformed bytes are copied as they are.
    static std::string fromUtf8(std::string_view utf8, char replacement = '?');

    // Windows-1252 to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F,
    // 0x90, 0x9D) map to the C1 controls of the same number.
    static std::string toUtf8(std::string_view cp1252);

    // Number of characters in UTF-8 text (lead bytes counted).
    static std::size_t utf8Length(std::string_view utf8);

    // Byte length of the first count characters of UTF-8 text, or npos when
    // the text holds fewer characters.
    static std::size_t utf8Prefix(std::string_view utf8, std::size_t count);
};

}  // namespace kq::core
