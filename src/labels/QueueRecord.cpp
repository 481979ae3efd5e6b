/*
 * Reads print-queue fields by name, and maps any casing of a field name to its spelling in the
 * print-queue schema.
 */
#include "labels/QueueRecord.h"

#include "labels/TextUtil.h"
#include "printqueue/PrintQueueSchema.h"

namespace kq::labels {

QueueRecord queueRecordFromMap(std::map<std::string, std::string, std::less<>> values) {
    // The lambda owns the moved map; an exact match wins, then the upper-cased name, and a miss
    // gives an empty string.
    return [values = std::move(values)](std::string_view name) -> std::string {
        auto it = values.find(name);
        if (it != values.end()) return it->second;
        auto upper = values.find(toUpperAscii(name));
        return upper != values.end() ? upper->second : std::string();
    };
}

bool isQueueField(std::string_view name) { return !queueFieldName(name).empty(); }

std::string queueFieldName(std::string_view name) {
    // The schema is searched with the upper-cased name; a negative index means no such field.
    const int i = printqueue::PrintQueueSchema::fieldIndex(toUpperAscii(name));
    if (i < 0) return {};
    return printqueue::PrintQueueSchema::fields()[i].name;
}

}  // namespace kq::labels
