#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "support/QtApp.h"
#include "ui/shell/SplashWindow.h"

using kq::ui::SplashWindow;

TEST(SplashWindowTest, SplashShowsVersionStatusAndFourSteps) {
    kq::test::qtApp();
    SplashWindow splash(SplashWindow::Mode::Splash);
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
