/*
 * Connects the search toolbar, the MDI area and the log windows. A toolbar change starts a
 * single-shot pause timer whose timeout runs searchNow. searchNow gathers the session of every log
 * window in stacking order, runs one LogSearch over them and has each window redraw its table.
 * openLogs turns dm.logsToOpen into sub-windows, bringing an already open log forward instead of
 * opening it twice. Every path that moves the tables first calls storePendingEdit and stops when
 * it returns false.
 */
#include "ui/logwindow/LogWindowCoordinator.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QTimer>
#include <filesystem>

#include "logs/LogFiles.h"
#include "logs/LogSearch.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/OpenLogDialog.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

// The pause timer is single-shot and requestSearch ignores requests while it runs, so a search
// fires 500 ms after the first request of a burst. The toolbar gets the pick lists and the current
// order once, here.
LogWindowCoordinator::LogWindowCoordinator(core::DataModule& dm, core::UserInterface& ui,
                                           QMdiArea* area, SearchToolbar* toolbar, QObject* parent)
    : QObject(parent), dm_(dm), ui_(ui), area_(area), toolbar_(toolbar) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kSearchPauseMs);
    connect(pause_, &QTimer::timeout, this, &LogWindowCoordinator::searchNow);
    connect(toolbar_, &SearchToolbar::searchRequested, this, &LogWindowCoordinator::requestSearch);
    connect(toolbar_, &SearchToolbar::wipeRequested, this, &LogWindowCoordinator::wipe);
    connect(area_, &QMdiArea::subWindowActivated, this, &LogWindowCoordinator::subWindowActivated);
    toolbar_->setPickLists(dm_.settings.bandPickList, dm_.settings.modePickList);
    toolbar_->showOrder(static_cast<logs::DisplayOrder>(dm_.displayOrder));
}

void LogWindowCoordinator::setSortPanel(QLabel* panel) {
    sortPanel_ = panel;
    showSortCaption();
}

void LogWindowCoordinator::showSortCaption() {
    // sortPanel_ is a QPointer, so a panel deleted elsewhere reads as null and is skipped.
    if (sortPanel_)
        sortPanel_->setText(QString::fromLatin1(
            logs::sortCaption(static_cast<logs::DisplayOrder>(dm_.displayOrder))));
}

core::DateTime LogWindowCoordinator::now() const {
    // Wall-clock time to the minute with seconds dropped, used to fill the toolbar's date and time
    // fields on wipe and prefill.
    const QDateTime t = QDateTime::currentDateTime();
    return core::DateTime{t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                          t.time().minute()};
}

std::vector<LogWindow*> LogWindowCoordinator::logWindows() const {
    std::vector<LogWindow*> windows;
    // Stacking order lists the back-most window first and the active one last.
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (auto* child = qobject_cast<LogWindow*>(sub->widget())) windows.push_back(child);
    return windows;
}

LogWindow* LogWindowCoordinator::activeLogWindow() const {
    QMdiSubWindow* sub = area_->activeSubWindow();
    // Falls back to currentSubWindow when no sub-window counts as active, so a window still comes
    // back while the main window is inactive.
    if (!sub) sub = area_->currentSubWindow();
    return sub ? qobject_cast<LogWindow*>(sub->widget()) : nullptr;
}

bool LogWindowCoordinator::searchPending() const { return pause_->isActive(); }

void LogWindowCoordinator::setPendingEditStore(std::function<bool()> store) {
    // The store is kept for windows opened later (openLogs copies it into each new one) and is
    // copied into every window already open.
    storePendingEdit_ = std::move(store);
    for (LogWindow* w : logWindows()) w->storePendingEdit = storePendingEdit_;
}

void LogWindowCoordinator::openLogs() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list is copied and cleared before the loop, so every entry is used up even when it is
    // skipped.
    const std::vector<std::string> names = dm_.logsToOpen;
    dm_.logsToOpen.clear();
    std::vector<std::string> opened;
    for (const std::string& entry : names) {
        const std::string name = logs::LogFiles::logName(entry);
        bool shown = false;
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            auto* child = qobject_cast<LogWindow*>(sub->widget());
            if (child && child->session().name() == name) {
                area_->setActiveSubWindow(sub);
                shown = true;
                break;
            }
        }
        if (shown) continue;
        // The error_code overload of exists reports an unreadable folder as false instead of
        // throwing, so such names are skipped like missing tables.
        std::error_code error;
        if (!std::filesystem::exists(logs::LogFiles::tablePath(dm_.settings.logFolder, name),
                                     error))
            continue;
        // The LogWindow constructor reads the log name from dm.logToOpen as well.
        dm_.logToOpen = name;
        auto* child = new LogWindow(dm_, name);
        child->storePendingEdit = storePendingEdit_;
        if (child->font() != area_->window()->font()) {
            child->setFont(area_->window()->font());
            child->reloadAppearance();
        }
        QMdiSubWindow* sub = area_->addSubWindow(child);
        sub->setWindowTitle(child->caption());
        connect(child, &LogWindow::focusSearchRequested, toolbar_,
                &SearchToolbar::focusCurrentSearchField);
        // Three quarters of the area's width and half its height, at least 480 by 240; for an 800
        // by 400 area that gives 600 by 240.
        sub->resize(std::max(480, area_->width() * 3 / 4), std::max(240, area_->height() / 2));
        if (dm_.settings.maximizeLogWindows)
            sub->showMaximized();
        else
            sub->show();
        // Activation emits subWindowActivated, which schedules a broken window's close after the
        // notice below is shown.
        area_->setActiveSubWindow(sub);
        if (!child->session().notice().empty()) ui_.error(child->session().notice());
        // Broken windows still show their notice but are left out of logsOpened.
        if (!child->broken()) opened.push_back(name);
    }
    QApplication::restoreOverrideCursor();
    emit commandsChanged();
    if (!opened.empty()) emit logsOpened(opened);
}

bool LogWindowCoordinator::openLogDialog(int& viewStyle, QWidget* parent) {
    // Cleared first, so only the logs chosen in this dialog are opened; viewStyle is written back
    // even when the dialog is cancelled.
    dm_.logsToOpen.clear();
    OpenLogDialog dialog(dm_, viewStyle, parent);
    if (isSignalConnected(QMetaMethod::fromSignal(&LogWindowCoordinator::helpRequested)))
        connect(&dialog, &OpenLogDialog::helpRequested, this, &LogWindowCoordinator::helpRequested);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    viewStyle = dialog.viewStyle();
    if (confirmed) {
        openLogs();
        searchNow();
    }
    emit commandsChanged();
    toolbar_->focusCurrentSearchField();
    return confirmed;
}

void LogWindowCoordinator::subWindowActivated(QMdiSubWindow* window) {
    if (!window) return;
    auto* child = qobject_cast<LogWindow*>(window->widget());
    if (!child) return;
    if (child->broken()) {
        // A log that could not be opened goes away without a message.
        QTimer::singleShot(0, window, &QMdiSubWindow::close);
        return;
    }
    dm_.activationStep = 10;
}

void LogWindowCoordinator::requestSearch() {
    // A call-from field reading EMPTY empties the print queue instead of searching, and the field
    // is cleared.
    if (toolbar_->fields().callFrom == "EMPTY") {
        emit emptyQueueRequested();
        toolbar_->clearCallFrom();
        emit commandsChanged();
        return;
    }
    // Changes during the pause ride along with the waiting search.
    if (wiping_ || pause_->isActive()) return;
    pause_->start();
}

void LogWindowCoordinator::searchNow() {
    // Stopped first, so a direct call is not followed by a second search from the timer.
    pause_->stop();
    // The search fields keep their text: the search runs once the QSO is mended.
    if (!storePendingEdit()) return;
    const auto windows = logWindows();
    if (windows.empty()) {
        emit commandsChanged();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool useManagerDB = dm_.settings.useManagerDatabase;
    // Manager lookup is off during the search and is restored below, also after an exception has
    // been reported.
    dm_.settings.useManagerDatabase = false;
    emit searchStarting();
    std::vector<logs::LogSession*> sessions;
    // Sessions follow stacking order, so the active window's session is searched last.
    for (LogWindow* w : windows) sessions.push_back(&w->session());
    logs::SearchOptions options;
    options.qslSent = toolbar_->qslSentFilter();
    options.qslReceived = toolbar_->qslReceivedFilter();
    options.markedOnly = toolbar_->markedOnly();
    try {
        const logs::SearchOutcome outcome =
            logs::LogSearch::run(static_cast<logs::DisplayOrder>(dm_.displayOrder),
                                 toolbar_->fields(), options, sessions);
        dm_.searchMethod = outcome.request.method;
        dm_.beginKey = outcome.request.beginKey;
        dm_.endKey = outcome.request.endKey;
        dm_.exactMatch = outcome.exactMatch;
    } catch (const std::exception& e) {
        // On failure the dm_ search fields keep their earlier values, but every window still
        // redraws its table.
        ui_.error(e.what());
    }
    for (LogWindow* w : windows) w->showTableState();
    dm_.settings.useManagerDatabase = useManagerDB;
    emit searchFinished();
    QApplication::restoreOverrideCursor();
}

void LogWindowCoordinator::toggleOrder(bool backward) {
    const auto windows = logWindows();
    if (windows.empty() || !storePendingEdit()) return;
    const auto order = logs::nextOrder(static_cast<logs::DisplayOrder>(dm_.displayOrder), backward);
    dm_.displayOrder = static_cast<int>(order);
    showSortCaption();
    LogWindow* active = activeLogWindow();
    // The active QSO's keys are read before the order changes, so the toolbar can prefill the new
    // order's fields from the same QSO.
    const logs::CurrentKeys keys = active ? active->session().currentKeys() : logs::CurrentKeys{};
    for (LogWindow* w : windows) {
        const std::string problem = w->session().setDisplayOrder(order);
        // Each window's failure is reported on its own, and the remaining windows still change
        // order.
        if (!problem.empty()) ui_.error(problem);
    }
    toolbar_->show();
    toolbar_->showOrder(order);
    toolbar_->prefill(order, keys, now());
    emit commandsChanged();
    toolbar_->focusCurrentSearchField();
    searchNow();
}

void LogWindowCoordinator::wipe() {
    if (!storePendingEdit()) return;
    wiping_ = true;
    toolbar_->wipe(now());
    dm_.exactMatch = false;
    for (LogWindow* w : logWindows()) {
        // Every window drops its range and selection before the single search below.
        w->session().cancelRange();
        w->unselect();
    }
    wiping_ = false;
    toolbar_->focusOrderField(static_cast<logs::DisplayOrder>(dm_.displayOrder));
    searchNow();
}

void LogWindowCoordinator::closeActiveLog() {
    // With no active sub-window nothing closes, but commands are refreshed and the focus still
    // returns to the search field.
    if (QMdiSubWindow* sub = area_->activeSubWindow()) sub->close();
    emit commandsChanged();
    toolbar_->focusCurrentSearchField();
}

}  // namespace kq::ui
