/*
 * Checks QtUserInterface against real Qt widgets: message boxes answered by a zero-delay timer
 * that clicks a button, the Escape latch, and progress text sent to a status sink. Each test first
 * makes sure a Qt application exists.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "support/QtApp.h"
#include "ui/shell/QtUserInterface.h"

using kq::core::Answer;
using kq::ui::QtUserInterface;

namespace {

// Presses the button of the next message box that carries this text.
void pressLater(const QString& buttonText, QString* shownText) {
    // The timer fires inside the box's modal loop, because confirm and warning block until a
    // button is clicked; & is removed from the button texts because Qt uses it to mark mnemonics.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *shownText = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == buttonText) b->click();
    });
}

TEST(QtUserInterfaceTest, MessageBoxesAnswerWithTheButtonChosen) {
    kq::test::qtApp();
    QtUserInterface ui;
    QString shown;
    pressLater("No", &shown);
    EXPECT_EQ(ui.confirm("Layout not saved! Save now?",
                         kq::core::ButtonYes | kq::core::ButtonNo | kq::core::ButtonCancel),
              Answer::No);
    EXPECT_EQ(shown, "Layout not saved! Save now?");
    pressLater("OK", &shown);
    ui.warning("No printer installed!\r\nLabel Designer and printing will be disabled.");
    // The \r\n of the message is shown as \n.
    EXPECT_EQ(shown, "No printer installed!\nLabel Designer and printing will be disabled.");
}

TEST(QtUserInterfaceTest, EscapeIsLatchedUntilAsked) {
    kq::test::qtApp();
    QtUserInterface ui;
    QWidget target;
    EXPECT_FALSE(ui.escapePressed());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &escape);
    // Reading the latch clears it, so a single press answers true only once.
    EXPECT_TRUE(ui.escapePressed());
    EXPECT_FALSE(ui.escapePressed());
    // A long operation starting forgets a press from before it.
    QApplication::sendEvent(&target, &escape);
    ui.forgetEscape();
    EXPECT_FALSE(ui.escapePressed());
}

TEST(QtUserInterfaceTest, ProgressGoesToTheStatusSink) {
    kq::test::qtApp();
    QtUserInterface ui;
    QStringList texts;
    ui.setStatusSink([&](const QString& t) { texts << t; });
    ui.progressBegin(" Printing...", 20);
    ui.progressStep(5);
    ui.progressEnd();
    // Each step is shown as the text followed by step/total, and the end sends an empty string to
    // clear the panel.
    EXPECT_EQ(texts, (QStringList{" Printing...", " Printing... 5/20", ""}));
}

}  // namespace
