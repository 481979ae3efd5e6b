#pragma once
// What one search asks of every log window: how to use the keys of the
// display order (find nearest or restrict to a range), the call pattern
// tested record by record, and band and mode for the filter.

#include <string>

#include "logs/SearchFields.h"

namespace kq::logs {

enum class DisplayOrder { Call = 0, Date = 1, Manager = 2 };

struct SearchRequest {
    static constexpr int kFindExact = 1;
    static constexpr int kFindNearest = 2;
    static constexpr int kRange = 3;

    int method = kFindNearest;  // SearchMethod
    std::string beginKey;       // BeginKey
    std::string endKey;         // EndKey
    std::string pattern;        // call pattern, only in call order
    std::string band;
    std::string mode;
    // The call-from field holds "?" or "*": no exact match check then.
    bool wildcard = false;

    // The keys of a display order from the toolbar fields.
    static SearchRequest fromFields(DisplayOrder order, const SearchFields& fields);
};

// The status bar text of a display order: " Sort: Call" and so on.
const char* sortCaption(DisplayOrder order);
DisplayOrder nextOrder(DisplayOrder order, bool backward);

}  // namespace kq::logs
