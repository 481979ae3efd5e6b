// The main window's QSL flag and mark commands on the active log window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/LogFolder.h"
#include "logs/LogSession.h"
#include "printqueue/PrintQueue.h"
#include "support/MainWindowProgram.h"
#include "ui/logwindow/QslDateDialog.h"
#include "ui/logwindow/QsoEditWindow.h"
#include "support/QtApp.h"
#include "ui/logwindow/FooterLinesDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/logwindow/LogWindow.h"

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
