/*
 * Turns a log field's stored text into what the grid shows. cell routes DATE, DATS and DATR to
 * date and TIME to time. date parses yyyymmdd digits and formats them with core::formatDateTime,
 * and time inserts a colon.
 */
#include "logs/GridCellText.h"

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"

namespace kq::logs {

namespace {

bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int& value) {
    // Fails when the text is too short. A non-digit fails after leaving a partial value, so
    // callers may trust value only when true is returned.
    if (text.size() < from + count) return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool GridCellText::isDateField(std::string_view field) {
    return field == "DATE" || field == "DATS" || field == "DATR";
}

std::string GridCellText::date(std::string_view raw, std::string_view pattern) {
    if (raw.empty()) return {};
    int year = 0, month = 0, day = 0;
    const bool numbers =
        digitsAt(raw, 0, 4, year) && digitsAt(raw, 4, 2, month) && digitsAt(raw, 6, 2, day);
    // Numbers out of the plain bounds (month 13) show as they are; numbers in
    // bounds that still name no day (30 February) and non-numbers are flagged.
    if (numbers && (year == 0 || month < 1 || month > 12 || day < 1 || day > 31))
        return std::string(raw);
    const core::DateTime value{year, month, day};
    if (!numbers || !value.isValidDate()) return std::string(raw) + "???";
    return core::formatDateTime(pattern, value);
}

std::string GridCellText::time(std::string_view raw, int labelTimeFormat) {
    // Any other format, and empty text, show the raw text.
    if (labelTimeFormat != 0 || raw.empty()) return std::string(raw);
    std::string shown(raw.substr(0, 2));
    shown += ':';
    // At most two characters follow the colon: 1430 shows 14:30, 14 shows 14:, and 143059 shows
    // 14:30.
    if (raw.size() > 2) shown += raw.substr(2, 2);
    return shown;
}

std::string GridCellText::cell(std::string_view field, std::string_view raw,
                               std::string_view datePattern, int labelTimeFormat) {
    if (isDateField(field)) return date(raw, datePattern);
    if (field == "TIME") return time(raw, labelTimeFormat);
    return std::string(raw);
}

}  // namespace kq::logs
