#pragma once
// A print-queue record as the layout sees it: the value of a field by name
// (Windows-1252, as stored). Tests pass a map.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kq::labels {

using QueueRecord = std::function<std::string(std::string_view fieldName)>;

// A record backed by a map; fields not in it are empty.
QueueRecord queueRecordFromMap(std::map<std::string, std::string, std::less<>> values);

// True when the print queue has a field of that name (case-insensitive).
bool isQueueField(std::string_view name);
// The queue's field name in its stored spelling, or empty.
std::string queueFieldName(std::string_view name);

}  // namespace kq::labels
