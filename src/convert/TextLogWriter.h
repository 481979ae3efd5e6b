#pragma once
// ASCII exports sorted by date (format 19) or by call (format 20): the
// output's fields in their order, delimited or in fixed-width columns,
// with an optional text qualifier and header row.

#include <string>
#include <string_view>

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class TextLogWriter {
  public:
    static bool writeTextLog(ConversionEngine& engine, LogSpec& out);

    // Column width of a field in fixed-width exports (0 for an unknown code).
    static std::size_t columnWidth(std::string_view code);
    // A value between qualifiers, a qualifier inside it doubled. Without a
    // qualifier, a value holding the delimiter or beginning with a double
    // quote is put in double quotes so that it still reads as one value.
    static std::string quoted(std::string_view value, char qualifier, char delimiter);
    // The value of a field for a text output: line breaks become blanks,
    // and with "Freq in MHz" the band gives way to the QSO's frequency.
    static std::string fieldValue(const ConversionEngine& engine, std::string_view code,
                                  bool trimmed, const LogSpec& out);
};

}  // namespace kq::convert
