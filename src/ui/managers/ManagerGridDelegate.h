#pragma once
// Cell editors of the manager database grid: the typing rule of the
// manager call fields, at most as many characters as the field holds.

#include <QStyledItemDelegate>

namespace kq::ui {

class ManagerGridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

}  // namespace kq::ui
