// Pictures of the log statistics dialog during and after a run over the
// sample log for a look by eye. Disabled in normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='LogStatisticsScreenshot.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "convert/ConversionEngine.h"
#include "convert/NewLogConversion.h"
#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "printqueue/PrintQueue.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/logwindow/LogStatisticsDialog.h"
#include "ui/logwindow/LogWindow.h"

namespace {

// Pumps the window events when the run asks and takes the picture of the
// dialog while it runs, at a later pump so that the gauge has moved.
class GrabbingUi : public kq::core::ScriptedUserInterface {
  public:
    std::function<void()> grab;
    int pumps = 0;
    void processEvents() override {
        QApplication::processEvents();
        if (++pumps == 10 && grab) grab();
    }
};

TEST(LogStatisticsScreenshot, DISABLED_Grab) {
    kq::test::qtApp();
    const QString dir = kq::test::screenshotFolder("statistics");
    kq::test::TempFolder home;
    GrabbingUi ui;
    kq::core::DataModule dm(home.path(), ui);
    dm.create();
    kq::convert::ConversionSettings s;
    s.logPath = dm.settings.logFolder;
    s.tmpPath = dm.settings.tempFolder;
    kq::convert::ConversionEngine engine(ui, s);
    kq::convert::NewLogConversion conversion(engine);
    ASSERT_FALSE(
        conversion
            .run(KQ_SOURCE_DIR "/data/tmp/sample.adi", dm.settings.logFolder + "/sample", "Q9LUM")
            .empty())
        << conversion.lastError();
    kq::printqueue::PrintQueue queue(dm.settings, ui);
    ASSERT_TRUE(queue.openPrintQueue());
    kq::ui::LogWindow window(dm, "sample");
    window.resize(800, 500);
    window.show();

    kq::ui::LogStatisticsDialog dialog(window, dm, queue, &window);
    bool grabbed = false;
    ui.pumps = 0;
    ui.grab = [&] {
        QThread::msleep(150);  // the gauge's timer is due
        QApplication::processEvents();
        grabbed = dialog.grab().save(dir + "/log-statistics-running.png");
    };
    dialog.show();
    QElapsedTimer timer;
    timer.start();
    while (!dialog.finished() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(dialog.finished());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(dialog.grab().save(dir + "/log-statistics.png"));
}

}  // namespace
