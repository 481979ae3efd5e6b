#pragma once
// The print queue grid's model: one row per label in the queue's current
// order, columns "Call", "SWL Call", "#", "Manager", "My Call". The record
// numbers of the rows are collected by refresh(); cells are read from the
// queue table when the view asks for them.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace kq::printqueue {
class PrintQueue;
}

namespace kq::ui {

class PrintQueueModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { CallColumn, SwlCallColumn, CountColumn, ManagerColumn, MyCallColumn };

    explicit PrintQueueModel(printqueue::PrintQueue& queue, QObject* parent = nullptr);

    // After the queue changed or its order did.
    void refresh();
    // Record number of a row; 0 when there is none.
    std::uint32_t recordAt(int row) const;
    // Row of a record number; -1 when it is not shown.
    int rowOf(std::uint32_t recNo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

  private:
    printqueue::PrintQueue& queue_;
    std::vector<std::uint32_t> records_;
};

}  // namespace kq::ui
