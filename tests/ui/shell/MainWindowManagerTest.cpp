// The manager toolbar and commands of the main window over a real log and
// manager database.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <utility>

#include "core/ScriptedUserInterface.h"
#include "core/DataModule.h"
#include "support/TempFolder.h"
#include "support/LogFolder.h"
#include "managers/ManagerDatabase.h"
#include "printqueue/PrintQueue.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/managers/ManagerField.h"
#include "support/MainWindowProgram.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/shell/MainWindow.h"
#include "ui/managers/ManagerDialog.h"
#include "ui/logwindow/LogWindow.h"

namespace {

using kq::test::Qso;
using kq::ui::MainCommand;

// Builds one QSO for the seeded log. The manager defaults to empty, so such a QSO has no QMGR of
// its own and the field falls back to the manager database.
Qso qso(const char* call, const char* date, const char* manager = "") {
    Qso q;
    q.call = call;
    q.date = date;
    q.qmgr = manager;
    return q;
}

// The program with the log "one" open and the manager database holding
// three managers of VP8ABC (undated, from 2003, from 1 June 2005).
struct Program : kq::test::MainWindowProgram {
    // Fixes the date at 2024-03-15 and seeds log "one" with six QSOs. Three are VP8ABC on dates
    // before, inside and after the managers' start dates. K1OWN carries its own manager W1OWN, and
    // K1NEW and Q1X have none.
    static Options options(bool managerFolderBroken) {
        Options o;
        o.today = kq::core::DateTime{2024, 3, 15};
        o.logs = {{"one",
                   "DL1ONE",
                   {qso("VP8ABC", "20040315"), qso("VP8ABC", "20050601"), qso("VP8ABC", "20021231"),
                    qso("K1OWN", "20040101", "W1OWN"), qso("K1NEW", "20040101"),
                    qso("Q1X", "20040101")}}};
        o.managers = true;
        // On the broken path a plain file named notafolder becomes the manager folder, and the
        // lambda returns before seeding. The last test expects this setup to raise the creation
        // error and switch the manager functions off.
        o.prepare = [managerFolderBroken](MainWindowProgram& p) {
            if (managerFolderBroken) {
                std::ofstream(p.home / "notafolder") << "x";
                p.dm->settings.managerFolder = (p.home / "notafolder").string();
                return;
            }
            // Seeds through a separate ManagerDatabase built on the same settings and user
            // interface. Each append, setField and post adds one record, so every test starts with
            // managerRecordCount() equal to 3.
            kq::managers::ManagerDatabase seed(p.dm->settings, p.ui);
            seed.openManagerDatabase();
            for (auto [manager, from] : {std::pair{"M1", ""}, {"M2", "2003"}, {"M3", "20050601"}}) {
                seed.table()->append();
                seed.table()->setField("CALL", "VP8ABC");
                seed.table()->setField("MGR", manager);
                seed.table()->setField("DATEFROM", from);
                seed.table()->post();
            }
        };
        return o;
    }
    explicit Program(bool managerFolderBroken = false)
        : MainWindowProgram(options(managerFolderBroken)) {
        // Opening the log in the constructor gives every test exactly one log window, which
        // window() reads as entry 0.
        open({"one"});
    }

    kq::ui::LogWindow& window() { return *form->logWindows().at(0); }
    kq::dbase::Table& table() { return *window().session().table(); }
    QLineEdit* edit() { return form->managerField()->ManagerEdit; }
    // Puts the grid on the QSO of this call and date.
    void moveTo(const std::string& call, const std::string& date) {
        // Walks from the first row at most ten steps, enough for the six QSOs. If no row matches,
        // ADD_FAILURE records a non-fatal failure and the grid is left on the last row visited.
        window().moveFirst();
        for (int i = 0; i < 10; ++i) {
            if (table().fieldText("CALL") == call && table().fieldText("DATE") == date) return;
            window().moveBy(1);
        }
        ADD_FAILURE() << "no QSO " << call << " " << date;
    }
    // Scans the whole table for the call and date and returns "?" when nothing matches. With
    // duplicates the last match wins. Restoring the bookmark keeps the window on its QSO, so
    // checks of the current row still hold afterwards.
    std::string managerOf(const std::string& call, const std::string& date) {
        auto& t = table();
        const auto keep = t.bookmark();
        std::string value = "?";
        for (t.first(); !t.eof(); t.next())
            if (t.fieldText("CALL") == call && t.fieldText("DATE") == date)
                value = t.fieldText("QMGR");
        t.gotoBookmark(keep);
        return value;
    }
    // In the cases below, red marks a manager suggested from the database; a QSO's own QMGR and an
    // empty field are not red.
    bool red() { return edit()->palette().color(QPalette::Text) == QColor(Qt::red); }
    void leaveField() {
        // The FocusOut is sent straight to the edit. This event is what makes the field learn in
        // LeavingTheFieldLearns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(), &out);
    }
    // Replaces the field's text as the user does: select all, Backspace, type.
    void typeIntoField(const QString& text) {
        // Every key goes through sendEvent, so the edit's own input handling applies. That is how
        // "w1mgr" arrives as "W1MGR" further down.
        edit()->selectAll();
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit(), &backspace);
        for (QChar c : text) {
            // Key code 0 with a text makes each event a plain character insert.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit(), &press);
        }
    }
};

TEST(MainWindowManagerTest, MovingToAQsoShowsItsManager) {
    Program p;
    EXPECT_TRUE(p.form->ManagerToolbar->isVisible());
    EXPECT_TRUE(p.edit()->isEnabled());
    EXPECT_EQ(p.edit()->maxLength(), 16);
    EXPECT_EQ(p.edit()->toolTip(), "QSL Manager Call");
    struct Case {
        const char* call;
        const char* date;
        const char* shown;
        bool red;
        std::vector<std::string> candidates;
    };
    // The shown manager is the entry with the latest start on or before the QSO date. For 20040315
    // that is M2 (2003), ahead of the undated M1 and the later M3. The candidates list the ones in
    // force first, then "-", then the ones starting later. On 20050601 all three are in force, so
    // no "-" appears.
    const Case cases[] = {
        {"VP8ABC", "20040315", "M2", true, {"M2   (2003)", "M1", "-", "M3   (20050601)"}},
        {"VP8ABC", "20050601", "M3", true, {"M3   (20050601)", "M2   (2003)", "M1"}},
        {"VP8ABC", "20021231", "M1", true, {"M1", "-", "M2   (2003)", "M3   (20050601)"}},
        {"K1OWN", "20040101", "W1OWN", false, {}},
        {"K1NEW", "20040101", "", false, {}},
    };
    for (const Case& c : cases) {
        p.moveTo(c.call, c.date);
        EXPECT_EQ(p.edit()->text(), c.shown) << c.call << " " << c.date;
        EXPECT_EQ(p.red(), c.red) << c.call << " " << c.date;
        EXPECT_EQ(p.form->managerField()->candidates(), c.candidates) << c.call << " " << c.date;
    }
    // The drop-down: the two commands, a separator, then the candidates
    // with "-" as a separator.
    p.moveTo("VP8ABC", "20040315");
    // Separators are recorded as "|" so the menu can be compared as one list. The candidate "-"
    // becomes a real separator.
    p.form->managerField()->fillMenu();
    QStringList items;
    for (QAction* a : p.form->managerField()->ManagerMenu->actions())
        items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(items, (QStringList{"&Manager Window...", "&No Manager", "|", "M2   (2003)", "M1",
                                  "|", "M3   (20050601)"}));
    p.moveTo("K1NEW", "20040101");
    p.form->managerField()->fillMenu();
    // K1NEW has no candidates, so only the two commands remain and no separator follows them.
    EXPECT_EQ(p.form->managerField()->ManagerMenu->actions().size(), 2);

    // At most 20 candidates are offered.
    for (int i = 0; i < 25; ++i) {
        // Adds 25 undated managers for K1NEW.
        p.managers->table()->append();
        p.managers->table()->setField("CALL", "K1NEW");
        p.managers->table()->setField("MGR", "K" + std::to_string(i) + "MGR");
        p.managers->table()->post();
    }
    // Moving away to K1OWN and back makes the field read K1NEW again, so the new entries appear
    // among its candidates.
    p.moveTo("K1OWN", "20040101");
    p.moveTo("K1NEW", "20040101");
    EXPECT_EQ(p.form->managerField()->candidates().size(), 25u);
    p.form->managerField()->fillMenu();
    // All 25 stay in candidates(), but the menu holds 2 commands, 1 separator and the first 20 of
    // them, 23 actions in total.
    EXPECT_EQ(p.form->managerField()->ManagerMenu->actions().size(), 2 + 1 + 20);
}

TEST(MainWindowManagerTest, ASearchShowsTheFoundQsosManager) {
    Program p;
    p.moveTo("K1OWN", "20040101");
    p.form->SearchToolbar->CallFromEdit->setText("VP8ABC");
    // Running the search moves the grid to a VP8ABC QSO. The field follows: a red suggestion with
    // four candidates, which is three managers plus the "-" as in the 20040315 and 20021231 cases.
    p.form->coordinator()->searchNow();
    ASSERT_EQ(p.table().fieldText("CALL"), "VP8ABC");
    EXPECT_FALSE(p.edit()->text().isEmpty());
    EXPECT_TRUE(p.red());
    EXPECT_EQ(p.form->managerField()->candidates().size(), 4u);
}

TEST(MainWindowManagerTest, CtrlFWritesTheFieldOrADashAndMovesOn) {
    Program p;
    EXPECT_EQ(p.command(MainCommand::FillManager)->shortcut(), QKeySequence("Ctrl+F"));
    p.moveTo("K1NEW", "20040101");
    p.edit()->clear();
    // With the field empty, Ctrl+F writes "-" into QMGR and advances the grid one QSO.
    p.command(MainCommand::FillManager)->trigger();
    EXPECT_EQ(p.managerOf("K1NEW", "20040101"), "-");
    EXPECT_NE(p.table().fieldText("CALL"), "K1NEW");  // on the next QSO

    // With a selection every selected QSO gets the text, then none is selected.
    p.moveTo("VP8ABC", "20040315");
    // Extending the selection by one row gives two selected QSOs. All of them receive the field
    // text, so exactly two VP8ABC QSOs end up with DL9ABC.
    p.window().selectRow(true);
    ASSERT_EQ(p.window().selectionCount(), 2);
    p.edit()->setText("DL9ABC");
    p.command(MainCommand::FillManager)->trigger();
    EXPECT_EQ(p.managerOf("VP8ABC", "20040315"), "DL9ABC");
    EXPECT_EQ(p.window().selectionCount(), 0);
    int written = 0;
    for (const char* date : {"20040315", "20050601", "20021231"})
        written += p.managerOf("VP8ABC", date) == "DL9ABC";
    EXPECT_EQ(written, 2);
    // The database learns nothing from Ctrl+F.
    EXPECT_EQ(p.managers->managerRecordCount(), 3u);
}

TEST(MainWindowManagerTest, LeavingTheFieldLearns) {
    Program p;
    // A new manager for a call without entries becomes an entry.
    p.moveTo("K1NEW", "20040101");
    // Typing into the field marks it as edited, which the passes further down leave out.
    p.typeIntoField("w1mgr");
    EXPECT_EQ(p.edit()->text(), "W1MGR");
    p.leaveField();
    // The new pair becomes a fourth entry. A lookup for a 2020 date still finds it, and the QSO's
    // QMGR gets the same text.
    EXPECT_EQ(p.managers->managerRecordCount(), 4u);
    EXPECT_EQ(p.managers->lookupManager("K1NEW", "20200101", "").manager, "W1MGR");
    EXPECT_EQ(p.managerOf("K1NEW", "20040101"), "W1MGR");

    // Clearing a suggestion from the database deletes that entry and QMGR.
    p.moveTo("VP8ABC", "20021231");
    ASSERT_EQ(p.edit()->text(), "M1");
    // Emptying a field that showed the database's M1 deletes that entry, so the count returns to
    // 3. It also clears QMGR, and the lookup for that date then yields an empty manager.
    p.typeIntoField("");
    p.leaveField();
    EXPECT_EQ(p.managers->managerRecordCount(), 3u);
    EXPECT_EQ(p.managers->lookupManager("VP8ABC", "20021231", "").manager, "");
    EXPECT_EQ(p.managerOf("VP8ABC", "20021231"), "");

    // Passing through the field without typing changes nothing, even where
    // the QSO's own manager differs from the suggestion.
    p.moveTo("K1OWN", "20040101");
    // Without typing, leaving neither learns nor writes. The VP8ABC QSO keeps an empty QMGR
    // although the field shows M2.
    p.leaveField();
    p.moveTo("VP8ABC", "20040315");
    p.leaveField();
    EXPECT_EQ(p.managers->managerRecordCount(), 3u);
    EXPECT_EQ(p.managerOf("VP8ABC", "20040315"), "");
}

TEST(MainWindowManagerTest, DropDownAndDragWriteWithoutLearning) {
    Program p;
    p.moveTo("VP8ABC", "20040315");
    // Choosing a candidate drops the "   (date)" suffix, so only "M3" is written.
    p.form->managerField()->choose("M3   (20050601)");
    EXPECT_EQ(p.managerOf("VP8ABC", "20040315"), "M3");
    p.moveTo("K1NEW", "20040101");
    p.form->managerField()->NoManagerItem->trigger();
    EXPECT_EQ(p.managerOf("K1NEW", "20040101"), "-");
    EXPECT_EQ(p.edit()->text(), "-");

    // The field dragged onto the log grid; other drops are refused.
    p.moveTo("Q1X", "20040101");
    QMimeData other;
    other.setText("G0ABC");
    // Plain text is refused. Only data under the log window's own manager MIME type is accepted
    // and written into QMGR.
    EXPECT_FALSE(p.window().dropManager(&other));
    QMimeData mime;
    mime.setData(kq::ui::LogWindow::kManagerMimeType, "G0ABC");
    EXPECT_TRUE(p.window().dropManager(&mime));
    EXPECT_EQ(p.managerOf("Q1X", "20040101"), "G0ABC");
    // Dropdown, No Manager and drag all write the QSO, yet the database keeps its three entries.
    EXPECT_EQ(p.managers->managerRecordCount(), 3u);
}

TEST(MainWindowManagerTest, FillEntireLogLooksEveryQsoWithoutManagerUp) {
    Program p;
    p.moveTo("K1NEW", "20040101");
    // Fills only QSOs whose QMGR is empty, each by a date-aware lookup. K1OWN keeps W1OWN and
    // K1NEW stays empty for lack of entries. ui.shown staying empty means no message was shown.
    p.command(MainCommand::FillLogWithManagers)->trigger();
    EXPECT_EQ(p.managerOf("VP8ABC", "20040315"), "M2");
    EXPECT_EQ(p.managerOf("VP8ABC", "20050601"), "M3");
    EXPECT_EQ(p.managerOf("VP8ABC", "20021231"), "M1");
    EXPECT_EQ(p.managerOf("K1OWN", "20040101"), "W1OWN");
    EXPECT_EQ(p.managerOf("K1NEW", "20040101"), "");
    EXPECT_TRUE(p.ui.shown.empty());
    // The window stays on its QSO.
    EXPECT_EQ(p.table().fieldText("CALL"), "K1NEW");
}

TEST(MainWindowManagerTest, ClosingTheLogOrProgramStopsTheFillFirst) {
    {
        Program p;
        QPointer<QWidget> sub = p.window().parentWidget();
        // The hook runs each time the fill hands control to events, so the log is closed in the
        // middle of the fill. The fill reports it was aborted rather than running on.
        p.ui.onEvents = [&] { sub->close(); };
        p.command(MainCommand::FillLogWithManagers)->trigger();
        EXPECT_EQ(p.ui.texts(), std::vector<std::string>{"QSL Manager Update aborted"});
        // The log closes once the fill has stopped.
        for (int i = 0; i < 5 && sub && sub->isVisible(); ++i) QApplication::processEvents();
        EXPECT_TRUE(p.form->logWindows().empty());
    }
    {
        Program p;
        bool closed = false;
        QObject::connect(p.form.get(), &kq::ui::MainWindow::closed, [&] { closed = true; });
        // Closing the main window mid-fill is likewise deferred. The closed signal has not fired
        // when trigger returns and fires only after events are processed.
        p.ui.onEvents = [&] { p.form->close(); };
        p.command(MainCommand::FillLogWithManagers)->trigger();
        EXPECT_EQ(p.ui.texts(), std::vector<std::string>{"QSL Manager Update aborted"});
        EXPECT_FALSE(closed);
        for (int i = 0; i < 5 && !closed; ++i) QApplication::processEvents();
        EXPECT_TRUE(closed);
    }
}

TEST(MainWindowManagerTest, MaintenanceOpensOnTheCurrentCall) {
    Program p;
    QAction* maintenance = p.command(MainCommand::ManagerMaintenance);
    EXPECT_EQ(maintenance->shortcut(), QKeySequence("Ctrl+M"));
    EXPECT_TRUE(maintenance->isEnabled());
    p.moveTo("VP8ABC", "20040315");
    QString call;
    int rows = -1;
    // The dialog is modal, so trigger() blocks. The zero-delay timer fires inside the dialog's
    // event loop to read it and reject it. findChild covers the case where no modal widget is
    // reported.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<kq::ui::ManagerDialog*>(QApplication::activeModalWidget());
        if (!d) d = p.form->findChild<kq::ui::ManagerDialog*>();
        ASSERT_NE(d, nullptr);
        call = d->FindCallEdit->text();
        rows = d->ManagerGrid->model()->rowCount();
        d->reject();
    });
    maintenance->trigger();
    EXPECT_EQ(call, "VP8ABC");
    // The dialog opens filtered on the current call, so its grid shows the three VP8ABC entries.
    // After it is rejected the field still shows M2.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(p.edit()->text(), "M2");
}

TEST(MainWindowManagerTest, DatabaseThatCannotBeCreatedSwitchesTheManagerFunctionsOff) {
    Program p(true);
    // Failing to create the database reports one error and clears useManagerDatabase. It also
    // disables Manager Maintenance and hides the manager toolbar.
    EXPECT_EQ(p.ui.texts(),
              std::vector<std::string>{"Error: Manager database could not be created!"});
    EXPECT_FALSE(p.dm->settings.useManagerDatabase);
    EXPECT_FALSE(p.command(MainCommand::ManagerMaintenance)->isEnabled());
    EXPECT_FALSE(p.form->ManagerToolbar->isVisible());
}

// Pictures of the main window with the manager field and its drop-down,
// for a look by eye; run like the other screenshot tests under Xvfb.
TEST(MainWindowManagerTest, DISABLED_Screenshots) {
    const QString dir = kq::test::screenshotFolder("main-window-manager");
    Program p;
    p.form->resize(1000, 500);
    p.moveTo("VP8ABC", "20040315");
    // Repeated event rounds let layout and painting settle before the grab.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(p.form->grab().save(dir + "/main-window-manager.png"));
    QMenu* menu = p.form->managerField()->ManagerMenu;
    p.form->managerField()->fillMenu();
    // Pops the menu 24 pixels below the button's top-left corner so it can be grabbed on its own.
    menu->popup(p.form->managerField()->ManagerButton->mapToGlobal(QPoint(0, 24)));
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(menu->grab().save(dir + "/manager-dropdown.png"));
    menu->close();
}

}  // namespace
