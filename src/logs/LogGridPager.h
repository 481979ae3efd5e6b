#pragma once
// Row access for the log grid over a QSO table in its current order, range
// and filter, without loading the log: rows are read a page at a time, and
// every 256th visible record is remembered as a checkpoint so that a jump
// to any row walks at most 256 records. Checkpoints of the unrestricted
// order are kept per tag, so that removing a range or filter does not walk
// the log again. The row count is known at once for an unrestricted table;
// for a range or filter it grows as the records are walked (discover()).
// An unrestricted order on a tag, with no deleted records, needs no
// checkpoints: the index itself tells a record's row and a row's record.
// While the table's current record is being edited the table cannot move:
// rows not read before are not known until the edit is posted or cancelled.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dbase/Table.h"
#include "logs/GridRow.h"

namespace kq::logs {

class LogGridPager {
  public:
    static constexpr std::int64_t kCheckpointEvery = 256;
    static constexpr std::int64_t kPageRows = 64;

    LogGridPager() = default;
    // Starts over on the table's current order, range and filter. Keeps the
    // checkpoints of the unrestricted orders unless dataChanged.
    void reset(dbase::Table* table, bool dataChanged = false);

    // Rows known so far; all rows once complete().
    std::int64_t rowCount() const { return rowCount_; }
    bool complete() const { return complete_; }
    // Walks up to `steps` further records to learn the count and the
    // checkpoints; false once everything is known.
    bool discover(std::int64_t steps);

    // The row at a position below rowCount(); nullptr when there is none.
    const GridRow* row(std::int64_t position);
    // Puts the table on the row's record; false when there is none.
    bool moveTableTo(std::int64_t position);
    // The position of the table's current record, walking as far as needed;
    // -1 when the table has none.
    std::int64_t positionOfCurrent();
    // The same without walking beyond what discover() has learnt: kNotYet
    // while the current record lies past it.
    static constexpr std::int64_t kNotYet = -2;
    std::int64_t knownPositionOfCurrent();

  private:
    struct Checkpoints {
        std::vector<dbase::Bookmark> marks;  // visible record at k * kCheckpointEvery
        std::vector<std::string> keys;       // its key on the active tag
        std::int64_t walked = 0;             // records walked from the first
        dbase::Bookmark last;                // the record at walked - 1
        bool complete = false;
    };

    bool restricted() const;
    bool movable() const;       // the table can be walked (no edit pending)
    bool indexedOrder() const;  // rows are the tag's own positions
    std::int64_t indexedPositionOfCurrent() const;
    Checkpoints& checkpoints();
    bool seek(std::int64_t position);  // table onto the row, walking when needed
    void readPage(std::int64_t position);
    void walk(Checkpoints& c, std::int64_t steps);
    void restoreCursor(const dbase::Bookmark& saved);
    std::int64_t locate(Checkpoints& c, const dbase::Bookmark& current, const std::string& key);

    dbase::Table* table_ = nullptr;
    std::map<std::string, Checkpoints> orderCheckpoints_;  // unrestricted, per tag
    Checkpoints restrictedCheckpoints_;
    std::int64_t rowCount_ = 0;
    bool complete_ = true;
    std::int64_t pageStart_ = -1;
    std::vector<GridRow> page_;
};

}  // namespace kq::logs
