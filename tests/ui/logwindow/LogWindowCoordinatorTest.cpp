// The search toolbar and log windows wired as the main window wires them,
// in a plain QMdiArea: opening several logs, searching all of them, order
// changes, filters, wiping, broken logs and the dock edge kept on closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <fstream>

#include "core/ScriptedUserInterface.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/SearchToolbar.h"

using namespace kq;
using kq::test::LogFolder;
using kq::test::Qso;
using kq::ui::LogWindow;
using kq::ui::LogWindowCoordinator;
using kq::ui::SearchToolbar;

namespace {

// Keys as the user types them, one press and release per character.
void typeInto(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Qt key codes for letters are the uppercase code points, so the key is taken from the
        // uppercase character while the event text keeps the character as typed.
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Lets events run until the condition holds (or a generous limit passes).
template <typename Condition>
bool eventually(Condition condition) {
    QElapsedTimer timer;
    // Polls in slices of at most 50 ms for up to 10 s. It returns the final check rather than
    // failing on timeout, so the caller's EXPECT reports the failure.
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

// Builds a main window with an MDI area, a search toolbar and a sort label, and puts a coordinator
// over them. It uses two test logs: "one" with three QSOs that differ in band, mode and QSL sent
// status, and "two" with three calls only.
struct Harness {
    // Declared first so the Qt application exists before any later member, several of them
    // widgets, is constructed; members are built in declaration order.
    struct QtFirst {
        QtFirst() { kq::test::qtApp(); }
    } qtFirst;
    LogFolder logs;
    core::ScriptedUserInterface ui;
    core::DataModule dm{logs.path(), ui};
    QMainWindow frame;
    // Once passed to setCentralWidget and addToolBar, the area and toolbar are owned by the frame,
    // which deletes them.
    QMdiArea* area = new QMdiArea;
    SearchToolbar* toolbar = new SearchToolbar;
    QLabel* sortPanel = new QLabel;
    // Declared after frame, so it is destroyed before the frame and the widgets it coordinates.
    std::unique_ptr<LogWindowCoordinator> coordinator;

    Harness() {
        logs.createLog("one", "DL1ONE",
                       {{"Q1AB", "20040101", "1200", "20m", "CW", "Y"},
                        {"Q1ABC", "20050101", "0800", "40m", "SSB", "N"},
                        {"Q2AB", "20060101", "0000", "20m", "SSB", "!"}});
        logs.createLog("two", "DL2TWO", {{"Q1AA"}, {"Q3ZZ"}, {"W1AW"}});
        dm.settings.logFolder = logs.folder();
        dm.settings.userFolder = logs.folder();
        // The empty first entry in each pick list lets a search leave band and mode open.
        dm.settings.bandPickList = {"", "40m", "20m"};
        dm.settings.modePickList = {"", "SSB", "CW"};
        frame.setCentralWidget(area);
        frame.addToolBar(toolbar);
        coordinator = std::make_unique<LogWindowCoordinator>(dm, ui, area, toolbar);
        coordinator->setSortPanel(sortPanel);
        frame.resize(900, 600);
        frame.show();
    }

    // Compares the session name exactly and returns nullptr when no window has it. rows()
    // dereferences the result unchecked, so it must only be given an open log.
    LogWindow* window(const char* name) {
        for (LogWindow* w : coordinator->logWindows())
            if (w->session().name() == name) return w;
        return nullptr;
    }
    int rows(const char* name) {
        LogWindow* w = window(name);
        while (w->LogGrid->model()->canFetchMore({})) w->LogGrid->model()->fetchMore({});
        return w->LogGrid->model()->rowCount();
    }
    void open(std::vector<std::string> names) {
        dm.logsToOpen = std::move(names);
        // openLogs empties logsToOpen, as the first test checks.
        coordinator->openLogs();
    }
};

TEST(LogWindowCoordinatorTest, EveryOpenLogFollowsTheSearchToolbar) {
    Harness h;
    // Four names give two windows: "missing" has no file, and "ONE" adds no second window.
    h.open({"one", "two", "missing", "ONE"});
    ASSERT_EQ(h.coordinator->logWindows().size(), 2u);
    EXPECT_TRUE(h.dm.logsToOpen.empty());
    EXPECT_EQ(h.window("one")->caption(), "one");
    EXPECT_EQ(h.window("two")->CallPanel->text(), " DL2TWO");
    EXPECT_EQ(h.sortPanel->text(), " Sort: Call");

    // Typing waits for the pause; then every window is restricted to the call.
    h.toolbar->CallFromEdit->setFocus();
    // The lowercase input is shown uppercase, and the search waits for a pause in typing, so it is
    // still pending right after the keys.
    typeInto(h.toolbar->CallFromEdit, "q1ab");
    EXPECT_EQ(h.toolbar->CallFromEdit->text(), "Q1AB");
    EXPECT_TRUE(h.coordinator->searchPending());
    EXPECT_TRUE(eventually([&] { return !h.coordinator->searchPending(); }));
    EXPECT_TRUE(h.dm.exactMatch);
    EXPECT_EQ(h.dm.searchMethod, 3);
    // The exact search for Q1AB keeps only Q1AB in "one", since Q1ABC differs, and nothing in
    // "two".
    EXPECT_EQ(h.rows("one"), 1);
    EXPECT_EQ(h.rows("two"), 0);

    // A prefix positions without restricting.
    h.toolbar->CallFromEdit->setText("Q1");
    h.coordinator->searchNow();
    EXPECT_FALSE(h.dm.exactMatch);
    EXPECT_EQ(h.rows("two"), 3);
    EXPECT_EQ(h.window("two")->LogGrid->currentIndex().row(), 0);
    EXPECT_EQ(h.window("one")->session().currentKeys().call, "Q1AB");

    // "QSL &sent" keeps every QSO whose QSLS is not "N".
    h.toolbar->CallFromEdit->clear();
    h.toolbar->QslFilterActions[1]->trigger();
    h.coordinator->searchNow();
    // Log "one" has QSLS values Y, N and !, so 2 rows pass.
    EXPECT_EQ(h.rows("one"), 2);
    EXPECT_TRUE(h.toolbar->QslSentButton->isChecked());
    EXPECT_FALSE(h.toolbar->QslFilterActions[0]->isChecked());
    // No filter of the received group leaves the sent filter alone.
    h.toolbar->QslFilterActions[7]->trigger();
    EXPECT_EQ(h.toolbar->qslSentFilter(), 'Y');

    // Wiping removes filters and fields and searches at once.
    h.toolbar->WipeAction->trigger();
    EXPECT_EQ(h.toolbar->qslSentFilter(), ' ');
    EXPECT_TRUE(h.toolbar->QslFilterActions[0]->isChecked());
    EXPECT_EQ(h.rows("one"), 3);
}

TEST(LogWindowCoordinatorTest, CallInputRules) {
    Harness h;
    h.toolbar->CallFromEdit->setFocus();
    // The from-field keeps "?" and a single inner space but drops the leading space, "*" and "-".
    // The to-field also drops "?" and spaces, so "k?1 x*" becomes "K1X".
    typeInto(h.toolbar->CallFromEdit, " q?*1  -a");
    EXPECT_EQ(h.toolbar->CallFromEdit->text(), "Q?1 A");
    typeInto(h.toolbar->CallToEdit, "k?1 x*");
    EXPECT_EQ(h.toolbar->CallToEdit->text(), "K1X");
}

TEST(LogWindowCoordinatorTest, OrderChangesPrefillAndShowTheirFields) {
    Harness h;
    h.open({"one", "two"});
    h.toolbar->CallFromEdit->setText("Q2AB");
    h.coordinator->searchNow();
    // Q2AB was found in "one" by the call search, so switching to date order prefills the date
    // field with that QSO's date, 2006-01-01. In "two" the table's active tag becomes DATETIME.
    h.area->setActiveSubWindow(h.area->subWindowList().front());  // "one"
    h.coordinator->toggleOrder(false);
    QApplication::processEvents();
    EXPECT_EQ(h.dm.displayOrder, 1);
    EXPECT_EQ(h.sortPanel->text(), " Sort: Date");
    EXPECT_TRUE(h.toolbar->DateFromEdit->isVisible());
    EXPECT_FALSE(h.toolbar->CallFromEdit->isVisible());
    EXPECT_EQ(h.toolbar->DateFromEdit->date(), QDate(2006, 1, 1));
    EXPECT_EQ(h.window("two")->session().table()->activeTag(), "DATETIME");

    // A second forward toggle goes from date to manager order.
    h.coordinator->toggleOrder(false);
    QApplication::processEvents();
    EXPECT_EQ(h.sortPanel->text(), " Sort: Manager");
    EXPECT_TRUE(h.toolbar->ManagerSearchEdit->isVisible());
    EXPECT_EQ(h.rows("one"), 3);  // an empty manager field shows every QSO
    // Toggling with true from manager order goes back to displayOrder 1, the date order.
    h.coordinator->toggleOrder(true);
    EXPECT_EQ(h.dm.displayOrder, 1);
}

TEST(LogWindowCoordinatorTest, ClosingKeepsTheDockEdgeAndBrokenLogsClose) {
    Harness h;
    // The stored dock edge is applied when a window opens, and moving the toolbar writes the new
    // edge straight back to the settings.
    h.dm.settings.statusToolbarDock = kq::core::DockPosition::Bottom;
    h.open({"one"});
    LogWindow* one = h.window("one");
    EXPECT_EQ(one->toolBarArea(one->StatusToolbar), Qt::BottomToolBarArea);
    one->addToolBar(Qt::RightToolBarArea, one->StatusToolbar);
    QApplication::processEvents();
    EXPECT_EQ(h.dm.settings.statusToolbarDock, kq::core::DockPosition::Right);
    EXPECT_EQ(one->CallPanel->width(), 80);
    h.area->subWindowList().front()->showMaximized();
    // Closing a maximized window stores maximizeLogWindows, and the next open restores both that
    // state and the right edge. The window count drops only after events run, hence the polling.
    h.coordinator->closeActiveLog();
    EXPECT_TRUE(eventually([&] { return h.coordinator->logWindows().empty(); }));
    EXPECT_TRUE(h.dm.settings.maximizeLogWindows);
    EXPECT_EQ(h.dm.settings.statusToolbarDock, kq::core::DockPosition::Right);
    h.open({"one"});
    one = h.window("one");
    EXPECT_EQ(one->toolBarArea(one->StatusToolbar), Qt::RightToolBarArea);
    EXPECT_TRUE(h.area->subWindowList().front()->isMaximized());

    // Overwrites the log file of "two" with junk, so opening it leaves only "one" open once events
    // have run.
    std::ofstream(h.logs / "two.kq7", std::ios::binary | std::ios::trunc) << "damaged";
    h.open({"two"});
    EXPECT_TRUE(eventually([&] { return h.coordinator->logWindows().size() == 1u; }));
    EXPECT_EQ(h.coordinator->logWindows().front()->session().name(), "one");
}

TEST(LogWindowCoordinatorTest, DeletingALogClosesItsWindow) {
    Harness h;
    h.open({"one", "two"});
    // deleteLog reports through the given user interface and removes the table file, and the
    // coordinator drops the window.
    h.window("two")->deleteLog(h.ui);
    EXPECT_TRUE(eventually([&] { return h.coordinator->logWindows().size() == 1u; }));
    EXPECT_EQ(h.ui.texts().back(), "Log deleted!");
    EXPECT_FALSE(std::filesystem::exists(h.logs / "two.dbf"));
}

}  // namespace
