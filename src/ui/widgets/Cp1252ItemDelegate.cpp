/*
 * Gives a view's text cells the standard line-edit editor with a Cp1252Validator attached. Other
 * editor types are returned unchanged.
 */
#include "ui/widgets/Cp1252ItemDelegate.h"

#include <QLineEdit>

#include "ui/widgets/Cp1252Validator.h"

namespace kq::ui {

QWidget* Cp1252ItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setValidator(new Cp1252Validator(line));
    return editor;
}

}  // namespace kq::ui
