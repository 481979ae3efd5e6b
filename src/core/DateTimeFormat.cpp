/*
 * Formats a DateTime by walking a pattern from left to right, where each run of one letter (case
 * ignored) picks a field and its width, and separators, quotes and am/pm markers get their own
 * handling. The Formatter holds the value, the settings and the growing output. The settings
 * patterns behind c, t and the long d runs are formatted by the same run method one level deeper,
 * into the same output. Whether hours use the 12-hour clock is decided once for each pattern
 * before walking it, so a nested pattern decides by its own markers.
 */
#include "core/DateTimeFormat.h"

#include <cstdio>

#include "core/Cp1252Text.h"

namespace kq::core {

namespace {

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
    // Callers pass at within s, so the subtraction cannot wrap; a prefix running past the end just
    // fails.
    if (s.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiUpper(s[at + i]) != asciiUpper(prefix[i])) return false;
    return true;
}

std::string number(int value, int width) {
    char buf[16];
    // Pads with zeros to at least width digits and never cuts: number(7, 2) gives "07",
    // number(123, 1) gives "123".
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// True when the pattern holds an am/pm or a/p marker outside quotes, which
// switches the hours to the 12-hour clock.
bool usesTwelveHours(std::string_view p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '\'' || c == '"') {
            auto close = p.find(c, i + 1);
            // Markers before the quote were already found; with no closing quote the rest is
            // literal, so nothing after it counts.
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (startsWithNoCase(p, i, "am/pm") || startsWithNoCase(p, i, "a/p") ||
                   startsWithNoCase(p, i, "ampm")) {
            return true;
        }
    }
    return false;
}

class Formatter {
  public:
    Formatter(const DateTime& v, const DateFormatSettings& s) : v_(v), s_(s) {}

    void run(std::string_view p, int depth) {
        const bool twelve = usesTwelveHours(p);
        char lastLetter = 0;
        std::size_t i = 0;
        while (i < p.size()) {
            char c = p[i];
            char token = asciiUpper(c);
            // Non-letters leave lastLetter alone, so in "hh:mm" the mm still follows H and gives
            // minutes, while in "hh dd mm" the d resets it.
            if (token == 'M' && lastLetter == 'H') token = 'N';
            if (token >= 'A' && token <= 'Z') lastLetter = asciiUpper(c);
            std::size_t count = 1;
            while (i + count < p.size() && asciiUpper(p[i + count]) == asciiUpper(c)) ++count;
            switch (token) {
                case 'Y':
                    // One or two y give the year modulo 100 (2024 gives "24"); three or more give
                    // the full year, at least four digits.
                    out_ += count <= 2 ? number(v_.year % 100, 2) : number(v_.year, 4);
                    i += count;
                    break;
                case 'M':
                    if (count == 1)
                        out_ += number(v_.month, 1);
                    else if (count == 2)
                        out_ += number(v_.month, 2);
                    else if (count == 3)
                        out_ += monthName(s_.shortMonthNames);
                    else
                        out_ += monthName(s_.longMonthNames);
                    i += count;
                    break;
                case 'D':
                    if (count == 1)
                        out_ += number(v_.day, 1);
                    else if (count == 2)
                        out_ += number(v_.day, 2);
                    else if (count == 3)
                        out_ += dayName(s_.shortDayNames);
                    else if (count == 4)
                        out_ += dayName(s_.longDayNames);
                    else
                        nested(count == 5 ? s_.shortDateFormat : s_.longDateFormat, depth);
                    i += count;
                    break;
                case 'H': {
                    int h = v_.hour;
                    if (twelve) {
                        // On the 12-hour clock 0 shows as 12 and 13 as 1.
                        h %= 12;
                        if (h == 0) h = 12;
                    }
                    out_ += number(h, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                }
                case 'N':
                    out_ += number(v_.minute, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'S':
                    out_ += number(v_.second, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'T':
                    nested(count == 1 ? s_.shortTimeFormat : s_.longTimeFormat, depth);
                    i += count;
                    break;
                case 'C':
                    nested(s_.shortDateFormat, depth);
                    if (v_.hasTime()) {
                        out_ += ' ';
                        nested(s_.longTimeFormat, depth);
                    }
                    // Only one character is consumed, so "cc" produces the date twice.
                    i += 1;
                    break;
                case 'A':
                    i += amPm(p, i);
                    break;
                case '/':
                    out_ += s_.dateSeparator;
                    ++i;
                    break;
                case ':':
                    out_ += s_.timeSeparator;
                    ++i;
                    break;
                case '\'':
                case '"': {
                    auto close = p.find(c, i + 1);
                    // With no closing quote the rest of the pattern is copied and i passes the
                    // end, which stops the loop.
                    if (close == std::string_view::npos) close = p.size();
                    out_.append(p.substr(i + 1, close - i - 1));
                    i = close + 1;
                    break;
                }
                default:
                    out_ += c;
                    ++i;
                    break;
            }
        }
    }

    std::string result() && { return std::move(out_); }

  private:
    // "c", "t" and the long "d" runs expand to patterns of the settings; a
    // pattern that names itself must not recurse for ever.
    void nested(const std::string& pattern, int depth) {
        // The top pattern runs at depth 0, so expansions nest at most two levels; a deeper c, t or
        // long d run adds nothing.
        if (depth < 2) run(pattern, depth + 1);
    }

    std::string monthName(const std::array<std::string, 12>& names) const {
        return v_.month >= 1 && v_.month <= 12 ? names[v_.month - 1] : std::string();
    }

    std::string dayName(const std::array<std::string, 7>& names) const {
        return v_.isValidDate() ? names[v_.dayOfWeek()] : std::string();
    }

    // Returns the characters consumed.
    std::size_t amPm(std::string_view p, std::size_t i) {
        const bool pm = v_.hour >= 12;
        if (startsWithNoCase(p, i, "am/pm")) {
            // The pattern's own letter case is kept: "AM/PM" at 15:00 copies "PM", "am/pm" at 9:00
            // copies "am".
            std::string_view src = p.substr(pm ? i + 3 : i, 2);
            out_.append(src);
            return 5;
        }
        if (startsWithNoCase(p, i, "a/p")) {
            // Copies the pattern's a or p character itself, in its case.
            out_ += pm ? p[i + 2] : p[i];
            return 3;
        }
        if (startsWithNoCase(p, i, "ampm")) {
            out_ += pm ? s_.timePMString : s_.timeAMString;
            return 4;
        }
        // A lone a that starts no marker is copied as it is.
        out_ += p[i];
        return 1;
    }

    const DateTime& v_;
    const DateFormatSettings& s_;
    std::string out_;
};

}  // namespace

std::string formatDateTime(std::string_view pattern, const DateTime& value,
                           const DateFormatSettings& settings) {
    Formatter f(value, settings);
    f.run(pattern, 0);
    return std::move(f).result();
}

std::string formatDateTime(std::string_view pattern, const DateTime& value) {
    return formatDateTime(pattern, value, DateFormatSettings::current());
}

}  // namespace kq::core
