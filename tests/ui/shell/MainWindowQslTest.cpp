// The main window's QSL flag and mark commands on the active log window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <filesystem>

#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "logs/LogSession.h"
#include "printqueue/PrintQueue.h"
#include "support/LogFolder.h"
#include "support/MainWindowProgram.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/logwindow/FooterLinesDialog.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/QslDateDialog.h"
#include "ui/logwindow/QsoEditWindow.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/shell/MainWindow.h"

using kq::core::Answer;
using kq::core::ScriptedUserInterface;
using kq::core::DataModule;
using kq::test::Qso;
using kq::test::TempFolder;
using kq::ui::MainCommand;
using kq::ui::MainWindow;

namespace {

// A started program with the log "one" open.
struct Program : kq::test::MainWindowProgram {
    static Options options() {
        Options o;
        o.today = kq::core::DateTime{2024, 3, 15};
        Qso marked{"W1AW"};
        marked.mark = true;
        Qso again{"Q1XYZ"};
        again.date = "20050101";
        o.logs = {{"one", "DL1ONE", {Qso{"Q1AB"}, Qso{"Q1XYZ"}, again, marked}}};
        return o;
    }
    Program() : MainWindowProgram(options()) { open({"one"}); }
    kq::dbase::Table& table() { return *form->logWindows().at(0)->session().table(); }
    // The fields of the QSO with this call.
    std::string field(const std::string& call, const char* name) {
        auto& t = table();
        const auto keep = t.bookmark();
        std::string value;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldText("CALL") == call) value = t.fieldText(name);
        t.gotoBookmark(keep);
        return value;
    }
};

TEST(MainWindowQslTest, F8AndF9CycleTheFlagsOfTheCurrentQsoWithTheirDates) {
    Program p;
    ASSERT_EQ(p.form->logWindows().size(), 1u);
    p.form->logWindows()[0]->moveFirst();
    const std::string call = p.table().fieldText("CALL");
    p.dm->settings.qslSentDate = kq::core::DateTime{2024, 3, 15};
    p.dm->settings.qslReceivedDate = std::nullopt;

    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(p.field(call, "QSLS"), "Y");
    EXPECT_EQ(p.field(call, "DATS"), "20240315");
    p.command(MainCommand::ToggleQslReceived)->trigger();
    EXPECT_EQ(p.field(call, "QSLR"), "Y");
    EXPECT_EQ(p.field(call, "DATR"), "");
    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(p.field(call, "QSLS"), "B");
    // The other QSOs stay as they were.
    for (const char* other : {"Q1AB", "Q1XYZ", "W1AW"})
        if (other != call) EXPECT_EQ(p.field(other, "QSLS"), "N") << other;
}

TEST(MainWindowQslTest, MarkTogglesAndMovesOnRemoveClearsEveryMark) {
    Program p;
    auto* w = p.form->logWindows().at(0);
    w->moveFirst();
    const std::string first = p.table().fieldText("CALL");
    p.command(MainCommand::MarkQso)->trigger();
    EXPECT_EQ(p.field(first, "MARK"), first == "W1AW" ? "F" : "T");
    EXPECT_NE(p.table().fieldText("CALL"), first);  // on to the next QSO

    p.command(MainCommand::RemoveMarks)->trigger();
    for (const char* call : {"Q1AB", "Q1XYZ", "W1AW"})
        EXPECT_EQ(p.field(call, "MARK"), "F") << call;
}

}  // namespace

namespace {

TEST(MainWindowQslTest, QslDateCommandSetsTheWorkingDatesF8Uses) {
    Program p;
    p.dm->settings.qslSentDate = std::nullopt;
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<kq::ui::QslDateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->sentEdit()->setText("01-02-2023");
        d->okButton()->click();
    });
    p.command(MainCommand::QslDates)->trigger();
    ASSERT_TRUE(p.dm->settings.qslSentDate.has_value());
    p.form->logWindows().at(0)->moveFirst();
    const std::string call = p.table().fieldText("CALL");
    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(p.field(call, "DATS"), "20230201");
}

}  // namespace

namespace {

TEST(MainWindowQslTest, CtrlASelectsTheRunOfTheCurrentCall) {
    Program p;
    auto* w = p.form->logWindows().at(0);
    w->moveFirst();
    w->moveBy(1);  // the first of the two Q1XYZ
    ASSERT_EQ(p.table().fieldText("CALL"), "Q1XYZ");
    p.command(MainCommand::SelectAllOfCall)->trigger();
    EXPECT_EQ(w->selectionCount(), 2);
    EXPECT_EQ(w->session().selection().size(), 2u);
    EXPECT_EQ(p.table().fieldText("CALL"), "Q1XYZ");

    w->moveFirst();  // a call of its own selects just its QSO
    p.command(MainCommand::SelectAllOfCall)->trigger();
    EXPECT_EQ(w->selectionCount(), 1);
}

}  // namespace

TEST(MainWindowQslTest, FooterLinesGoIntoTheDescriptorAndTheWindow) {
    Program p;
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<kq::ui::FooterLinesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->memo()->setPlainText("Tnx for the QSO\n\nvy 73");
        d->okButton()->click();
    });
    p.command(MainCommand::FooterLines)->trigger();
    const std::vector<std::string> expected{"Tnx for the QSO", "", "vy 73"};
    EXPECT_EQ(p.form->logWindows().at(0)->session().footerLines(), expected);
    const auto descriptor = kq::logs::LogFiles::readDescriptor(
        kq::logs::LogFiles::descriptorPath(p.logs.folder(), "one"));
    EXPECT_EQ(descriptor.call, "DL1ONE");
    EXPECT_EQ(descriptor.footerLines, expected);
}

TEST(MainWindowQslTest, EditModeBindsTheQsoEditWindowToTheActiveLog) {
    Program p;
    QAction* f4 = p.command(MainCommand::QsoEditWindow);
    ASSERT_TRUE(f4->isEnabled());
    f4->trigger();
    EXPECT_TRUE(f4->isChecked());
    EXPECT_EQ(p.form->statusPanel(2)->text(), " Edit Mode");
    auto* edit = qobject_cast<kq::ui::QsoEditWindow*>(p.form->QSOEditWindow->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(p.form->QSOEditWindow->isHidden());
    EXPECT_EQ(edit->table(), &p.table());

    p.form->logWindows().at(0)->moveFirst();
    const std::string call = p.table().fieldText("CALL");
    EXPECT_EQ(edit->edit("CALL")->text().toStdString(), call);
    for (QChar ch : QStringLiteral("via buro")) {  // typed, as a user would
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit->edit("COMM"), &press);
    }
    ASSERT_TRUE(edit->navigate(kq::ui::QsoEditWindow::Nav::Post));
    EXPECT_EQ(p.field(call, "COMM"), "via buro");

    f4->trigger();
    EXPECT_FALSE(f4->isChecked());
    EXPECT_EQ(p.form->statusPanel(2)->text(), " Readonly");
    EXPECT_TRUE(p.form->QSOEditWindow->isHidden());
    EXPECT_EQ(edit->table(), nullptr);
}

namespace {

// What the log grid of the window shows for a field of a row.
QString cell(kq::ui::LogWindow* w, int row, const std::string& field) {
    auto* model = static_cast<kq::ui::LogTableModel*>(w->LogGrid->model());
    const auto& columns = model->columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return model->data(model->index(row, static_cast<int>(c)), Qt::DisplayRole).toString();
    return QStringLiteral("<no column>");
}

// Lets the window system's activations and the queued focus changes run.
void settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

void typeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// Every command that changes QSOs shows the new values in the grid at once,
// with one refresh of the grid per command however many QSOs it changed.
TEST(MainWindowQslTest, TheGridShowsEveryChangeAtOnce) {
    Program p;
    p.dm->settings.confirmFillWithoutMatch = false;
    p.dm->settings.askEveryPages = 0;
    auto* w = p.form->logWindows().at(0);
    int resets = 0;
    QObject::connect(w->LogGrid->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    w->moveFirst();
    ASSERT_EQ(cell(w, 0, "QSLS"), "N");
    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(cell(w, 0, "QSLS"), "Y");
    EXPECT_EQ(resets, 1);
    p.command(MainCommand::ToggleQslReceived)->trigger();
    EXPECT_EQ(cell(w, 0, "QSLR"), "Y");

    // Three QSOs at once: one refresh.
    w->moveFirst();
    w->selectRow(true);
    w->selectRow(true);
    ASSERT_EQ(w->selectionCount(), 3);
    resets = 0;
    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(resets, 1);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(cell(w, row, "QSLS"), "B") << row;

    // F2 on the current call sets the QSL mark of what it placed.
    w->unselect();
    w->moveLast();
    const int last = w->LogGrid->currentIndex().row();
    ASSERT_EQ(cell(w, last, "QSLS"), "N");
    p.dm->settings.qslSentMark = "D";
    p.command(MainCommand::FillFromActiveLog)->trigger();
    ASSERT_GT(p.dm->labelsInQueue, 0);
    EXPECT_EQ(cell(w, last, "QSLS"), "D");

    // A post in the QSO edit window.
    p.command(MainCommand::QsoEditWindow)->trigger();
    auto* edit = qobject_cast<kq::ui::QsoEditWindow*>(p.form->QSOEditWindow->widget());
    ASSERT_NE(edit, nullptr);
    w->moveFirst();
    typeInto(edit->edit("COMM"), QStringLiteral("tnx"));
    edit->navButton(kq::ui::QsoEditWindow::Nav::Post)->click();
    EXPECT_EQ(cell(w, 0, "COMM"), "tnx");
    // The edit window follows a change made from the main window, too.
    p.command(MainCommand::ToggleQslSent)->trigger();
    EXPECT_EQ(edit->combo("QSLS")->currentText(), cell(w, 0, "QSLS"));
}

// A call typed with letters above ASCII gets their capitals.
TEST(MainWindowQslTest, QsoEditCapitalisesWindows1252Letters) {
    Program p;
    p.command(MainCommand::QsoEditWindow)->trigger();
    auto* edit = qobject_cast<kq::ui::QsoEditWindow*>(p.form->QSOEditWindow->widget());
    ASSERT_NE(edit, nullptr);
    QLineEdit* call = edit->edit("CALL");
    call->selectAll();
    typeInto(call, QString::fromUtf8("oe1\xc3\xa4\xc3\xb6\xe2\x82\xac"));  // oe1äö€
    EXPECT_EQ(call->text(), QString::fromUtf8("OE1\xc3\x84\xc3\x96"));
    ASSERT_TRUE(edit->navigate(kq::ui::QsoEditWindow::Nav::Post));
    EXPECT_EQ(p.table().fieldText("CALL"), "OE1\xc4\xd6");
}

// After "No valid time!" the focus is back in the time field; whatever
// comes meanwhile (a search, a click on another QSO, F8) waits for the QSO
// and says why in the program's words, never in the engine's.
TEST(MainWindowQslTest, RefusedTimeKeepsTheFocusAndTheLogWaits) {
    Program p;
    p.form->show();
    p.form->activateWindow();
    settle();
    p.command(MainCommand::QsoEditWindow)->trigger();
    auto* edit = qobject_cast<kq::ui::QsoEditWindow*>(p.form->QSOEditWindow->widget());
    ASSERT_NE(edit, nullptr);
    auto* w = p.form->logWindows().at(0);
    w->moveFirst();
    const std::string call = p.table().fieldText("CALL");
    QLineEdit* time = edit->edit("TIME");
    time->window()->activateWindow();
    time->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), time);
    time->selectAll();
    typeInto(time, QStringLiteral("2360"));
    const std::vector<std::string> noValidTime{"No valid time!"};

    // The user clicks into the search toolbar's call field.
    p.form->activateWindow();
    p.form->SearchToolbar->CallFromEdit->setFocus();
    settle();
    EXPECT_EQ(p.ui.texts(), noValidTime);
    EXPECT_EQ(QApplication::focusWidget(), time)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");

    p.ui.shown.clear();
    p.form->SearchToolbar->CallFromEdit->setText("W1");
    p.form->coordinator()->searchNow();
    settle();
    EXPECT_EQ(p.ui.texts(), noValidTime);
    EXPECT_EQ(QApplication::focusWidget(), time)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");

    p.ui.shown.clear();
    w->LogGrid->setCurrentIndex(w->LogGrid->model()->index(3, 0));
    settle();
    EXPECT_EQ(p.ui.texts(), noValidTime);
    EXPECT_EQ(p.table().fieldText("CALL"), call);
    EXPECT_EQ(w->LogGrid->currentIndex().row(), 0);

    p.ui.shown.clear();
    p.command(MainCommand::ToggleQslSent)->trigger();
    settle();
    EXPECT_EQ(p.ui.texts(), noValidTime);
    EXPECT_EQ(time->text(), "2360");

    // Mended, the search runs and the QSO is stored.
    time->selectAll();
    typeInto(time, QStringLiteral("2359"));
    p.ui.shown.clear();
    p.form->SearchToolbar->CallFromEdit->setText("");
    p.form->coordinator()->searchNow();
    EXPECT_TRUE(p.ui.texts().empty());
    EXPECT_EQ(p.field(call, "TIME"), "2359");
    EXPECT_EQ(p.field(call, "QSLS"), "N");
}

// Scrolling the grid while a QSO is being edited reads no rows it cannot
// reach, instead of failing on the edited table.
TEST(MainWindowQslTest, GridRowsWhileAQsoIsEdited) {
    kq::test::MainWindowProgram::Options o;
    std::vector<Qso> qsos;
    for (int i = 0; i < 150; ++i) qsos.push_back(Qso{"Q" + std::to_string(100 + i) + "AB"});
    o.logs = {{"big", "DL1ONE", qsos}};
    kq::test::MainWindowProgram p(o);
    p.open({"big"});
    auto* w = p.form->logWindows().at(0);
    w->moveFirst();
    kq::dbase::Table& table = *w->session().table();
    table.edit();
    auto* model = w->LogGrid->model();
    ASSERT_EQ(model->rowCount(), 150);
    for (int row : {149, 70, 0}) (void)model->data(model->index(row, 0), Qt::DisplayRole);
    w->showTableState();
    for (int row : {149, 0}) (void)model->data(model->index(row, 0), Qt::DisplayRole);
    table.cancel();
    w->showTableState();
    EXPECT_EQ(cell(w, 149, "CALL"), "Q249AB");
}

// Pictures of the log grid before and right after F8 and F2, for a look by
// eye; run like the other screenshot tests, under Xvfb:
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='MainWindowQslTest.DISABLED_GridScreenshots'
TEST(MainWindowQslTest, DISABLED_GridScreenshots) {
    const QString dir = kq::test::screenshotFolder("log-grid");
    Program p;
    p.dm->settings.confirmFillWithoutMatch = false;
    p.dm->settings.askEveryPages = 0;
    p.form->resize(1260, 520);
    p.form->show();
    auto* w = p.form->logWindows().at(0);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
    w->moveFirst();
    settle();
    EXPECT_TRUE(p.form->grab().save(dir + "/grid-before.png"));
    p.command(MainCommand::ToggleQslSent)->trigger();
    settle();
    EXPECT_TRUE(p.form->grab().save(dir + "/grid-after-F8.png"));
    p.form->SearchToolbar->CallFromEdit->setText("Q1XYZ");
    p.form->coordinator()->searchNow();
    p.command(MainCommand::FillFromActiveLog)->trigger();
    settle();
    EXPECT_TRUE(p.form->grab().save(dir + "/grid-after-F2.png"));
}

}  // namespace
