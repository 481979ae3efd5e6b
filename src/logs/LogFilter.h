#pragma once
// A log window's filter state and what it becomes on the QSO table: a filter
// text for band, mode, marks and QSL flags, and the call pattern tested on
// every record. The filter text keeps its historic spacing (a blank after
// each quoted value and " and " between parts) because it is shown and
// compared as it is.

#include <optional>
#include <string>
#include <string_view>

namespace kq::logs {

struct FilterState {
    std::string pattern;  // call pattern with "?" or "*"; empty = none
    std::string band;
    std::string mode;
    bool markedOnly = false;
    char qslSent = ' ';  // ' ' none, or Y N B D I !
    char qslReceived = ' ';

    bool operator==(const FilterState&) const = default;
};

class LogFilter {
  public:
    // True when the state filters nothing (filtering switched off).
    static bool isOff(const FilterState& state);
    // The filter text; may be empty when only a pattern applies.
    static std::string expression(const FilterState& state);
    // "?" stands for one character in a call of the pattern's length; a
    // trailing "*" asks for the rest anywhere in the call, a leading or inner
    // "*" for a call that ends with the rest. A pattern that is only "*"
    // matches nothing.
    static bool callMatches(std::string_view pattern, std::string_view call);
    // "QSLS <> 'N'" for 'Y', "QSLS =  'X'" for the others, "" for ' '.
    static std::string qslPart(std::string_view field, char flag);
};

}  // namespace kq::logs
