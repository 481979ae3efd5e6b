#pragma once
// A grid cell editor that refuses characters Windows-1252 lacks.

#include <QStyledItemDelegate>

namespace kq::ui {

class Cp1252ItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

}  // namespace kq::ui
