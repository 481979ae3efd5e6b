/*
 * Drives a QSO edit window bound to a temporary two-QSO log ordered on CALL, using key events,
 * focus events, button clicks and navigation commands. Typing into a field puts the table into
 * Edit state. navigate posts, moves or cancels the pending QSO and checks the callsign, date and
 * time first. Refusals are reported through a scripted user interface whose shown messages the
 * tests read. A refused post or move leaves the record, the typed text and, in a shown window, the
 * focus where they were. The refresh callback given to bind is counted and seen to fire after a
 * move.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/ScriptedUserInterface.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/QsoEditWindow.h"

namespace {

using kq::dbase::Table;
using kq::ui::QsoEditWindow;
using Nav = QsoEditWindow::Nav;

// Sends one key press per character, with key code 0 and the character as event text, so the
// widget's own input handling runs as for typing; no key releases are sent.
void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

class QsoEditWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kq::test::qtApp();
        // DL1AAA carries date, time, band and mode, while DL1BBB has only band and mode; on the
        // CALL order DL1AAA comes first.
        folder.createLog(
            "mylog", "DL1ABC",
            {{.call = "DL1AAA", .date = "20040501", .time = "1830", .band = "20m", .mode = "CW"},
             {.call = "DL1BBB", .band = "40m", .mode = "SSB"}});
        kq::dbase::OpenOptions o;
        o.folder = folder.folder();
        o.fileName = "mylog.dbf";
        // The tags the log is created with are expected, so the CALL tag set below exists.
        o.expectedTags = kq::logs::LogFiles::creationTags();
        table = std::make_unique<Table>(o);
        table->setActiveTag("CALL");
        table->first();
        // The lists start with an empty entry and hold "CW " with a trailing space. The checks
        // below show the window drops the empty entry (two bands) and trims the mode.
        window = std::make_unique<QsoEditWindow>(ui, QStringList{"", "20m", "40m"},
                                                 QStringList{"", "CW ", "SSB"});
        // The callback only counts calls, so a test can see that the window refreshed its owner.
        window->bind(table.get(), [this] { ++refreshes; });
    }

    kq::test::LogFolder folder;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<Table> table;
    std::unique_ptr<QsoEditWindow> window;
    int refreshes = 0;
};

TEST_F(QsoEditWindowTest, ShowsTheQsoWithListsAndHints) {
    EXPECT_EQ(window->windowTitle(), "QSO Edit");
    EXPECT_EQ(window->edit("CALL")->text(), "DL1AAA");
    EXPECT_EQ(window->combo("BAND")->currentText(), "20m");
    EXPECT_EQ(window->combo("BAND")->count(), 2);
    EXPECT_EQ(window->combo("MODE")->itemText(0), "CW");
    // QSLS offers five choices although no list was passed for it.
    EXPECT_EQ(window->combo("QSLS")->count(), 5);
    EXPECT_EQ(window->edit("DATE")->toolTip(), "Date (yyyymmdd)");
    EXPECT_EQ(window->edit("DATR")->toolTip(), "Date QSL rcvd (yyyymmdd)");
}

TEST_F(QsoEditWindowTest, TypingEditsAndAMovePostsThroughTheRules) {
    window->edit("COMM")->setFocus();
    // Focus stays on COMM while keys go straight to QMGR. The letters come out upper-case and the
    // '!' is dropped. The first key switches the table to Edit.
    typeText(window->edit("QMGR"), "w1-x!");
    EXPECT_EQ(window->edit("QMGR")->text(), "W1-X");
    EXPECT_EQ(table->state(), Table::State::Edit);
    // Next posts the pending edit before moving, so going back to record 1 shows W1-X stored.
    ASSERT_TRUE(window->navigate(Nav::Next));
    EXPECT_EQ(window->edit("CALL")->text(), "DL1BBB");
    table->gotoRecord(1);
    EXPECT_EQ(table->fieldText("QMGR"), "W1-X");
    EXPECT_GT(refreshes, 0);
}

TEST_F(QsoEditWindowTest, ShortCallKeepsTheQsoAndWhatWasTyped) {
    window->edit("CALL")->clear();
    // Two letters are too short for a callsign, so Next is refused with one message and the edit
    // stays pending in the table.
    typeText(window->edit("CALL"), "dl");
    typeText(window->edit("COMM"), "note");
    EXPECT_FALSE(window->navigate(Nav::Next));
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid callsign!"});
    EXPECT_EQ(window->edit("COMM")->text(), "note");
    EXPECT_EQ(table->fieldText("CALL"), "DL");  // still the pending edit
    // Cancel discards the pending QSO, showing the stored DL1AAA again and clearing the typed
    // comment.
    window->navigate(Nav::Cancel);
    EXPECT_EQ(window->edit("CALL")->text(), "DL1AAA");
    EXPECT_EQ(window->edit("COMM")->text(), "");
}

TEST_F(QsoEditWindowTest, InsertCopiesThePreviousQso) {
    // Insert starts a new QSO prefilled from the current one: date, time and band carry over, QSL
    // rcvd is N and the call is empty.
    ASSERT_TRUE(window->navigate(Nav::Insert));
    EXPECT_EQ(window->edit("DATE")->text(), "20040501");
    EXPECT_EQ(window->edit("TIME")->text(), "1830");
    EXPECT_EQ(window->combo("BAND")->currentText(), "20m");
    EXPECT_EQ(window->combo("QSLR")->currentText(), "N");
    EXPECT_EQ(window->edit("CALL")->text(), "");
}

TEST_F(QsoEditWindowTest, BadTimeTakesTheFocusBack) {
    window->show();
    QLineEdit* time = window->edit("TIME");
    // Both 2360 and 0960 have minute 60; only 2359 passes. setModified(true) makes the text count
    // as edited before the focus-out event is sent.
    for (const auto& [text, ok] : {std::pair{"2360", false}, {"0960", false}, {"2359", true}}) {
        ui.shown.clear();
        time->setText(text);
        time->setModified(true);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(time, &out);
        EXPECT_EQ(ui.texts().empty(), ok) << text;
        if (!ok) EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid time!"});
        // Lets queued events, such as the focus being taken back after a refusal, run before the
        // next case.
        QApplication::processEvents();
    }
}

// Typed into a date or time and posted with the mouse (the navigator takes
// no focus, so the field is never left): the post checks the field, and a
// refused post keeps the typed text, the pending QSO and the focus there.
TEST_F(QsoEditWindowTest, PostChecksTheDateOrTimeBeingTyped) {
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    // 20191345 has month 13 and 20190230 is 30 February; DATR is the date the QSL was received.
    const Case cases[] = {
        {"TIME", "2360", "No valid time!"},
        {"TIME", "0960", "No valid time!"},
        {"DATE", "20191345", "No valid date!"},
        {"DATR", "20190230", "No valid date!"},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        QLineEdit* e = window->edit(c.field);
        e->setFocus();
        e->selectAll();
        typeText(e, c.text);
        // A real click on the navigator, not navigate, so the field keeps the focus while the post
        // checks it.
        window->navButton(Nav::Post)->click();
        QApplication::processEvents();
        EXPECT_EQ(ui.texts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(e->text(), c.text);
        EXPECT_EQ(QApplication::focusWidget(), e) << c.text;
        EXPECT_EQ(table->state(), Table::State::Edit) << c.text;
        // Cancel drops the refused edit so each case starts from the stored QSO; the checks after
        // the loop prove that no bad text reached the table.
        window->navigate(Nav::Cancel);
    }
    EXPECT_EQ(table->fieldText("TIME"), "1830");
    EXPECT_EQ(table->fieldText("DATE"), "20040501");
    EXPECT_EQ(table->fieldText("DATR"), "");

    // A valid time is stored and the focus goes back to the call.
    ui.shown.clear();
    QLineEdit* time = window->edit("TIME");
    time->setFocus();
    time->selectAll();
    typeText(time, "2359");
    window->navButton(Nav::Post)->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui.texts().empty());
    // A post that passes the checks returns the table to Browse.
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(table->fieldText("TIME"), "2359");
    EXPECT_EQ(QApplication::focusWidget(), window->edit("CALL"));
}

// A move to another QSO stores the pending one, so it is checked the same.
TEST_F(QsoEditWindowTest, MovingOnChecksTheTypedTimeToo) {
    QLineEdit* time = window->edit("TIME");
    // Selecting first makes the typed text replace 1830 instead of being added to it; 2460 has
    // hour 24.
    time->selectAll();
    typeText(time, "2460");
    EXPECT_FALSE(window->navigate(Nav::Next));
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"No valid time!"});
    EXPECT_EQ(window->edit("CALL")->text(), "DL1AAA");  // still on the QSO
    EXPECT_EQ(time->text(), "2460");
}

}  // namespace
