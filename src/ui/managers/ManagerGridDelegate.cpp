/*
 * Builds the manager grid's in-place cell editor: a frameless line edit with ManagerCallValidator,
 * capped at the stored width of the column it edits.
 */
#include "ui/managers/ManagerGridDelegate.h"

#include <QLineEdit>

#include "ui/managers/ManagerCallValidator.h"

namespace kq::ui {

namespace {
// Widths of CALL, MGR, DATEFROM, DATETO, MODE, BAND and STATUS.
constexpr int kWidths[] = {16, 16, 8, 8, 8, 6, 1};
}  // namespace

QWidget* ManagerGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setValidator(new ManagerCallValidator(edit));
    // A column outside the seven widths gets no length cap.
    if (index.column() >= 0 && index.column() < static_cast<int>(std::size(kWidths)))
        edit->setMaxLength(kWidths[index.column()]);
    return edit;
}

}  // namespace kq::ui
