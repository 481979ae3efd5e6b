#pragma once
// One search over every open log: the keys of the display order from the
// toolbar fields, then filter and search in each log window from the
// back-most to the active one. A plain call that one log holds exactly
// turns the search into a range on that call, and every window is searched
// again so that all show the same station.

#include <functional>
#include <vector>

#include "logs/LogSession.h"
#include "logs/SearchFields.h"
#include "logs/SearchRequest.h"

namespace kq::logs {

struct SearchOptions {
    char qslSent = ' ';
    char qslReceived = ' ';
    bool markedOnly = false;
};

struct SearchOutcome {
    SearchRequest request;  // SearchMethod, BeginKey, EndKey as finally used
    bool exactMatch = false;
};

class LogSearch {
  public:
    // sessions: back-most first, the active window last. processEvents runs
    // after each window (may be empty).
    static SearchOutcome run(DisplayOrder order, const SearchFields& fields,
                             const SearchOptions& options, const std::vector<LogSession*>& sessions,
                             const std::function<void()>& processEvents = {});
    static FilterState filterFor(DisplayOrder order, const SearchRequest& request,
                                 const SearchOptions& options);
};

}  // namespace kq::logs
