/*
 * Adapts a LogWindow to the print queue's FillTarget by forwarding each call to the window's
 * session, grid or navigation. It holds only a reference, so the window must outlive it.
 * Unfreezing re-enables painting and makes the window read every row again.
 */
#include "ui/logwindow/LogWindowFillTarget.h"

#include <QTableView>

#include "core/Error.h"
#include "ui/logwindow/LogWindow.h"

namespace kq::ui {

dbase::Table& LogWindowFillTarget::logTable() {
    dbase::Table* table = window_.session().table();
    // Throws core::Error instead of returning null when the session has no open table.
    if (!table) throw core::Error("Log " + window_.session().name() + " is not open");
    return *table;
}

std::string LogWindowFillTarget::ownCall() const { return window_.session().call(); }

std::vector<std::string> LogWindowFillTarget::footerLines() const {
    return window_.session().footerLines();
}

std::vector<std::uint32_t> LogWindowFillTarget::selectedRecords() const {
    const auto& selection = window_.session().selection();
    // The selection is copied in its own iteration order.
    return {selection.begin(), selection.end()};
}

void LogWindowFillTarget::setGridEnabled(bool enabled) { window_.LogGrid->setEnabled(enabled); }

void LogWindowFillTarget::clearSelection() { window_.unselect(); }

void LogWindowFillTarget::freezeDisplay(bool frozen) {
    window_.LogGrid->setUpdatesEnabled(!frozen);
    // The table moved under the grid while it was frozen, and the QSOs
    // placed on labels changed.
    if (!frozen) window_.showChangedQsos();
}

void LogWindowFillTarget::moveToNextQso() { window_.moveBy(1); }

}  // namespace kq::ui
