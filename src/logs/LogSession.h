#pragma once
// One open log as its window works with it: the QSO table opened shared
// with its production index and the tag of the display order, the call and
// footer lines of the descriptor, the filter state, the selection and the
// broken flag. Search, filter and range act on the table here; the window
// only shows the result through pager().

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dbase/Table.h"
#include "logs/LogFilter.h"
#include "logs/LogGridPager.h"
#include "logs/SearchRequest.h"

namespace kq::logs {

struct CurrentKeys {
    std::string call, date, time, manager;
};

class LogSession {
  public:
    // Opens the log `name` (file name, lower-cased, without folder) of the
    // log folder in the given order. A failure to open the table, its tag
    // or the descriptor sets broken() and keeps the reason.
    LogSession(std::string logFolder, const std::string& name, DisplayOrder order);
    ~LogSession();
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    static const char* tagName(DisplayOrder order);

    const std::string& name() const { return name_; }  // the caption
    const std::string& logFolder() const { return logFolder_; }
    const std::string& call() const { return call_; }
    const std::vector<std::string>& footerLines() const { return footerLines_; }
    // The footer lines dialog's result; the descriptor is rewritten apart.
    void setFooterLines(std::vector<std::string> lines) { footerLines_ = std::move(lines); }
    bool broken() const { return broken_; }
    const std::string& openError() const { return openError_; }
    // Why the log opened in call order although manager order was asked for.
    const std::string& notice() const { return notice_; }
    bool isOpen() const { return table_ && table_->isOpen(); }
    dbase::Table* table() { return table_.get(); }
    LogGridPager& pager() { return pager_; }
    DisplayOrder order() const { return order_; }

    // Activates the tag of the order. Manager order on a log without the
    // QMGR tag builds it, with the table opened exclusively for that moment;
    // when that is impossible the order stays and the reason is returned.
    // Returns "" on success.
    std::string setDisplayOrder(DisplayOrder order);

    void applyFilter(const FilterState& state);
    const FilterState& filterState() const { return filter_; }
    // Positions (method 1, 2) or restricts (method 3) the table; keys of
    // another order than the window's own only remove the range.
    void applySearch(const SearchRequest& request, DisplayOrder requestOrder);
    // The current QSO's call equals the begin key: restrict to the keys.
    bool checkExactMatch(const SearchRequest& request);
    void cancelRange();
    CurrentKeys currentKeys() const;

    // QSOs were changed, added or deleted: the rows are read anew.
    void qsosChanged() { tableChanged(true); }

    // Selection of QSOs by record number.
    std::set<std::uint32_t>& selection() { return selection_; }
    static std::string selectionText(std::size_t count);  // "3 QSO(s) selected  "

    // Closes the table (the pager then shows nothing).
    void close();

  private:
    void open();
    void tableChanged(bool dataChanged = false);
    std::string buildManagerTag();

    std::string logFolder_;
    std::string name_;
    DisplayOrder order_;
    std::unique_ptr<dbase::Table> table_;
    std::string call_;
    std::vector<std::string> footerLines_;
    bool broken_ = false;
    std::string openError_;
    std::string notice_;
    FilterState filter_;
    std::set<std::uint32_t> selection_;
    LogGridPager pager_;
};

}  // namespace kq::logs
