/*
 * reset chooses the mode. An unrestricted table takes its row count from recordCount, and a range
 * or filter starts a walk of one page. walk fills a Checkpoints set, chosen by checkpoints() per
 * active tag or for the restricted view; seek and locate then jump to a stored bookmark and step
 * from there. Every step that moves the table saves its bookmark first and restores it afterwards,
 * except a successful moveTableTo. Walking and reading new pages both need movable().
 */
#include "logs/LogGridPager.h"

#include <algorithm>

namespace kq::logs {

void LogGridPager::reset(dbase::Table* table, bool dataChanged) {
    table_ = table;
    // Restricted checkpoints are always thrown away, because the range or filter may differ;
    // per-tag ones are discarded only when the data changed.
    if (dataChanged) orderCheckpoints_.clear();
    restrictedCheckpoints_ = Checkpoints{};
    page_.clear();
    pageStart_ = -1;
    rowCount_ = 0;
    complete_ = true;
    if (!table_ || !table_->isOpen()) return;
    if (!restricted()) {
        rowCount_ = table_->recordCount();
        return;
    }
    complete_ = false;
    // The first walk learns kPageRows = 64 records, so the first page can be shown before the rest
    // is known.
    discover(kPageRows);
}

bool LogGridPager::restricted() const { return table_->hasRange() || table_->filtered(); }

bool LogGridPager::movable() const {
    return table_ && table_->isOpen() && table_->state() == dbase::Table::State::Browse;
}

bool LogGridPager::indexedOrder() const {
    return !restricted() && !table_->activeTag().empty() && !table_->hasDeletedRecords();
}

LogGridPager::Checkpoints& LogGridPager::checkpoints() {
    if (restricted()) return restrictedCheckpoints_;
    // operator[] creates an empty set for a tag not walked before.
    return orderCheckpoints_[table_->activeTag()];
}

void LogGridPager::restoreCursor(const dbase::Bookmark& saved) {
    try {
        if (saved.isValid())
            table_->gotoBookmark(saved);
        else
            table_->first();
    } catch (const dbase::Error&) {
        table_->first();
    }
}

void LogGridPager::walk(Checkpoints& c, std::int64_t steps) {
    // A fresh set starts at the first record; otherwise the walk resumes right after the last
    // record walked.
    if (c.walked == 0) {
        table_->first();
    } else {
        table_->gotoBookmark(c.last);
        table_->next();
    }
    // A record number of 0 also ends the walk, like eof.
    for (; steps > 0 && !table_->eof() && table_->recNo() != 0; --steps) {
        const dbase::Bookmark here = table_->bookmark();
        // Checkpoints fall on rows 0, 256, 512 and so on, so the checkpoint for row p is marks[p /
        // 256].
        if (c.walked % kCheckpointEvery == 0) {
            c.marks.push_back(here);
            c.keys.push_back(table_->currentKey());
        }
        c.last = here;
        ++c.walked;
        table_->next();
    }
    if (table_->eof() || table_->recNo() == 0) c.complete = true;
}

bool LogGridPager::discover(std::int64_t steps) {
    if (!table_ || !table_->isOpen() || indexedOrder()) return false;
    // Learnt on once the edit is posted or cancelled.
    if (!movable()) return false;
    Checkpoints& c = checkpoints();
    if (!c.complete && steps > 0) {
        // The cursor is saved and restored, so discover leaves the table on the record it was on.
        const dbase::Bookmark saved = table_->bookmark();
        try {
            walk(c, steps);
        } catch (const dbase::Error&) {
            // The walk lost its record (deleted meanwhile): stop learning.
            c.complete = true;
        }
        restoreCursor(saved);
    }
    if (restricted()) {
        // Only the restricted count grows here; an unrestricted count stays at recordCount from
        // reset.
        rowCount_ = c.walked;
        complete_ = c.complete;
    }
    return !c.complete;
}

bool LogGridPager::seek(std::int64_t position) {
    if (indexedOrder()) return table_->gotoKeyPosition(position);
    Checkpoints& c = checkpoints();
    // Example: row 300 with 100 records walked gives discover(201), after which 301 records are
    // known and row 300 exists.
    if (position >= c.walked && !c.complete) discover(position + 1 - c.walked);
    if (position >= c.walked) return false;
    // Example: row 600 gives k = 2, a jump to the bookmark of row 512 and moveBy(88); it succeeds
    // only if all 88 steps were taken.
    const std::int64_t k = position / kCheckpointEvery;
    table_->gotoBookmark(c.marks[static_cast<std::size_t>(k)]);
    const int rest = static_cast<int>(position - k * kCheckpointEvery);
    return table_->moveBy(rest) == rest;
}

bool LogGridPager::moveTableTo(std::int64_t position) {
    // Rows at or beyond the count learnt so far are refused, even while the walk is not complete.
    if (!movable() || position < 0 || position >= rowCount_) return false;
    const dbase::Bookmark saved = table_->bookmark();
    try {
        // On success the table stays on the row; on failure or a dbase error the cursor goes back
        // to where it was.
        if (seek(position)) return true;
    } catch (const dbase::Error&) {
    }
    restoreCursor(saved);
    return false;
}

void LogGridPager::readPage(std::int64_t position) {
    page_.clear();
    // Pages are aligned to 64 rows: position 130 reads the page that starts at 128.
    pageStart_ = position - position % kPageRows;
    const dbase::Bookmark saved = table_->bookmark();
    try {
        if (seek(pageStart_)) {
            const int markField = table_->fieldIndex("MARK");
            const int fieldCount = static_cast<int>(table_->fields().size());
            for (std::int64_t i = 0; i < kPageRows && !table_->eof(); ++i) {
                GridRow row;
                row.recNo = table_->recNo();
                row.fields.reserve(static_cast<std::size_t>(fieldCount));
                for (int f = 0; f < fieldCount; ++f) row.fields.push_back(table_->fieldText(f));
                // When the table has no MARK field, rows are reported as unmarked.
                row.marked = markField >= 0 && table_->fieldBool("MARK");
                page_.push_back(std::move(row));
                table_->next();
            }
        }
    } catch (const dbase::Error&) {
        // After an error the page is empty, so row() answers nullptr for that position.
        page_.clear();
    }
    restoreCursor(saved);
}

const GridRow* LogGridPager::row(std::int64_t position) {
    if (!table_ || position < 0 || position >= rowCount_) return nullptr;
    if (pageStart_ < 0 || position < pageStart_ ||
        position >= pageStart_ + static_cast<std::int64_t>(page_.size())) {
        // A page already read is still served during an edit; only reading a new page needs a
        // movable table.
        if (!movable()) return nullptr;
        readPage(position);
    }
    const std::int64_t offset = position - pageStart_;
    // The page may be shorter than 64 rows near the end of the table or after a failed read.
    if (offset < 0 || offset >= static_cast<std::int64_t>(page_.size())) return nullptr;
    return &page_[static_cast<std::size_t>(offset)];
}

// The current record's row from the index; -1 when there is no current
// record, kNotYet when only the walk can tell.
std::int64_t LogGridPager::indexedPositionOfCurrent() const {
    if (!table_ || !table_->isOpen() || table_->recNo() == 0 || table_->eof()) return -1;
    if (indexedOrder()) {
        const std::int64_t position = table_->keyPosition();
        // A negative key position falls through to kNotYet.
        if (position >= 0) return position;
    }
    return kNotYet;
}

std::int64_t LogGridPager::positionOfCurrent() {
    if (const std::int64_t position = indexedPositionOfCurrent(); position != kNotYet)
        return position;
    if (!movable()) return -1;
    const dbase::Bookmark current = table_->bookmark();
    const std::string key = table_->currentKey();
    Checkpoints& c = checkpoints();
    // Learn the checkpoints up to the first one beyond the key.
    while (!c.complete && (c.keys.empty() || c.keys.back() <= key)) discover(kCheckpointEvery * 16);
    return locate(c, current, key);
}

std::int64_t LogGridPager::knownPositionOfCurrent() {
    if (const std::int64_t position = indexedPositionOfCurrent(); position != kNotYet)
        return position;
    if (!movable()) return kNotYet;
    const dbase::Bookmark current = table_->bookmark();
    const std::string key = table_->currentKey();
    Checkpoints& c = checkpoints();
    // The current key lies past the learnt checkpoints, and finding it would need walking.
    if (!c.complete && (c.keys.empty() || c.keys.back() <= key)) return kNotYet;
    return locate(c, current, key);
}

std::int64_t LogGridPager::locate(Checkpoints& c, const dbase::Bookmark& current,
                                  const std::string& key) {
    // The last checkpoint strictly below the key: equal keys may start before
    // a checkpoint with the same key.
    const auto above = std::lower_bound(c.keys.begin(), c.keys.end(), key);
    // Example: keys {"A","C","C","E"} with key "C" give lower_bound at 1 and k = 0, so the scan
    // starts at row 0, where an earlier "C" may sit; key "D" gives k = 2; a key below all gives k
    // = 0.
    std::int64_t k = std::max<std::int64_t>(0, (above - c.keys.begin()) - 1);
    std::int64_t found = -1;
    try {
        if (!c.marks.empty()) {
            table_->gotoBookmark(c.marks[static_cast<std::size_t>(k)]);
            for (std::int64_t position = k * kCheckpointEvery; !table_->eof(); ++position) {
                // Records are matched by record number, because several rows can share a key.
                if (table_->recNo() == current.recNo) {
                    found = position;
                    break;
                }
                // Once the keys pass the key, the record is not in the visible order, and found
                // stays -1.
                if (table_->currentKey() > key) break;
                table_->next();
            }
        }
    } catch (const dbase::Error&) {
    }
    restoreCursor(current);
    // A restricted record found beyond the learnt count extends discovery, so that rowCount covers
    // its row.
    if (found >= 0 && restricted() && found >= rowCount_) discover(found + 1 - rowCount_);
    return found;
}

}  // namespace kq::logs
