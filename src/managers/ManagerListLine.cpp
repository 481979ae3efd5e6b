#include "managers/ManagerListLine.h"

#include "core/Cp1252Text.h"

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

bool isYear(std::string_view text, std::string_view from, std::string_view to) {
    return text.size() == 4 && text >= from && text <= to;
}

// Empty or a date prefix yyyy, yyyymm, yyyymmdd: what the lookup compares.
bool validDate(std::string_view date) {
    if (!date.empty() && date.size() != 4 && date.size() != 6 && date.size() != 8) return false;
    for (char c : date)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<ManagerListFormat> ManagerListLine::detect(std::string_view firstLine) {
    if (firstLine.find(';') != std::string_view::npos) return ManagerListFormat::Semicolon;
    if (firstLine.find(',') != std::string_view::npos) return ManagerListFormat::Comma;
    if (firstLine.find("   ") != std::string_view::npos) return ManagerListFormat::QslVia;
    return std::nullopt;
}

ManagerListLine::Outcome ManagerListLine::parse(ManagerListFormat format, std::string_view line,
                                                ManagerListEntry& e) {
    e = ManagerListEntry{};
    // Blank lines and the end-of-file mark of DOS editors carry nothing; a
    // list ending with them is still whole.
    if (line.find_first_not_of(" \t\x1a") == std::string_view::npos) return Outcome::Skipped;
    switch (format) {
        case ManagerListFormat::Semicolon: {
            std::string_view rest = line;
            e.call = trimmed(asciiUpper(takeField(rest)));
            e.manager = trimmed(asciiUpper(takeField(rest)));
            e.dateFrom = trimmed(takeField(rest));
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
                if (comma == 10) {
                    // dd/mm/yyyy
                    e.dateFrom = std::string(date.substr(6, 4)) + std::string(date.substr(3, 2)) +
                                 std::string(date.substr(0, 2));
                } else {
                    e.dateFrom = trimmed(rest.substr(0, std::min<std::size_t>(4, comma)));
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
    if (e.call.empty() || e.manager.empty() || !validDate(e.dateFrom)) return Outcome::Skipped;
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
