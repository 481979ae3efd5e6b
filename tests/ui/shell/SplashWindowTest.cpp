/*
 * Checks SplashWindow in its two modes and that the start-up splash is gone before any question.
 * Splash mode is a frameless 475 by 269 window with a version label, status text and a stepped
 * progress bar, and Escape hides it. About mode has the same size but swaps progress and status
 * for OK and homepage buttons.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "convert/ConversionEngine.h"
#include "core/MainWindowLifecycle.h"
#include "support/QtApp.h"
#include "ui/logwindow/NewLogDialog.h"
#include "ui/shell/QtUserInterface.h"
#include "ui/shell/SplashWindow.h"

using kq::ui::SplashWindow;

TEST(SplashWindowTest, SplashShowsVersionStatusAndFourSteps) {
    kq::test::qtApp();
    SplashWindow splash(SplashWindow::Mode::Splash);
    // After setSteps(4), four calls to step() must fill the bar to its maximum.
    splash.setSteps(4);
    splash.show();
    EXPECT_EQ(splash.size(), QSize(475, 269));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.findChild<QLabel*>("VersionLabel")->text(), "Version 7.7");
    splash.setStatusText("Initialize Application...");
    EXPECT_EQ(splash.statusLabel()->text(), "Initialize Application...");
    for (int i = 0; i < 4; ++i) splash.step();
    EXPECT_EQ(splash.progressBar()->value(), splash.progressBar()->maximum());
    EXPECT_FALSE(splash.okButton()->isVisible());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape alone hides the splash; no button is needed.
    QApplication::sendEvent(&splash, &escape);
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashWindowTest, AboutBoxHasButtonsInsteadOfProgress) {
    kq::test::qtApp();
    SplashWindow about(SplashWindow::Mode::About);
    about.show();
    EXPECT_EQ(about.size(), QSize(475, 269));
    EXPECT_FALSE(about.progressBar()->isVisible());
    EXPECT_FALSE(about.statusLabel()->isVisible());
    EXPECT_EQ(about.okButton()->text(), "&OK");
    EXPECT_TRUE(about.homepageButton()->isVisible());
    about.okButton()->click();
    EXPECT_FALSE(about.isVisible());
}

// The first start asks whether to make the sample log and then shows the
// "New Log" dialog, both while the splash is still up: it goes before them
// and does not come back.
TEST(SplashWindowTest, SplashClosesBeforeAnyQuestionIsShown) {
    kq::test::qtApp();
    kq::ui::QtUserInterface ui;
    kq::convert::ConversionEngine engine(ui, {});
    // Each pass uses a fresh splash: first the sample-log question, then the New Log dialog.
    for (const bool newLogDialog : {false, true}) {
        SplashWindow splash(SplashWindow::Mode::Splash);
        splash.show();
        ASSERT_TRUE(splash.isVisible());
        bool splashDuringQuestion = true;
        QString question;
        // The asking call blocks in a modal loop, so this timer runs while the question is up. It
        // records the question's title and whether the splash is still visible, then closes the
        // question; splashDuringQuestion starts true, so a timer that never runs fails the check.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            question = modal->windowTitle();
            splashDuringQuestion = splash.isVisible();
            modal->close();
        });
        if (newLogDialog)
            kq::ui::NewLogDialog::newLogFromAdif(engine, ui, "");
        else
            ui.confirm(kq::core::MainWindowLifecycle::kSampleLogQuestion,
                       kq::core::ButtonYes | kq::core::ButtonNo | kq::core::ButtonCancel);
        EXPECT_FALSE(splashDuringQuestion) << question.toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QApplication::processEvents();
        EXPECT_FALSE(splash.isVisible()) << question.toStdString();
    }
}
