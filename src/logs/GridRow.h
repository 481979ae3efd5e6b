#pragma once
// One QSO as the log grid holds it: its record number (the bookmark) and
// the right-trimmed texts of the fields in table order; MARK as "T" or "".

#include <cstdint>
#include <string>
#include <vector>

namespace kq::logs {

struct GridRow {
    std::uint32_t recNo = 0;
    std::vector<std::string> fields;
    bool marked = false;
};

}  // namespace kq::logs
