/*
 * Table model over the print queue. refresh walks the queue table once in its current order and
 * keeps only the record numbers, then restores the table's position. data moves the table to a
 * row's record each time a cell is asked for and reads one field from it. A closed queue, or a
 * table that is not in Browse state, gives no rows in refresh and empty cells in data.
 */
#include "ui/printing/PrintQueueModel.h"

#include <algorithm>

#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

PrintQueueModel::PrintQueueModel(printqueue::PrintQueue& queue, QObject* parent)
    : QAbstractTableModel(parent), queue_(queue) {
    // The model is filled as soon as it is built, so a view attached right away already has rows.
    refresh();
}

void PrintQueueModel::refresh() {
    beginResetModel();
    records_.clear();
    if (queue_.isOpen()) {
        auto& t = queue_.table();
        if (t.state() == dbase::Table::State::Browse) {
            // The position is bookmarked before the walk. If that record is gone afterwards, the
            // table goes to its first record instead.
            const auto here = t.bookmark();
            for (t.first(); !t.eof(); t.next()) records_.push_back(t.recNo());
            if (here.isValid() && t.bookmarkValid(here))
                t.gotoBookmark(here);
            else
                t.first();
        }
    }
    endResetModel();
}

std::uint32_t PrintQueueModel::recordAt(int row) const {
    // An out-of-range row, such as -1 from an invalid current index, maps to 0, which callers
    // treat as no record.
    return row >= 0 && row < static_cast<int>(records_.size()) ? records_[row] : 0;
}

int PrintQueueModel::rowOf(std::uint32_t recNo) const {
    const auto it = std::find(records_.begin(), records_.end(), recNo);
    // Linear search; a record that is not in the list gives -1.
    return it == records_.end() ? -1 : static_cast<int>(it - records_.begin());
}

int PrintQueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int PrintQueueModel::columnCount(const QModelIndex& parent) const {
    // Only the invisible root has children, so the table stays flat.
    return parent.isValid() ? 0 : 5;
}

QVariant PrintQueueModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !queue_.isOpen()) return {};
    const std::uint32_t rec = recordAt(index.row());
    auto& t = queue_.table();
    // A label being written by a fill is not read from under it.
    if (rec == 0 || t.state() != dbase::Table::State::Browse) return {};
    try {
        t.gotoRecord(rec);
        switch (index.column()) {
            case CallColumn:
            // Both call columns read HISCALL. The panel shows only one of them, depending on SWL
            // mode.
            case SwlCallColumn:
                return fromCp1252(t.fieldText("HISCALL"));
            case CountColumn:
                return fromCp1252(t.fieldText("NUMQSOS"));
            case ManagerColumn:
                return fromCp1252(t.fieldText("MANAGER"));
            case MyCallColumn:
                return fromCp1252(t.fieldText("MYCALL"));
        }
    } catch (const std::exception&) {
        // A label deleted meanwhile shows empty until the next refresh.
    }
    return {};
}

QVariant PrintQueueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[] = {"Call", "SWL Call", "#", "Manager", "My Call"};
    // Sections outside 0 to 4 give no header.
    return section >= 0 && section < 5 ? QString::fromLatin1(kTitles[section]) : QVariant();
}

Qt::ItemFlags PrintQueueModel::flags(const QModelIndex& index) const {
    // The root index accepts drops, so QSOs can be dropped below the last row or onto an empty
    // grid.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

// Only the log table's drag format is offered to the view.
QStringList PrintQueueModel::mimeTypes() const { return {LogTableModel::kMimeType}; }

Qt::DropActions PrintQueueModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

}  // namespace kq::ui
