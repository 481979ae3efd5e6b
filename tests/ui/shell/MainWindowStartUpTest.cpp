// The start of the program with a log to open: the last layout is loaded
// also when the main window becomes active first (and opens the log before
// the designer is active), or when the designer is never activated at all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <filesystem>

#include "support/MainWindowProgram.h"
#include "support/QueueLabels.h"
#include "ui/shell/MainWindow.h"

using kq::test::Qso;
using kq::ui::MainCommand;

namespace {

namespace fs = std::filesystem;

// The program of a user whose kq7.ini opens the log "one" at every start
// and whose layout folder holds the last layout; ten labels wait.
struct Program : kq::test::MainWindowProgram {
    static Options options() {
        Options o;
        o.designer = true;
        o.iniText = "[OpenLogs]\r\n0=one.kq7\r\n";
        o.logs = {{"one", "DL1ONE", {Qso{"Q1AB"}}}};
        o.prepare = [](kq::test::MainWindowProgram& p) {
            fs::copy_file(KQ_SOURCE_DIR "/data/layouts/sample.kqd",
                          fs::path(p.dm->settings.layoutFolder) / "sample.kqd");
        };
        return o;
    }
    Program() : MainWindowProgram(options()) {
        kq::test::addQueueLabels(*queue, 10);
        form->updateCommandStates();
    }
};

void activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    QElapsedTimer t;
    t.start();
    while (!window.isActiveWindow() && t.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QApplication::processEvents();
}

void expectLayoutLoaded(Program& p) {
    EXPECT_TRUE(p.dm->layoutLoaded);
    EXPECT_EQ(p.form->logWindows().size(), 1u);
    for (MainCommand id :
         {MainCommand::PrintLabels, MainCommand::PrintPreview, MainCommand::PrinterSetup})
        EXPECT_TRUE(p.command(id)->isEnabled()) << kq::ui::commandSpec(id).objectName;
    EXPECT_EQ(p.form->statusPanel(5)->text(), " 10 labels  = 1 page ");
}

TEST(MainWindowStartUpTest, LayoutLoadsWhenTheMainWindowIsActivatedFirst) {
    Program p;
    activate(*p.form);  // opens the log, whose window becomes active
    activate(*p.designer);
    activate(*p.form);
    p.form->lifecycle().startUpFinished();
    expectLayoutLoaded(p);
}

TEST(MainWindowStartUpTest, LayoutLoadsWhenTheDesignerIsNeverActivated) {
    Program p;
    activate(*p.form);
    p.form->lifecycle().startUpFinished();
    expectLayoutLoaded(p);
    // Its first activation later keeps the layout it holds.
    activate(*p.designer);
    EXPECT_TRUE(p.dm->layoutLoaded);
    EXPECT_FALSE(p.designer->document().fileName.empty());
}

}  // namespace
