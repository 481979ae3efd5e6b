/*
 * Exercises the footer lines editor: its title and starting lines, the nine-line limit applied on
 * Enter, the line, column and length indicators, and the buttons that read and write default lines
 * in an ini file's "FooterLines" section. The fixture gives each test a fresh temporary folder
 * with an ini path and a scripted interface that collects warnings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <filesystem>

#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/logwindow/FooterLinesDialog.h"

namespace {

using kq::ui::FooterLinesDialog;
using Lines = std::vector<std::string>;

// Sends a press and its release straight to the widget as one keystroke, whatever has focus.
void keyClick(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

class FooterLinesDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { kq::test::qtApp(); }
    // line is 1-based and becomes the block number line - 1. column is a character offset added to
    // that block's start, with no bounds check, so it must not pass the line's length.
    void placeCaret(FooterLinesDialog& form, int line, int column) {
        QTextCursor c(form.memo()->document()->findBlockByNumber(line - 1));
        c.setPosition(c.position() + column);
        form.memo()->setTextCursor(c);
    }

    // dir is declared before iniPath, so it exists when iniPath is built from it.
    kq::test::TempFolder dir;
    std::filesystem::path iniPath = dir / "footer.ini";
    kq::core::ScriptedUserInterface ui;
};

TEST_F(FooterLinesDialogTest, OpensWithTheLogsLines) {
    kq::core::IniFile ini(iniPath);
    FooterLinesDialog form("dl1abc", {"73", "via bureau"}, ini, ui);
    EXPECT_EQ(form.windowTitle(), "Footer lines for log: [dl1abc]");
    EXPECT_EQ(form.lines(), (Lines{"73", "via bureau"}));
    // The static memo can't take focus.
    EXPECT_EQ(form.staticMemo()->focusPolicy(), Qt::NoFocus);
    FooterLinesDialog empty("x", {}, ini, ui);
    EXPECT_EQ(empty.lines(), Lines{});
}

TEST_F(FooterLinesDialogTest, EnterOnNineLinesWarnsAndAddsNothing) {
    kq::core::IniFile ini(iniPath);
    const Lines nine{"1", "2", "three", "4", "5", "6", "7", "8", "9"};
    FooterLinesDialog form("x", nine, ini, ui);
    placeCaret(form, 3, 2);  // middle of line 3
    // With nine lines, Enter anywhere warns once and leaves the text unchanged.
    keyClick(form.memo(), Qt::Key_Return);
    EXPECT_EQ(ui.texts(), Lines{"Not more than 9 footer lines!"});
    EXPECT_EQ(form.lines(), nine);

    FooterLinesDialog eight("x", {"1", "2", "3", "4", "5", "6", "7", "8"}, ini, ui);
    placeCaret(eight, 8, 1);
    // Eight lines still leave room, so Enter adds a ninth line. The message count stays at 1,
    // meaning no new warning.
    keyClick(eight.memo(), Qt::Key_Return);
    EXPECT_EQ(eight.lines().size(), 9u);
    EXPECT_EQ(ui.texts().size(), 1u);
}

TEST_F(FooterLinesDialogTest, IndicatorsAndKeysPastLineNine) {
    kq::core::IniFile ini(iniPath);
    FooterLinesDialog form("x", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, ini, ui);
    placeCaret(form, 9, 4);
    keyClick(form.memo(), Qt::Key_Right);
    keyClick(form.memo(), Qt::Key_Down);
    EXPECT_EQ(form.memo()->textCursor().blockNumber(), 8);
    EXPECT_EQ(form.lineNumberEdit()->text(), "9");
    // The position indicator is 1-based, so column 4 shows as 5. The length shows the 4 characters
    // of "nine".
    EXPECT_EQ(form.cursorPositionEdit()->text(), "5");
    EXPECT_EQ(form.lineLengthEdit()->text(), "4");
    placeCaret(form, 2, 0);
    keyClick(form.memo(), Qt::Key_PageDown);
    EXPECT_EQ(form.lineNumberEdit()->text(), "2");
}

TEST_F(FooterLinesDialogTest, DefaultsRoundTripAndClear) {
    kq::core::IniFile ini(iniPath);
    FooterLinesDialog form("x", {"a", "b", "c", "d"}, ini, ui);
    form.getDefaultButton()->click();  // no section yet: nine empty lines
    EXPECT_EQ(form.lines(), Lines(9));
    // Clear empties the memo completely, leaving no empty lines.
    form.clearButton()->click();
    EXPECT_EQ(form.lines(), Lines{});
    form.memo()->setPlainText("a\nb\nc\nd");
    // The keys are zero-based line indices, so the fourth line "d" is stored under "3". All nine
    // keys are written, and those past the text hold empty strings.
    form.saveDefaultButton()->click();
    EXPECT_EQ(ini.readString("FooterLines", "3", "?"), "d");
    EXPECT_EQ(ini.readString("FooterLines", "8", "?"), "");
    FooterLinesDialog other("y", {}, ini, ui);
    // Any dialog reading the same ini gets the saved lines padded to nine.
    other.getDefaultButton()->click();
    EXPECT_EQ(other.lines(), (Lines{"a", "b", "c", "d", "", "", "", "", ""}));
}

}  // namespace
