// The log commands of the main window: opening and closing logs, moving
// and selecting in the active log window, QSL flags and marks, and the log
// dialogs (statistics, footer lines, grid setup, QSL dates, QSO edit).

#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <set>

#include "core/PickListOffer.h"
#include "logs/BandsAndModesUsed.h"
#include "logs/FooterLines.h"
#include "logs/LogFiles.h"
#include "logs/LogSession.h"
#include "logs/QsoEditor.h"
#include "ui/logwindow/FooterLinesDialog.h"
#include "ui/logwindow/LogStatisticsDialog.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/NewLogDialog.h"
#include "ui/logwindow/QslDateDialog.h"
#include "ui/logwindow/QsoEditWindow.h"
#include "ui/logwindow/gridsetup/LogGridSetupDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

void MainWindow::connectLogCommands() {
    using C = MainCommand;
    connect(coordinator_, &LogWindowCoordinator::logsOpened, this, &MainWindow::offerPickLists);
    run(C::NewLog, [this] { newLog(); });
    run(C::OpenLog, [this] { openLog(); });
    run(C::CloseLog, [this] { closeLog(); });
    run(C::ToggleDisplayOrder, [this] { coordinator_->toggleOrder(false); });
    run(C::ToggleDisplayOrderBackward, [this] { coordinator_->toggleOrder(true); });

    auto active = [this] { return coordinator_->activeLogWindow(); };
    run(C::FirstQso, [active] {
        if (auto* w = active()) w->moveFirst();
    });
    run(C::PriorPage, [active] {
        if (auto* w = active()) w->moveBy(-10);
    });
    run(C::PriorQso, [active] {
        if (auto* w = active()) w->moveBy(-1);
    });
    run(C::NextQso, [active] {
        if (auto* w = active()) w->moveBy(1);
    });
    run(C::NextPage, [active] {
        if (auto* w = active()) w->moveBy(10);
    });
    run(C::LastQso, [active] {
        if (auto* w = active()) w->moveLast();
    });
    run(C::SelectRowDown, [active] {
        if (auto* w = active()) w->selectRow(true);
    });
    run(C::SelectRowUp, [active] {
        if (auto* w = active()) w->selectRow(false);
    });
    run(C::Unselect, [this] { escape(); });

    // QSL flags and marks of the active log window's QSOs.
    auto editor = [this](LogWindow* w) {
        return logs::QsoEditor(*w->session().table(), dm_.ui(), [w] { w->showChangedQsos(); });
    };
    auto cycle = [active, editor](const char* field, const std::optional<core::DateTime>& date) {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        editor(w).cycleFlag(field, w->session().selection(), date);
    };
    run(C::ToggleQslSent, [this, cycle] { cycle("QSLS", dm_.settings.qslSentDate); });
    run(C::ToggleQslReceived, [this, cycle] { cycle("QSLR", dm_.settings.qslReceivedDate); });
    run(C::QslDates, [this] {
        QslDateDialog dialog(dm_.settings.qslSentDate, dm_.settings.qslReceivedDate,
                             core::DateTime::today(), this);
        connect(&dialog, &QslDateDialog::helpRequested, this, &MainWindow::showHelp);
        dialog.exec();
    });
    run(C::SelectAllOfCall, [active, editor] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        const auto run = editor(w).selectAllOfCall();
        w->showTableState();  // the table now stands on the run's last QSO
        w->selectRunToCurrent(run);
    });
    run(C::MarkQso, [this, active, editor] {
        LogWindow* w = active();
        if (!w || w->broken() || dm_.swlMode) return;
        if (editor(w).toggleMark()) w->moveBy(1);
    });
    run(C::RemoveMarks, [this, active, editor] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        coordinator_->wipe();
        editor(w).removeAllMarks();
        focusSearchField();
    });

    run(C::QsoEditWindow,
        [this] { setEditMode(command(MainCommand::QsoEditWindow)->isChecked()); });
    run(C::LogStatistics, [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        if (!services_.queue) return notAvailable(command(MainCommand::LogStatistics)->text());
        LogStatisticsDialog::showFor(
            *w, dm_, *services_.queue, [this](const QString& text) { showStatusMessage(text); },
            [this](const QString& topic) { showHelp(topic); }, this);
    });
    run(C::LogGridSetup, [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        if (LogGridSetupDialog::edit(
                dm_, w, [this](const QString& t) { showHelp(t); }, this))
            for (LogWindow* each : logWindows()) each->reloadAppearance();
    });
    run(C::FooterLines, [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        logs::LogSession& session = w->session();
        const auto lines =
            FooterLinesDialog::edit(w->caption(), session.footerLines(), dm_.ini(), dm_.ui(), this);
        if (!lines) return;
        // The window takes the new lines even when the descriptor cannot be
        // rewritten, so the next fill prints what the user just typed.
        session.setFooterLines(*lines);
        logs::FooterLines::saveReporting(dm_.ui(), session.logFolder(), session.name(),
                                         session.call(), *lines);
        focusSearchField();
    });
}

std::string MainWindow::newLogFromAdif(const std::string& adifFile) {
    if (!services_.engine) {
        notAvailable(QStringLiteral("A new log from an ADIF file"));
        return {};
    }
    NewLogDialog form(*services_.engine, dm_.ui(), fromCp1252(adifFile), this);
    connect(&form, &NewLogDialog::helpRequested, this, &MainWindow::showHelp);
    if (form.exec() != QDialog::Accepted || form.result().empty()) return {};
    return logs::LogFiles::logName(form.result());
}

// A log made or opened may use bands and modes that the lists do not show
// (the first start shows 160m-10m and SSB, CW, RTTY only): offer them once.
void MainWindow::offerPickLists(const std::vector<std::string>& names) {
    std::set<int> bands, modes;
    int logsWithMore = 0;
    core::PickListOffer offer(dm_.ini(), dm_.settings);
    for (const std::string& name : names) {
        logs::BandsAndModesUsed used;
        try {
            used = logs::BandsAndModesUsed::read(dm_.settings.logFolder, name);
        } catch (const std::exception&) {
            // The log window reports a log it cannot read; no offer for it.
            continue;
        }
        if (offer.missing(used.bands, used.modes).empty()) continue;
        ++logsWithMore;
        bands.insert(used.bands.begin(), used.bands.end());
        modes.insert(used.modes.begin(), used.modes.end());
    }
    if (offer.offer(dm_.ui(), offer.missing(bands, modes), logsWithMore > 1)) applyPickLists();
}

void MainWindow::newLog() {
    const std::string name = dm_.operations().newLogFromAdif(std::string());
    if (name.empty()) return;
    dm_.logsInFolder = true;
    dm_.logsToOpen.assign(1, name);
    coordinator_->openLogs();
}

void MainWindow::openLog() {
    coordinator_->openLogDialog(openLogViewStyle_, this);
    focusSearchField();
}

void MainWindow::closeLog() {
    coordinator_->closeActiveLog();
    focusSearchField();
}

void MainWindow::escape() {
    if (fillState_.printing) fillState_.terminated = -1;
    if (dm_.printing) dm_.terminated = -1;
    if (LogWindow* w = coordinator_->activeLogWindow()) w->unselect();
    focusSearchField();
}

void MainWindow::setEditMode(bool on) {
    LogWindow* w = coordinator_->activeLogWindow();
    if (on && !w) on = false;  // nothing to edit without a log window
    editMode_ = on;
    command(MainCommand::QsoEditWindow)->setChecked(on);
    if (on) {
        if (!qsoEdit_) {
            qsoEdit_ = new QsoEditWindow(dm_.ui(), fromCp1252(dm_.settings.bandPickList),
                                         fromCp1252(dm_.settings.modePickList), QSOEditWindow);
            qsoEdit_->sentDate = [this] { return dm_.settings.qslSentDate; };
            qsoEdit_->rcvdDate = [this] { return dm_.settings.qslReceivedDate; };
            // The dock is the floating window; the edit form is its plain content.
            qsoEdit_->setWindowFlags(Qt::Widget);
            QSOEditWindow->setWidget(qsoEdit_);
            // Closing the floating window ends edit mode like F4 does.
            connect(QSOEditWindow, &QDockWidget::visibilityChanged, this, [this](bool visible) {
                if (!visible && editMode_ && !closing_ && !switchingEditMode_) setEditMode(false);
            });
        }
        bindQsoEdit();
        switchingEditMode_ = true;
        QSOEditWindow->show();
        QSOEditWindow->raise();
        switchingEditMode_ = false;
        if (QLineEdit* call = qsoEdit_->edit("CALL")) call->setFocus();
    } else {
        switchingEditMode_ = true;
        QSOEditWindow->hide();
        switchingEditMode_ = false;
        if (qsoEdit_) qsoEdit_->bind(nullptr, {});
        focusSearchField();
    }
    refreshStatusBar();
}

void MainWindow::bindQsoEdit() {
    if (!qsoEdit_) return;
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w || w->broken()) {
        qsoEdit_->bind(nullptr, {});
        return;
    }
    if (qsoEdit_->table() != w->session().table()) {
        qsoEdit_->bind(w->session().table(), [w] { w->showChangedQsos(); });
        // The edit window follows the QSO the grid stands on, and every
        // change of the log's QSOs, wherever it came from. What is being
        // typed into it stays.
        disconnect(qsoEditFollow_);
        qsoEditFollow_ = connect(w, &LogWindow::currentQsoChanged, qsoEdit_, [this, w] {
            dbase::Table* t = w->session().table();
            if (qsoEdit_->table() == t && t && t->state() == dbase::Table::State::Browse)
                qsoEdit_->reload();
        });
    }
    qsoEdit_->reload();
}

bool MainWindow::storeQsoEdit() { return !qsoEdit_ || qsoEdit_->storePending(); }

}  // namespace kq::ui
