/*
 * Shows the manager table as a Qt table model, reading its rows through a LogGridPager and writing
 * each edit straight back with edit and post. A new entry lives only in pending_ until
 * postPending() appends it, and it is shown as one extra row after the table rows. Each successful
 * write calls refresh() to read the rows again, puts the table back on the written record and
 * emits entryMoved with that record's new row, so a view can follow the entry.
 */
#include "ui/managers/ManagerTableModel.h"

#include <exception>

#include "ui/widgets/QtText.h"

namespace kq::ui {

const std::array<const char*, ManagerTableModel::kColumns> ManagerTableModel::kFields = {
    "CALL", "MGR", "DATEFROM", "DATETO", "MODE", "BAND", "STATUS"};
const std::array<const char*, ManagerTableModel::kColumns> ManagerTableModel::kTitles = {
    "DX Call", "Manager", "valid from", "valid till", "Mode", "Band", "Status"};

ManagerTableModel::ManagerTableModel(core::UserInterface& ui, QObject* parent)
    : QAbstractTableModel(parent), ui_(ui) {}

void ManagerTableModel::setTable(dbase::Table* table) {
    table_ = table;
    refresh();
}

// The reset between beginResetModel and endResetModel drops every stale index. The pager's
// discover runs in steps of 4096 until it reports nothing left; with no table the loop never runs.
// pending_ is left alone, so an unposted new row survives the refresh.
void ManagerTableModel::refresh() {
    beginResetModel();
    pager_.reset(table_, true);
    // Prefix ranges of the find fields are small; the whole table is
    // counted from its index without walking.
    while (table_ && pager_.discover(4096)) {
    }
    endResetModel();
}

int ManagerTableModel::tableRows() const { return static_cast<int>(pager_.rowCount()); }

int ManagerTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !table_) return 0;
    // The pending row is counted after the last table row: 12 entries plus a pending one give 13
    // rows, the new one at index 12.
    return tableRows() + (pending_ ? 1 : 0);
}

int ManagerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

bool ManagerTableModel::isPendingRow(int row) const { return pending_ && row == tableRows(); }

int ManagerTableModel::currentRow() {
    // A recNo() of 0 means the table stands on no record, reported as -1.
    if (!table_ || table_->recNo() == 0) return -1;
    return static_cast<int>(pager_.positionOfCurrent());
}

bool ManagerTableModel::moveTableTo(int row) {
    if (!table_ || row < 0 || row >= tableRows()) return false;
    return pager_.moveTableTo(row);
}

QVariant ManagerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto column = static_cast<std::size_t>(index.column());
    // The pending row reads from the held array, never from the table.
    if (isPendingRow(index.row())) return fromCp1252((*pending_)[column]);
    const logs::GridRow* row = pager_.row(index.row());
    if (!row || column >= row->fields.size()) return {};
    return fromCp1252(row->fields[column]);
}

QVariant ManagerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return isPendingRow(section) ? QStringLiteral("*") : QString();
    if (section < 0 || section >= kColumns) return {};
    return QString::fromLatin1(kTitles[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ManagerTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool ManagerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!table_ || !index.isValid() || role != Qt::EditRole) return false;
    const auto column = static_cast<std::size_t>(index.column());
    // Calls, managers and the other values are kept in capitals.
    const std::string text = toCp1252(value.toString().trimmed().toUpper());
    // A pending cell changes only the held array; nothing reaches the table until postPending().
    if (isPendingRow(index.row())) {
        (*pending_)[column] = text;
        emit dataChanged(index, index);
        return true;
    }
    const logs::GridRow* row = pager_.row(index.row());
    // An unchanged value returns false without opening the record for editing.
    if (!row || row->fields[column] == text) return false;
    const std::uint32_t recNo = row->recNo;
    try {
        table_->gotoRecord(recNo);
        table_->edit();
        table_->setField(kFields[column], text);
        table_->post();
    } catch (const std::exception& e) {
        // When the edit or post throws, cancel leaves edit state so the cell keeps its stored
        // value; the message goes to the user and the view gets false.
        if (table_->state() != dbase::Table::State::Browse) table_->cancel();
        ui_.error(e.what());
        return false;
    }
    // The changed field can move the entry within the table's order. The rows are read again and
    // the table is put back on recNo, so currentRow() reports where the entry now sits.
    refresh();
    table_->gotoRecord(recNo);
    emit entryMoved(currentRow());
    return true;
}

int ManagerTableModel::insertRow() {
    if (!table_) return -1;
    if (!pending_) {
        // Only one pending row exists; a second call adds nothing and returns the same index.
        beginInsertRows({}, tableRows(), tableRows());
        pending_.emplace();
        endInsertRows();
    }
    return tableRows();
}

bool ManagerTableModel::postPending() {
    if (!pending_ || !table_) return true;
    // A new row left without a single value is dropped, as nothing was typed.
    bool typed = false;
    for (const std::string& value : *pending_) typed = typed || !value.empty();
    if (!typed) {
        cancelPending();
        return true;
    }
    try {
        // All seven fields are set from the pending array before a single post.
        table_->append();
        for (std::size_t i = 0; i < kColumns; ++i) table_->setField(kFields[i], (*pending_)[i]);
        table_->post();
    } catch (const std::exception& e) {
        if (table_->state() != dbase::Table::State::Browse) table_->cancel();
        ui_.error(e.what());
        return false;
    }
    // The new record's number is taken right after post, before refresh, so the table can be
    // returned to it.
    const std::uint32_t recNo = table_->recNo();
    pending_.reset();
    refresh();
    table_->gotoRecord(recNo);
    emit entryMoved(currentRow());
    return true;
}

void ManagerTableModel::cancelPending() {
    if (!pending_) return;
    beginRemoveRows({}, tableRows(), tableRows());
    pending_.reset();
    endRemoveRows();
}

bool ManagerTableModel::deleteRow(int row) {
    if (isPendingRow(row)) {
        cancelPending();
        return true;
    }
    const logs::GridRow* r = pager_.row(row);
    if (!table_ || !r) return false;
    try {
        // The row's stored record number selects the entry to delete.
        table_->gotoRecord(r->recNo);
        table_->deleteRecord();
    } catch (const std::exception& e) {
        ui_.error(e.what());
        return false;
    }
    refresh();
    return true;
}

}  // namespace kq::ui
