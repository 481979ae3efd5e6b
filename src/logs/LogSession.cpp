/*
 * Opens one log's QSO table shared, using the lower-cased log name for both the .dbf and the .mdx,
 * and reads the descriptor's call and footer lines. It then carries filter, search and range
 * requests onto that table. Each operation that moves or narrows the table ends in tableChanged(),
 * which hands the pager the table, or null when it is not open. Manager order needs the QMGR tag.
 * buildManagerTag() gives up the shared handle, adds the tag through an exclusive handle and
 * reopens shared, so callers must restore the filter and position afterwards. Exceptions during
 * open are kept in broken_ and openError_.
 */
#include "logs/LogSession.h"

#include <algorithm>
#include <filesystem>

#include "core/Cp1252Text.h"
#include "logs/LogFiles.h"

namespace kq::logs {

namespace {

dbase::OpenOptions optionsFor(const std::string& folder, const std::string& name,
                              const std::string& tag, bool exclusive) {
    dbase::OpenOptions o;
    o.folder = folder;
    o.fileName = name + ".dbf";
    o.indexFile = name + ".mdx";
    o.activeTag = tag;
    o.exclusive = exclusive;
    o.expectedTags = LogFiles::creationTags();
    return o;
}

bool hasTag(const dbase::Table& table, const std::string& name) {
    const auto tags = table.tags();
    return std::any_of(tags.begin(), tags.end(),
                       [&](const dbase::TagDef& t) { return t.name == name; });
}

}  // namespace

// Only the file-name part is kept and lower-cased, so "a/DX" and "dx" name the same files. open()
// runs here, so a new session reports failure through broken().
LogSession::LogSession(std::string logFolder, const std::string& name, DisplayOrder order)
    : logFolder_(std::move(logFolder)),
      name_(core::asciiLower(std::filesystem::path(name).filename().string())),
      order_(order) {
    open();
}

LogSession::~LogSession() = default;

// Any value outside the three named orders falls out of the switch and also gets CALL.
const char* LogSession::tagName(DisplayOrder order) {
    switch (order) {
        case DisplayOrder::Date:
            return "DATETIME";
        case DisplayOrder::Manager:
            return "QMGR";
        case DisplayOrder::Call:
            break;
    }
    return "CALL";
}

void LogSession::open() {
    try {
        // The table opens on CALL first because QMGR may not exist yet; the real order's tag is
        // set below.
        table_ = std::make_unique<dbase::Table>(optionsFor(logFolder_, name_, "CALL", false));
        if (order_ == DisplayOrder::Manager && !hasTag(*table_, "QMGR")) {
            // When the tag cannot be built, notice_ keeps the reason and the log opens in call
            // order instead.
            notice_ = buildManagerTag();
            if (!notice_.empty()) order_ = DisplayOrder::Call;
        }
        table_->setActiveTag(tagName(order_));
        table_->first();
        const LogDescriptor descriptor =
            LogFiles::readDescriptor(LogFiles::descriptorPath(logFolder_, name_));
        call_ = descriptor.call;
        footerLines_ = descriptor.footerLines;
    } catch (const std::exception& e) {
        broken_ = true;
        openError_ = e.what();
    }
    tableChanged(true);
}

void LogSession::tableChanged(bool dataChanged) {
    pager_.reset(isOpen() ? table_.get() : nullptr, dataChanged);
}

std::string LogSession::buildManagerTag() {
    // Only an exclusive handle may add a tag: give up ours for that moment.
    const std::string active = table_ ? table_->activeTag() : "CALL";
    // The shared handle is released before the exclusive open so that our own share does not block
    // it.
    table_.reset();
    std::string problem;
    try {
        dbase::Table exclusive(optionsFor(logFolder_, name_, "", true));
        // The exclusive table is destroyed at the end of this block, so its lock is gone before
        // the shared reopen below.
        exclusive.addTag(LogFiles::managerTag());
    } catch (const std::exception& e) {
        problem = "The log \"" + name_ +
                  "\" cannot be shown in manager order: its manager index could not be built (" +
                  e.what() + ").\r\nClose other programs that use the log and try again.";
    }
    // This reopen runs whether or not the tag was added, and an exception from it reaches the
    // caller's catch. The new table carries none of the old filter, range or position.
    table_ = std::make_unique<dbase::Table>(optionsFor(logFolder_, name_, active, false));
    return problem;
}

std::string LogSession::setDisplayOrder(DisplayOrder order) {
    if (!isOpen()) return {};
    std::string problem;
    try {
        const dbase::Bookmark current = table_->bookmark();
        if (order == DisplayOrder::Manager && !hasTag(*table_, "QMGR")) {
            problem = buildManagerTag();
            // The reopened table has lost its filter. Resetting filter_ and replaying the saved
            // state installs the callback and expression on the new handle.
            table_->setFilterCallback(nullptr);
            const FilterState state = filter_;
            filter_ = FilterState{};
            applyFilter(state);
        }
        if (problem.empty()) {
            table_->setActiveTag(tagName(order));
            order_ = order;
        }
        if (current.isValid() && table_->bookmarkValid(current))
            table_->gotoBookmark(current);
        else
            table_->first();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    tableChanged(!problem.empty());
    return problem;
}

void LogSession::applyFilter(const FilterState& state) {
    if (!isOpen()) return;
    filter_ = state;
    if (LogFilter::isOff(state)) {
        table_->setFilterCallback(nullptr);
        table_->setFilter("");
        table_->setFiltered(false);
    } else {
        // With an empty pattern only the expression filters. Otherwise the CALL field index is
        // looked up once, captured, and each record's call is tested against the pattern.
        if (state.pattern.empty()) {
            table_->setFilterCallback(nullptr);
        } else {
            const int callField = table_->fieldIndex("CALL");
            table_->setFilterCallback([pattern = state.pattern, callField](const dbase::Table& t) {
                return LogFilter::callMatches(pattern, t.fieldText(callField));
            });
        }
        table_->setFilter(LogFilter::expression(state));
        table_->setFiltered(true);
    }
    // Filtering can leave no current record or the cursor past the end, so the first visible QSO
    // becomes current.
    if (table_->recNo() == 0 || table_->eof()) table_->first();
    tableChanged();
}

void LogSession::applySearch(const SearchRequest& request, DisplayOrder requestOrder) {
    if (!isOpen()) return;
    // Keys built for another order do not fit the active tag, so only the range is dropped and the
    // position is kept.
    if (requestOrder != order_) {
        table_->cancelRange();
    } else {
        switch (request.method) {
            case SearchRequest::kFindExact:
                // An exact find keeps any existing range, while a nearest find first removes it
                // and searches the whole log.
                table_->findKey(request.beginKey);
                break;
            case SearchRequest::kFindNearest:
                table_->cancelRange();
                table_->findNearest(request.beginKey);
                break;
            default:
                table_->setRange(request.beginKey, request.endKey);
                table_->first();
                break;
        }
    }
    tableChanged();
}

bool LogSession::checkExactMatch(const SearchRequest& request) {
    if (!isOpen() || table_->recNo() == 0 || table_->eof()) return false;
    if (table_->fieldText("CALL") != request.beginKey) return false;
    table_->setRange(request.beginKey, request.endKey);
    table_->first();
    tableChanged();
    return true;
}

void LogSession::cancelRange() {
    if (!isOpen()) return;
    table_->cancelRange();
    tableChanged();
}

CurrentKeys LogSession::currentKeys() const {
    CurrentKeys keys;
    if (!table_ || !table_->isOpen() || table_->recNo() == 0) return keys;
    keys.call = table_->fieldText("CALL");
    keys.date = table_->fieldText("DATE");
    keys.time = table_->fieldText("TIME");
    keys.manager = table_->fieldText("QMGR");
    return keys;
}

std::string LogSession::selectionText(std::size_t count) {
    if (count == 0) return {};
    return std::to_string(count) + " QSO(s) selected  ";
}

void LogSession::close() {
    // The pager lets go of the table before it is closed and destroyed, so it never holds a
    // dangling pointer.
    pager_.reset(nullptr, true);
    if (table_) table_->close();
    table_.reset();
    selection_.clear();
}

}  // namespace kq::logs
