/*
 * Turns the toolbar fields into the keys and method of one display order, and names and steps the
 * three orders. Date order always restricts to a range of fixed-width date-time keys. Manager
 * order restricts to one manager or to all of them. Call order chooses between a wildcard range, a
 * nearest find and a plain range.
 */
#include "logs/SearchRequest.h"

#include <cstdio>

#include "core/Cp1252Text.h"

namespace kq::logs {

namespace {

// Takes in every call above the prefix that a range of calls can reach.
constexpr const char* kCallRangeEnd = "999999999999";
// Vertical bars sort after every letter and digit: the range of all managers.
constexpr const char* kAllManagersEnd = "||||||||||||||||||";

// Each part is reduced to its width, so the key is always 12 digits; 605 minutes gives hour 10 and
// minute 05.
std::string dateKey(const core::DateTime& date, int minutes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d", date.year % 10000,
                  date.month % 100, date.day % 100, (minutes / 60) % 100, minutes % 60);
    return buffer;
}

}  // namespace

SearchRequest SearchRequest::fromFields(DisplayOrder order, const SearchFields& fields) {
    SearchRequest request;
    request.band = fields.band;
    request.mode = fields.mode;
    switch (order) {
        case DisplayOrder::Date:
            request.method = kRange;
            request.beginKey = dateKey(fields.dateFrom, fields.timeFrom);
            request.endKey = dateKey(fields.dateTo, fields.timeTo);
            break;
        case DisplayOrder::Manager:
            request.method = kRange;
            request.beginKey = fields.manager;
            // An empty manager spans from "" to the run of bars. A given manager makes the begin
            // and end keys equal, so only that manager is kept.
            request.endKey =
                fields.manager.empty() ? fields.manager + kAllManagersEnd : fields.manager;
            break;
        case DisplayOrder::Call: {
            const std::string& from = fields.callFrom;
            if (from.find_first_of("?*") != std::string::npos) {
                request.wildcard = true;
                request.pattern = from;
                const auto question = from.find('?');
                // The begin key is the text before the first '?', so "DL?X" begins at "DL".
                // Without a '?' it is empty, even when '*' is present.
                request.beginKey = question == std::string::npos ? "" : from.substr(0, question);
                request.endKey =
                    fields.callTo.empty() ? request.beginKey + kCallRangeEnd : fields.callTo;
                request.method = kRange;
            } else if (fields.callTo.empty()) {
                request.method = kFindNearest;
                // A trailing space asks for the trimmed call alone, with the end key being that
                // call plus one space.
                if (!from.empty() && from.back() == ' ') {
                    request.beginKey = core::trim(from);
                    request.endKey = request.beginKey + " ";
                } else {
                    request.beginKey = request.endKey = from;
                }
            } else {
                request.method = kRange;
                request.beginKey = from;
                request.endKey = fields.callTo;
            }
            break;
        }
    }
    return request;
}

const char* sortCaption(DisplayOrder order) {
    switch (order) {
        case DisplayOrder::Date:
            return " Sort: Date";
        case DisplayOrder::Manager:
            return " Sort: Manager";
        case DisplayOrder::Call:
            break;
    }
    // Out-of-range values fall through to the call caption.
    return " Sort: Call";
}

DisplayOrder nextOrder(DisplayOrder order, bool backward) {
    const int step = backward ? 2 : 1;
    // Stepping by 2 modulo 3 moves one back, so Call (0) backward gives Manager (2).
    return static_cast<DisplayOrder>((static_cast<int>(order) + step) % 3);
}

}  // namespace kq::logs
