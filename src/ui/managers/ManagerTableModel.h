#pragma once
// The grid of the manager database: the entries of the manager table in
// its active order and range, editable in place. A changed cell is posted
// at once; the engine refuses an empty call or manager and the cell keeps
// its stored value. A new entry is held as an extra last row until it is
// posted, so that a half-typed entry never reaches the table.

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/UserInterface.h"
#include "dbase/Table.h"
#include "logs/LogGridPager.h"

namespace kq::ui {

class ManagerTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 7;
    // Field names and titles of the grid's columns.
    static const std::array<const char*, kColumns> kFields;
    static const std::array<const char*, kColumns> kTitles;

    ManagerTableModel(core::UserInterface& ui, QObject* parent = nullptr);

    // The table shown (null: nothing); rows are read again.
    void setTable(dbase::Table* table);
    dbase::Table* table() const { return table_; }
    // Rows anew after a search or change of the table.
    void refresh();
    // The row of the table's current record, or -1.
    int currentRow();
    // Puts the table on the row's record; false for the new row or none.
    bool moveTableTo(int row);

    // A new entry as the last row; its row.
    int insertRow();
    bool hasPendingRow() const { return pending_.has_value(); }
    bool isPendingRow(int row) const;
    // Stores the new entry (an untouched one is dropped); false (message
    // shown) when the engine refuses.
    // On success the table stands on the new entry.
    bool postPending();
    void cancelPending();
    // Deletes the entry of the row; the new row is only dropped.
    bool deleteRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // A posted change moved the entry to this row.
    void entryMoved(int row);

  private:
    int tableRows() const;

    core::UserInterface& ui_;
    dbase::Table* table_ = nullptr;
    mutable logs::LogGridPager pager_;
    std::optional<std::array<std::string, kColumns>> pending_;
};

}  // namespace kq::ui
