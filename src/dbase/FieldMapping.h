#pragma once

#include <string>

namespace kq::dbase {

// Copy source field `source` into target field `target`.
struct FieldMapping {
    std::string target;
    std::string source;
};

struct CopyResult {
    long appended = 0;
    long updated = 0;
    long skipped = 0;  // records the target refused (required field empty, ...)
};

}  // namespace kq::dbase
