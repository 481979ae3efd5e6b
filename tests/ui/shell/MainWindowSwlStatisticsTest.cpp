// The main window's SWL mode, log statistics, log grid setup, configuration
// and the log grid's double click, driven through the real window.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include "dbase/Table.h"
#include "logs/LogSession.h"
#include "support/MainWindowProgram.h"
#include "ui/logwindow/LogWindow.h"

using kq::core::Answer;
using kq::test::MainWindowProgram;
using kq::test::Qso;
using kq::ui::MainCommand;

namespace {

// Opens the log "one", with its two QSOs, at construction, so every test starts with exactly one
// log window; window() throws through at() if no log window exists.
struct Program : MainWindowProgram {
    static Options options() {
        Options o;
        o.logs = {{"one", "DL1ONE", {Qso{"Q1AB"}, Qso{"W1AW"}}}};
        return o;
    }
    Program() : MainWindowProgram(options()) { open({"one"}); }
    kq::ui::LogWindow& window() { return *form->logWindows().at(0); }
    // Reads MARK from whatever record the session table is on, which is why the tests move to the
    // first row before reading it.
    bool marked() { return window().session().table()->fieldBool("MARK"); }
    // Moves to the first record, then emits the grid's doubleClicked signal for cell (0,0)
    // directly, so the handler runs without a real mouse event.
    void doubleClickFirstRow() {
        window().moveFirst();
        QTableView* grid = window().LogGrid;
        emit grid->doubleClicked(grid->model()->index(0, 0));
    }
};

// Two double clicks outside SWL mode set the first QSO's mark and then clear it; in SWL mode, the
// double click followed by MarkQso must leave it unmarked.
TEST(MainWindowSwlStatisticsTest, DoubleClickTogglesTheMarkOutsideSwlMode) {
    Program p;
    p.doubleClickFirstRow();
    p.window().moveFirst();
    EXPECT_TRUE(p.marked());
    p.doubleClickFirstRow();
    p.window().moveFirst();
    EXPECT_FALSE(p.marked());

    p.ui.defaultAnswer = Answer::Yes;  // "Did you open a SWL QSL Label Design?"
    p.command(MainCommand::AnswerSwlReports)->trigger();
    ASSERT_TRUE(p.dm->swlMode);
    p.doubleClickFirstRow();
    p.command(MainCommand::MarkQso)->trigger();
    p.window().moveFirst();
    EXPECT_FALSE(p.marked());
}

TEST(MainWindowSwlStatisticsTest, SwlCommandEntersAndLeavesTheMode) {
    Program p;
    QAction* swl = p.command(MainCommand::AnswerSwlReports);
    ASSERT_TRUE(swl->isEnabled());
    auto* window = p.form->findChild<QDockWidget*>("SWLLogWindow");
    ASSERT_NE(window, nullptr);

    // The scripted answer is still the default here, not Yes; that default declines the question,
    // so the action stays unchecked and the dock stays hidden.
    swl->trigger();  // answered No: the mode stays off
    EXPECT_FALSE(swl->isChecked());
    EXPECT_FALSE(p.dm->swlMode);
    EXPECT_FALSE(window->isVisible());

    p.ui.defaultAnswer = Answer::Yes;
    swl->trigger();
    EXPECT_TRUE(swl->isChecked());
    EXPECT_TRUE(p.dm->swlMode);
    EXPECT_TRUE(window->isVisible());
    // Entering the mode creates kq7swl.dbf in the program's home folder.
    EXPECT_TRUE(std::filesystem::exists(p.home / "kq7swl.dbf"));

    // A third trigger, with the mode on, turns it off again and hides the dock.
    swl->trigger();
    EXPECT_FALSE(swl->isChecked());
    EXPECT_FALSE(p.dm->swlMode);
    EXPECT_FALSE(window->isVisible());
}

// The menu command and the log window's StatisticsAction must both open a dialog titled with the
// log name, "Log Statistics [one]".
TEST(MainWindowSwlStatisticsTest, DialogsOpenFromTheMenuAndTheLogWindow) {
    Program p;
    const std::pair<QAction*, QString> dialogs[] = {
        {p.command(MainCommand::LogStatistics), "Log Statistics [one]"},
        {p.window().StatisticsAction, "Log Statistics [one]"},
        {p.command(MainCommand::LogGridSetup), "Log Grid Setup"},
        {p.command(MainCommand::Configuration), "Configuration"},
    };
    for (const auto& [command, title] : dialogs) {
        ASSERT_TRUE(command->isEnabled());
        QString caption;
        // trigger() blocks while the modal dialog runs, so this zero-delay timer fires inside the
        // dialog's own event loop. It records the title and closes the dialog so trigger()
        // returns; if no modal widget is found, caption stays empty and the check fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                caption = dialog->windowTitle();
                dialog->close();
            }
        });
        command->trigger();
        EXPECT_EQ(caption, title);
    }
}

}  // namespace
