/*
 * Turns a FilterState into the filter text used on the table, covering band, mode, mark and QSL
 * flags, and separately tests a call against the wildcard pattern, which the text leaves out.
 * isOff reports when no part applies.
 */
#include "logs/LogFilter.h"

namespace kq::logs {

bool LogFilter::isOff(const FilterState& s) {
    return s.pattern.empty() && s.band.empty() && s.mode.empty() && !s.markedOnly &&
           s.qslSent == ' ' && s.qslReceived == ' ';
}

std::string LogFilter::qslPart(std::string_view field, char flag) {
    if (flag == ' ') return {};
    if (flag == 'Y') return std::string(field) + " <> 'N'";
    return std::string(field) + " =  '" + flag + "'";
}

std::string LogFilter::expression(const FilterState& s) {
    std::string text;
    auto add = [&text](const std::string& part) {
        if (part.empty()) return;
        if (!text.empty()) text += " and ";
        text += part;
    };
    // Example: band "20m", mode "CW" and markedOnly give "BAND = '20m'  and MODE = 'CW'  and
    // MARK"; empty QSL parts add nothing.
    if (!s.band.empty()) add("BAND = '" + s.band + "' ");
    if (!s.mode.empty()) add("MODE = '" + s.mode + "' ");
    if (s.markedOnly) add("MARK");
    add(qslPart("QSLS", s.qslSent));
    add(qslPart("QSLR", s.qslReceived));
    return text;
}

bool LogFilter::callMatches(std::string_view pattern, std::string_view call) {
    if (pattern.empty()) return true;
    // This length test also applies to "*" patterns: "DL*" never matches the call "DL", even
    // though the rest "DL" is contained in it.
    if (call.size() < pattern.size()) return false;
    if (pattern.find('?') != std::string_view::npos) {
        if (call.size() != pattern.size()) return false;
        for (std::size_t i = 0; i < pattern.size(); ++i)
            if (pattern[i] != '?' && pattern[i] != call[i]) return false;
        return true;
    }
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return true;
    std::string rest(pattern);
    // Only the first "*" is removed; any later "*" stays in rest as a literal character.
    rest.erase(star, 1);
    // An empty rest is found nowhere: a lone "*" shows no QSO.
    if (rest.empty()) return false;
    // A trailing star searches anywhere: "DL*" matches "ADL1X". Any other star position tests the
    // end of the call: "*1AB" matches "XX1AB".
    if (star == pattern.size() - 1) return call.find(rest) != std::string_view::npos;
    return call.size() >= rest.size() && call.substr(call.size() - rest.size()) == rest;
}

}  // namespace kq::logs
