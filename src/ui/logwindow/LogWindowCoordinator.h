#pragma once
// Ties the search toolbar to the log windows of an MDI area: opens the logs
// of the logs-to-open list, runs a search 500 ms after the last change in
// every log window (back-most first, the active one last), steps the display
// order (F5, Shift+F5), wipes the search fields (F11), and closes a broken
// log window when it becomes active. The main window owns one and wires its
// commands to these slots; see the report of the log windows for the list.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/DataModule.h"
#include "core/UserInterface.h"
#include "logs/SearchRequest.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace kq::ui {

class SearchToolbar;
class LogWindow;

class LogWindowCoordinator : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSearchPauseMs = 500;

    LogWindowCoordinator(core::DataModule& dm, core::UserInterface& ui, QMdiArea* area,
                         SearchToolbar* toolbar, QObject* parent = nullptr);

    // Status bar panel 1 (" Sort: Call" ...); optional.
    void setSortPanel(QLabel* panel);
    // Log windows from the back-most to the active one.
    std::vector<LogWindow*> logWindows() const;
    LogWindow* activeLogWindow() const;
    bool searchPending() const;
    // Stores the QSO being edited in the QSO edit window before a search,
    // an order change or a wipe moves the tables, and before a log window's
    // grid moves its table; false (the user was told why) stops them.
    void setPendingEditStore(std::function<bool()> store);

  signals:
    // The call-from field reads "EMPTY": empty the print queue.
    void emptyQueueRequested();
    // After anything that changes the enabled commands.
    void commandsChanged();
    // openLogs made windows for these logs (not those only brought forward).
    void logsOpened(const std::vector<std::string>& names);
    // Around every search: the main window clears its manager field before
    // and shows the active log window's manager after (manager lookup is
    // off in between).
    void searchStarting();
    void searchFinished();
    // The "Open Log" dialog's "&Help"; without a listener it is disabled.
    void helpRequested(const QString& topic);

  public slots:
    // Opens every name of dm.logsToOpen (existing windows come to the front,
    // names without a table are skipped), then empties the list.
    void openLogs();
    // "&Open Log...": the catalogue, the chosen logs, then a search.
    bool openLogDialog(int& viewStyle, QWidget* parent);
    // A change of a search field: searches after the pause.
    void requestSearch();
    // The search itself, without the pause.
    void searchNow();
    void toggleOrder(bool backward);
    void wipe();
    void closeActiveLog();

  private:
    void subWindowActivated(QMdiSubWindow* window);
    void showSortCaption();
    core::DateTime now() const;
    bool storePendingEdit() const { return !storePendingEdit_ || storePendingEdit_(); }

    core::DataModule& dm_;
    core::UserInterface& ui_;
    QMdiArea* area_;
    SearchToolbar* toolbar_;
    QPointer<QLabel> sortPanel_;
    QTimer* pause_;
    bool wiping_ = false;
    std::function<bool()> storePendingEdit_;
};

}  // namespace kq::ui
