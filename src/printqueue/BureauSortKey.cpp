/*
 * Builds the bureau sort key from a call: baseCall strips portable suffixes and picks the longer
 * side of a slash, groupKey walks the rule table with the base's first three characters, and
 * bureauSortKey joins the group key, the base's first digit and the base. A call with no matching
 * rule or no digit sorts by its base call alone.
 */
#include "printqueue/BureauSortKey.h"

#include <array>
#include <optional>

namespace kq::printqueue {

namespace {

// One rule of the group key table. A character set is written with ranges
// ("A-GI-K"); an empty set takes any character, also a missing one.
struct GroupRule {
    std::string_view firsts;
    std::string_view second;
    std::string_view third;
    std::string_view key;
};

// Tried top to bottom; the first rule whose first, second and third
// character match gives the key.
constexpr std::array kGroupRules = {
    GroupRule{"2", "D", "", "GD"},
    GroupRule{"2", "IN", "", "GI"},
    GroupRule{"2", "HJ", "", "GJ"},
    GroupRule{"2", "AMST", "", "GM"},
    GroupRule{"2", "PU", "", "GU"},
    GroupRule{"2", "CWXY", "", "GW"},
    GroupRule{"2", "", "", "G"},
    GroupRule{"3", "G", "", "CE"},
    GroupRule{"3", "H-U", "", "BY"},
    GroupRule{"3", "Z", "", "SP"},
    GroupRule{"4", "A-C", "", "XE"},
    GroupRule{"4", "D-I", "", "DU"},
    GroupRule{"4", "M", "", "YV"},
    GroupRule{"4", "NO", "", "YU"},
    GroupRule{"6", "D-J", "", "XE"},
    GroupRule{"6", "K-N", "", "HL"},
    GroupRule{"78", "J-N", "", "JA"},
    GroupRule{"78", "S", "", "SM"},
    GroupRule{"A", "A-GI-K", "", "KA"},
    GroupRule{"A", "H", "", "KH"},
    GroupRule{"A", "L", "", "KL"},
    GroupRule{"A", "M-O", "", "EA"},
    GroupRule{"B", "M-QU-X", "", "BV"},
    GroupRule{"B", "", "", "BY"},
    GroupRule{"C", "F-KYZ", "", "VE"},
    GroupRule{"D", "7-9ST", "", "HL"},
    GroupRule{"E", "2", "", "HS"},
    GroupRule{"E", "A-H", "", "EA"},
    GroupRule{"E", "M-O", "", "UR"},
    GroupRule{"GM", "DT", "", "GD"},
    GroupRule{"GM", "IN", "", "GI"},
    GroupRule{"GM", "HJ", "", "GJ"},
    GroupRule{"GM", "MS", "", "GM"},
    GroupRule{"GM", "PU", "", "GU"},
    GroupRule{"GM", "CW", "", "GW"},
    GroupRule{"GM", "", "", "G"},
    GroupRule{"H", "W-Y", "", "F"},
    GroupRule{"I", "", "9", "IT9"},
    GroupRule{"I", "", "0", "IS0"},
    GroupRule{"I", "", "", "I"},
    GroupRule{"KNW", "H", "", "KH"},
    GroupRule{"KNW", "L", "", "KL"},
    GroupRule{"KNW", "P", "", "KP"},
    GroupRule{"KNW", "0-9A-Z", "", "KA"},
    GroupRule{"R", "2", "", "UA2"},
    GroupRule{"R", "A-FH-NP-Z", "2", "UA2"},
    GroupRule{"R", "0789", "", "UA9"},
    GroupRule{"R", "A-FH-NP-Z", "0789", "UA9"},
    GroupRule{"R", "", "", "UA1"},
    GroupRule{"T", "HMPQVW", "", "F"},
    GroupRule{"U", "J-M", "", "UK"},
    GroupRule{"U", "N-Q", "", "UN"},
    GroupRule{"U", "2", "", "UA2"},
    GroupRule{"U", "A-DF-I", "2", "UA2"},
    GroupRule{"U", "5R-Z", "", "UR"},
    GroupRule{"U", "0789", "", "UA9"},
    GroupRule{"U", "A-DF-I", "0789", "UA9"},
    GroupRule{"U", "", "", "UA1"},
    GroupRule{"V", "A-GOXY", "", "VE"},
    GroupRule{"X", "JO", "", "VE"},
    GroupRule{"X", "QR", "", "CE"},
    GroupRule{"Y", "TUZ", "", "YU"},
    GroupRule{"Z", "V-Z", "", "PY"},
};

bool inSet(std::string_view set, char c) {
    for (size_t i = 0; i < set.size(); ++i) {
        if (i + 2 < set.size() && set[i + 1] == '-') {
            if (c >= set[i] && c <= set[i + 2]) return true;
            i += 2;
        } else if (set[i] == c) {
            return true;
        }
    }
    return false;
}

bool matches(std::string_view set, std::optional<char> c) {
    // An empty set matches even when the call is too short to have that character; a non-empty set
    // needs one.
    if (set.empty()) return true;
    return c && inSet(set, *c);
}

std::optional<char> charAt(std::string_view s, size_t i) {
    if (i < s.size()) return s[i];
    return std::nullopt;
}

std::string_view baseCall(std::string_view c) {
    const size_t n = c.size();
    // Portable and similar one-letter or one-digit suffixes: /P, /M, /3 ...
    if (n >= 2 && c[n - 2] == '/' && inSet("0-9AEGJMPT", c[n - 1])) c.remove_suffix(2);
    if (c.ends_with("/AM") || c.ends_with("/MM")) c.remove_suffix(3);
    const size_t slash = c.find('/');
    if (slash == std::string_view::npos) return c;
    std::string_view before = c.substr(0, slash);
    std::string_view after = c.substr(slash + 1);
    // The longer part is the station's own call (EA8/Q9LUM, Q9LUM/DL).
    return after.size() > before.size() ? after : before;
}

std::optional<std::string_view> groupKey(std::string_view base) {
    if (base.empty()) return std::nullopt;
    const char first = base[0];
    const auto second = charAt(base, 1);
    const auto third = charAt(base, 2);
    for (const auto& rule : kGroupRules) {
        // firsts is tested with inSet, not matches, so the first character must be listed. Each
        // prefix's catch-all rule, such as "2" with an empty second set, follows its narrower
        // rules.
        if (!inSet(rule.firsts, first)) continue;
        if (matches(rule.second, second) && matches(rule.third, third)) return rule.key;
    }
    return std::nullopt;
}

}  // namespace

std::string bureauSortKey(std::string_view call) {
    const std::string_view base = baseCall(call);
    const auto key = groupKey(base);
    const size_t digit = base.find_first_of("0123456789");
    if (!key || digit == std::string_view::npos) return std::string(base);
    std::string result(*key);
    // For "GM3ABC", 'G' is in "GM" and 'M' in "MS", giving "GM"; adding the digit '3' and the base
    // gives "GM3GM3ABC".
    result += base[digit];
    result += base;
    return result;
}

}  // namespace kq::printqueue
