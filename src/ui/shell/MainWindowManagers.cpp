// The QSL manager side of the main window: the data module's manager
// operations, the manager field beside the log windows, filling QSOs and
// whole logs with managers and the manager maintenance dialog.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <tuple>

#include "logs/LogSession.h"
#include "logs/QsoEditor.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerLogFill.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/managers/ManagerDialog.h"
#include "ui/managers/ManagerField.h"
#include "ui/shell/MainWindow.h"

namespace kq::ui {

// Each manager command's action is bound here to the member that carries it out, through run.
void MainWindow::connectManagerCommands() {
    run(MainCommand::FillManager, [this] { fillManager(); });
    run(MainCommand::FillLogWithManagers, [this] { fillLogWithManagers(); });
    run(MainCommand::ManagerMaintenance, [this] { managerMaintenance(); });
}

// Without a manager database this returns at once, so the data module's manager hooks are left as
// they were and managerFill_ stays null; fillLogWithManagers and managerDisplayBlocked both allow
// for a null managerFill_.
void MainWindow::wireManagerOperations() {
    managers::ManagerDatabase* db = services_.managers;
    if (!db) return;
    auto& ops = dm_.operations();
    ops.openManagerDatabase = [db] { db->openManagerDatabase(); };
    ops.closeManagerTables = [db] { db->closeManagerDatabase(); };
    ops.lookupManager = [db](const std::string& call, const std::string& date,
                             const std::string& qslManager) {
        const managers::ManagerLookupResult found = db->lookupManager(call, date, qslManager);
        // The candidate list is read from the database right after this lookup and is returned
        // together with its manager and count.
        return core::ManagerLookup{found.manager, found.count, db->candidates()};
    };
    ops.updateManagerEntry = [db](const std::string& call, const std::string& oldManager,
                                  const std::string& newManager) {
        db->updateManagerEntry(call, oldManager, newManager);
    };
    managerFill_ = std::make_unique<managers::ManagerLogFill>(*db, dm_.ui());
    // The fill calls this to learn whether to stop. managerFillStop_ is set back to false at the
    // start of each fill, so a stop asked for earlier does not end the next fill.
    managerFill_->closing = [this] { return managerFillStop_; };
}

// A null managerFill_ counts as no fill running. Any one of the search, the print run, printing or
// a running fill is enough to block the display.
bool MainWindow::managerDisplayBlocked() const {
    return managerSearching_ || dm_.printRun || dm_.printing || fillState_.printing ||
           (managerFill_ && managerFill_->running());
}

void MainWindow::wireLogWindow(LogWindow* w) {
    // The property marks a window already wired. Without it, a second call would connect every
    // signal again and each handler would then run twice.
    if (w->property("kqManagerWired").toBool()) return;
    w->setProperty("kqManagerWired", true);
    connect(w, &LogWindow::currentQsoChanged, this, [this, w] {
        // Only the active log window drives the manager field, and nothing is shown once the main
        // window is closing.
        if (!closing_ && coordinator_->activeLogWindow() == w) managerField_->showCurrentQso();
    });
    connect(w, &LogWindow::managerDropped, this, [this, w](const std::string& manager) {
        ManagerField::writeManager(*w, manager, dm_.ui());
    });
    // A double click toggles the QSO's mark, except while answering SWL reports.
    connect(w->LogGrid, &QAbstractItemView::doubleClicked, this, [this, w](const QModelIndex& at) {
        // A double click that hits no row, or that lands on a broken window, does nothing.
        if (closing_ || dm_.swlMode || !at.isValid() || w->broken()) return;
        // A pending QSO edit is stored first. When storing fails, the mark is left alone.
        if (!storeQsoEdit()) return;
        try {
            // The editor's callback redraws the QSOs it changed in this window.
            logs::QsoEditor(*w->session().table(), dm_.ui(), [w] {
                w->showChangedQsos();
            }).toggleMark();
        } catch (const std::exception& e) {
            // A failure is reported as an error, and the window is still unselected and the
            // commands updated.
            dm_.ui().error(e.what());
        }
        w->unselect();
        updateCommands();
    });
    // The log window's own buttons run the main window's commands on it;
    // PutSelected is enabled with the queue (updateCommands).
    const std::tuple<QAction*, MainCommand, bool> buttons[] = {
        {w->PutSelectedAction, MainCommand::PutSelected, false},
        {w->SelectAllOfCallAction, MainCommand::SelectAllOfCall, false},
        {w->StatisticsAction, MainCommand::LogStatistics, true},
        {w->FooterLinesAction, MainCommand::FooterLines, true},
        {w->FillManagerAction, MainCommand::FillManager, true},
    };
    // An entry with enable true is switched on here. One with false keeps whatever state
    // updateCommands gives it.
    for (const auto& [action, id, enable] : buttons) {
        if (!action) continue;
        if (enable) action->setEnabled(true);
        // The structured binding is copied into id, because a lambda cannot capture a structured
        // binding before C++20.
        connect(action, &QAction::triggered, this, [this, w, id = id] {
            // The commands act on the active log window, so the window that owns the button is
            // made active before its command is triggered.
            if (coordinator_->activeLogWindow() != w)
                mdiArea_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
            command(id)->trigger();
        });
    }
}

void MainWindow::fillManager() {
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w || w->broken()) return;
    std::string manager = managerField_->text();
    if (manager.empty()) manager = "-";  // "-" stands for no manager
    ManagerField::writeManager(*w, manager, dm_.ui());
    // Moving on by one QSO lets repeated fills walk down the log.
    w->moveBy(1);
    w->unselect();
}

void MainWindow::fillLogWithManagers() {
    LogWindow* w = coordinator_->activeLogWindow();
    // A second fill never starts while one is still running.
    if (!w || w->broken() || !managerFill_ || managerFill_->running()) return;
    dbase::Table& table = *w->session().table();
    logs::QsoEditor editor(table, dm_.ui());
    // The current QSO's edit is posted before the fill. If posting fails, nothing is filled.
    if (!editor.post()) return;
    managerFillWindow_ = w;
    managerFillStop_ = false;
    closeAfterManagerFill_ = false;
    // The destructor runs however the function is left, an exception from fill included. It
    // handles three outcomes: the log is closed, the results are shown, or the main window is
    // closed.
    struct Done {
        MainWindow& f;
        ~Done() {
            LogWindow* filled = f.managerFillWindow_.data();
            f.managerFillWindow_ = nullptr;
            // The close is put off with a zero timer, so it runs only after this call has returned
            // and the fill has let go of the table.
            if (f.managerFillStop_ && !f.closeAfterManagerFill_ && filled) {
                // Closing the log was asked for during the fill.
                if (auto* sub = qobject_cast<QMdiSubWindow*>(filled->parentWidget()))
                    QTimer::singleShot(0, sub, &QWidget::close);
                return;
            }
            if (filled) filled->showChangedQsos();
            f.managerField_->showCurrentQso();
            // A close of the main window asked for during the fill is also put off until after the
            // fill.
            if (f.closeAfterManagerFill_) QTimer::singleShot(0, &f, &QWidget::close);
        }
    } done{*this};
    // The callback runs once for each QSO and writes the manager into QMGR. Returning false marks
    // that QSO as passed over.
    managerFill_->fill(table, [&editor](dbase::Table& t, const std::string& manager) {
        // A QSO whose call cannot be stored is passed over without a message
        // for each of them.
        if (!logs::QsoEditor::validCall(t.fieldText("CALL"))) return false;
        return editor.change([&](dbase::Table& q) { q.setField("QMGR", manager); });
    });
}

void MainWindow::managerMaintenance() {
    managers::ManagerDatabase* db = services_.managers;
    // The dialog opens only when the database exists, the setting allows its use and the database
    // is open.
    if (!db || !dm_.settings.useManagerDatabase || !db->isOpen()) return;
    std::string call;
    LogWindow* w = coordinator_->activeLogWindow();
    // With record number 0 there is no current QSO, and the dialog starts with an empty call.
    if (w && !w->broken() && w->session().table()->recNo() != 0)
        call = w->session().table()->fieldText("CALL");
    ManagerDialog dialog(*db, dm_.ui(), call, this);
    connect(&dialog, &ManagerDialog::helpRequested, this, &MainWindow::showHelp);
    dialog.exec();
    // Entries may have changed in the dialog, so the field reads the current QSO again.
    managerField_->showCurrentQso();
}

}  // namespace kq::ui
