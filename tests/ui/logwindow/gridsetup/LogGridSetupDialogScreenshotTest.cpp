// Pictures of the log grid setup's two pages for a look by eye. Disabled in
// normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='LogGridSetupDialogScreenshot.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/gridsetup/LogGridSetupDialog.h"

namespace {

TEST(LogGridSetupDialogScreenshot, DISABLED_Grab) {
    kq::test::qtApp();
    const QString dir = kq::test::screenshotFolder("grid-setup");
    kq::test::LogFolder folder;
    // Six QSOs on one date give the preview rows to show; the third is marked so that a marked row
    // appears in the pictures.
    std::vector<kq::test::Qso> qsos;
    for (const char* call : {"Q1AA", "Q2BB", "Q3CC", "Q4DD", "Q5EE", "Q6FF"}) {
        qsos.emplace_back();
        qsos.back().call = call;
        qsos.back().date = "20240305";
    }
    qsos[2].mark = true;
    folder.createLog("mylog", "Q9XYZ", qsos);
    kq::core::ScriptedUserInterface ui;
    kq::core::DataModule dm(folder.path(), ui);
    // Both folders point at the temporary log folder, so the window and dialog read and write
    // their settings and layout files there.
    dm.settings.logFolder = folder.folder();
    dm.settings.userFolder = folder.folder();
    kq::ui::LogWindow window(dm, "mylog");
    kq::ui::LogGridSetupDialog d(dm, window);
    d.show();
    for (const int page : {0, 1}) {
        d.Pages->setCurrentIndex(page);
        // Several rounds of event processing let layout and painting settle before each grab.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QString name =
            dir + (page == 0 ? "/grid-setup-display.png" : "/grid-setup-columns.png");
        EXPECT_TRUE(d.grab().save(name)) << name.toStdString();
    }
}

}  // namespace
