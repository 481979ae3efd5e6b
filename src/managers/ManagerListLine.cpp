#include "managers/ManagerListLine.h"

#include <optional>
#include <vector>

#include "core/Cp1252Text.h"
#include "core/DateTime.h"

namespace kq::managers {

namespace {

// The text before the next ";" and removes it with the ";"; empty (and the
// rest kept) when no ";" ends it.
std::string takeField(std::string_view& rest) {
    const auto end = rest.find(';');
    if (end == std::string_view::npos) return {};
    std::string field(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    return field;
}

// Calls and managers are upper-cased in ASCII only: the manager index
// holds them that way.
using core::asciiUpper;

std::string trimmed(std::string_view text) { return std::string(core::trim(text)); }

bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isYear(std::string_view text, std::string_view from, std::string_view to) {
    return text.size() == 4 && allDigits(text) && text >= from && text <= to;
}

// Empty or a date prefix yyyy, yyyymm, yyyymmdd: what the lookup compares.
bool validDate(std::string_view date) {
    if (!date.empty() && date.size() != 4 && date.size() != 6 && date.size() != 8) return false;
    return allDigits(date);
}

std::string twoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// A valid-from as lists write it by hand: the lookup's own forms, or year,
// month and day apart ("2003-06", "2003/6/15", "15.06.2003", "06/2003").
// None when it is not a real month or day.
std::optional<std::string> readDate(std::string_view raw) {
    const std::string_view text = core::trim(raw);
    if (validDate(text)) return std::string(text);
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
        if (i < text.size() && std::string_view("-/. ").find(text[i]) == std::string_view::npos)
            return std::nullopt;
        if (i == start) return std::nullopt;  // two separators in a row, or one at an end
        groups.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    auto number = [](std::string_view g) {
        int n = 0;
        for (char c : g) n = n * 10 + (c - '0');
        return n;
    };
    // The year has four digits and stands first or last; month and day one or two.
    const bool yearFirst = groups.front().size() == 4;
    if (!yearFirst && groups.back().size() != 4) return std::nullopt;
    if (groups.size() != 2 && groups.size() != 3) return std::nullopt;
    core::DateTime d;
    d.year = number(yearFirst ? groups.front() : groups.back());
    std::vector<std::string_view> rest(groups.begin() + (yearFirst ? 1 : 0),
                                       groups.end() - (yearFirst ? 0 : 1));
    for (std::string_view g : rest)
        if (g.size() > 2) return std::nullopt;
    // Day first when the year is last ("15.06.2003"), after the month when first.
    if (rest.size() == 1) {
        d.month = number(rest[0]);
        d.day = 1;
    } else {
        d.month = number(yearFirst ? rest[0] : rest[1]);
        d.day = number(yearFirst ? rest[1] : rest[0]);
    }
    if (d.year < 1000 || !d.isValidDate()) return std::nullopt;
    std::string out = std::to_string(d.year) + twoDigits(d.month);
    if (rest.size() == 2) out += twoDigits(d.day);
    return out;
}

// The valid-from of an entry: read where it can be, else left out and
// named in unread.
std::string takeDate(std::string_view raw, std::string& unread) {
    if (auto date = readDate(raw)) return *date;
    unread = std::string(core::trim(raw));
    return {};
}

// A call or manager holds no blanks: a heading line ("DX call;Manager;")
// gives none.
bool oneWord(const std::string& text) { return text.find(' ') == std::string::npos; }

}  // namespace

std::optional<ManagerListFormat> ManagerListLine::detect(std::string_view firstLine) {
    if (firstLine.find(';') != std::string_view::npos) return ManagerListFormat::Semicolon;
    if (firstLine.find(',') != std::string_view::npos) return ManagerListFormat::Comma;
    if (firstLine.find("   ") != std::string_view::npos) return ManagerListFormat::QslVia;
    return std::nullopt;
}

ManagerListLine::Outcome ManagerListLine::parse(ManagerListFormat format, std::string_view line,
                                                ManagerListEntry& e, std::string* unreadDate) {
    e = ManagerListEntry{};
    std::string unread;
    if (unreadDate) unreadDate->clear();
    // Blank lines and the end-of-file mark of DOS editors carry nothing; a
    // list ending with them is still whole.
    if (line.find_first_not_of(" \t\x1a") == std::string_view::npos) return Outcome::Skipped;
    switch (format) {
        case ManagerListFormat::Semicolon: {
            std::string_view rest = line;
            e.call = trimmed(asciiUpper(takeField(rest)));
            e.manager = trimmed(asciiUpper(takeField(rest)));
            e.dateFrom = takeDate(takeField(rest), unread);
            e.address = trimmed(takeField(rest));
            break;
        }
        case ManagerListFormat::Comma: {
            auto comma = line.find(',');
            if (comma == std::string_view::npos) return Outcome::Broken;
            e.call = trimmed(asciiUpper(line.substr(0, comma)));
            std::string_view rest = line.substr(comma + 1);
            if (rest.empty() || rest.front() != ',') {
                comma = rest.find(',');
                if (comma == std::string_view::npos) return Outcome::Broken;
                const std::string_view date = rest.substr(0, comma);
                const std::string_view year = date.substr(0, std::min<std::size_t>(4, comma));
                if (comma == 10 && allDigits(date.substr(0, 2)) && allDigits(date.substr(3, 2)) &&
                    allDigits(date.substr(6, 4))) {
                    // dd/mm/yyyy
                    e.dateFrom = std::string(date.substr(6, 4)) + std::string(date.substr(3, 2)) +
                                 std::string(date.substr(0, 2));
                } else if (comma != 10 && year.size() == 4 && allDigits(year)) {
                    e.dateFrom = std::string(year);  // a year, or the year of a longer date
                } else {
                    e.dateFrom = takeDate(date, unread);
                }
                rest.remove_prefix(comma + 1);
            } else {
                rest.remove_prefix(1);
            }
            e.manager = trimmed(asciiUpper(rest));
            break;
        }
        case ManagerListFormat::QslVia: {
            const std::string text = asciiUpper(line);
            const auto via = text.find("QSL VIA");
            if (via == std::string::npos) return Outcome::Skipped;
            e.call = text.substr(0, text.find(' '));
            std::string_view rest(text);
            // "QSL VIA" and the one character after it
            rest.remove_prefix(std::min(rest.size(), via + 8));
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            // A manager that ends the line counts too.
            e.manager = std::string(rest.substr(0, rest.find(' ')));
            if (e.manager == "HOME") e.manager.clear();
            auto pick = [&](std::string_view lead, std::string_view from, std::string_view to) {
                const auto at = rest.find(lead);
                if (at != std::string_view::npos && isYear(rest.substr(at, 4), from, to))
                    e.dateFrom = std::string(rest.substr(at, 4));
            };
            pick("19", "1900", "1999");
            pick("20", "2000", "2099");
            break;
        }
    }
    if (e.call.empty() || e.manager.empty() || !oneWord(e.call) || !oneWord(e.manager))
        return Outcome::Skipped;
    if (!validDate(e.dateFrom)) {
        unread = e.dateFrom;
        e.dateFrom.clear();
    }
    if (unreadDate) *unreadDate = unread;
    return Outcome::Entry;
}

std::string ManagerListLine::format(ManagerListFormat format, const ManagerListEntry& e) {
    if (format == ManagerListFormat::Comma) {
        std::string date;
        const std::string& d = e.dateFrom;
        // A month or year start reads back as its first day, which the
        // lookup treats alike.
        if (d.size() == 4)
            date = "01/01/" + d;
        else if (d.size() == 6)
            date = "01/" + d.substr(4, 2) + "/" + d.substr(0, 4);
        else if (d.size() == 8)
            date = d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4);
        return e.call + "," + date + "," + e.manager;
    }
    // The final ";" keeps the address when the list is read back.
    return e.call + ";" + e.manager + ";" + e.dateFrom + ";" + e.address + ";";
}

}  // namespace kq::managers
