/*
 * Builds one request and one filter from the toolbar fields and options, then applies them to each
 * open session in list order. When a nearest call search finds an exact match, the method becomes
 * a range and the pass starts again from the first session.
 */
#include "logs/LogSearch.h"

namespace kq::logs {

FilterState LogSearch::filterFor(DisplayOrder order, const SearchRequest& request,
                                 const SearchOptions& options) {
    FilterState state;
    // The call pattern is used only in call order; the other orders filter on band, mode, mark and
    // QSL flags alone.
    if (order == DisplayOrder::Call) state.pattern = request.pattern;
    state.band = request.band;
    state.mode = request.mode;
    state.markedOnly = options.markedOnly;
    state.qslSent = options.qslSent;
    state.qslReceived = options.qslReceived;
    return state;
}

SearchOutcome LogSearch::run(DisplayOrder order, const SearchFields& fields,
                             const SearchOptions& options, const std::vector<LogSession*>& sessions,
                             const std::function<void()>& processEvents) {
    SearchOutcome outcome;
    outcome.request = SearchRequest::fromFields(order, fields);
    const FilterState filter = filterFor(order, outcome.request, options);
    bool again = true;
    while (again) {
        again = false;
        for (LogSession* session : sessions) {
            if (!session || !session->isOpen()) continue;
            // The filter is applied again only when it differs; the defaulted operator== compares
            // every FilterState field.
            if (!(session->filterState() == filter)) session->applyFilter(filter);
            session->applySearch(outcome.request, order);
            // The second pass uses kRange and exactMatch is already set, so this branch fires at
            // most once per run.
            if (order == DisplayOrder::Call &&
                outcome.request.method == SearchRequest::kFindNearest &&
                !outcome.request.wildcard && !outcome.exactMatch &&
                session->checkExactMatch(outcome.request)) {
                outcome.exactMatch = true;
                outcome.request.method = SearchRequest::kRange;
                again = true;
                // Breaking out makes the while loop restart, so windows searched before the match
                // also get the range.
                break;
            }
            // processEvents is skipped for the window that triggers the restart.
            if (processEvents) processEvents();
        }
    }
    return outcome;
}

}  // namespace kq::logs
