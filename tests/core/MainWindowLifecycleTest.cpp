/*
 * Tests MainWindowLifecycle, which drives the main window's start-up and shut-down over a
 * DataModule and a MainWindowView. Window events move DataModule::activationStep through the
 * start-up values 0 to 3, then 10 with the main window in front and 20 with the designer in front.
 * Along the way the lifecycle opens the logs to open, loads the last layout once, offers a sample
 * log and focuses the search field. queryClose asks about an unsaved layout, and close writes the
 * shut-down keys to kq7.ini.
 */
#include <gtest/gtest.h>

#include "core/MainWindowLifecycle.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"

using kq::core::Answer;
using kq::core::DateTime;
using kq::core::MainWindowLifecycle;
using kq::core::ScriptedUserInterface;
using kq::core::DataModule;
using kq::test::readFile;
using kq::test::TempFolder;
using kq::test::writeFile;
using Strings = std::vector<std::string>;

namespace {

// Records view calls by name and in order, so tests can compare the sequence. updateCommands is
// not recorded, and logWindowActive returns whatever the test sets.
class RecordingView : public kq::core::MainWindowView {
  public:
    Strings calls;
    bool activeLogWindow = false;
    void closeMainWindow() override { calls.push_back("close"); }
    void showAndFocusMainWindow() override { calls.push_back("showMain"); }
    void updateCommands() override {}
    bool logWindowActive() const override { return activeLogWindow; }
    void maximizeActiveLogWindow() override { calls.push_back("maximize"); }
    void showDesigner() override { calls.push_back("showDesigner"); }
    void bringDesignerToFront() override { calls.push_back("designerToFront"); }
    void focusSearchField() override { calls.push_back("focusSearch"); }
    void closeLogWindows() override { calls.push_back("closeLogs"); }
    void hideBatchInputWindow() override { calls.push_back("hideBatch"); }
};

// A program with a printer in a temporary program folder.
struct Program {
    TempFolder home;
    ScriptedUserInterface ui;
    RecordingView view;
    // These collect the arguments the callbacks receive, and saves counts saveLayout calls.
    Strings opened;
    Strings loaded;
    Strings adifFiles;
    int saves = 0;
    // dm is declared before life, so members are destroyed in reverse order and life goes before
    // the DataModule it was given.
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindowLifecycle> life;

    // An optional kq7.ini text is written before create reads it. newLogFromAdif always answers
    // with the log name "sample", and loadLayout and saveLayout report success.
    explicit Program(const std::string& iniText = {}) {
        if (!iniText.empty()) writeFile(home / "kq7.ini", iniText);
        DataModule::Operations ops;
        ops.printersInstalled = [] { return true; };
        ops.openLogWindows = [this](const Strings& names) {
            opened.insert(opened.end(), names.begin(), names.end());
        };
        ops.loadLayout = [this](const std::string& f) {
            loaded.push_back(f);
            return true;
        };
        ops.newLogFromAdif = [this](const std::string& f) {
            adifFiles.push_back(f);
            return std::string("sample");
        };
        ops.saveLayout = [this] {
            ++saves;
            return true;
        };
        dm = std::make_unique<DataModule>(home.path(), ui, ops);
        dm->create(DateTime{2026, 12, 12});
        life = std::make_unique<MainWindowLifecycle>(*dm, view);
    }
};

// Log names come first from command-line arguments that end in .kq7 in any case, with folder and
// extension removed; the flag and notes.txt are ignored. Then come [OpenLogs] values in key order
// 0, 5, skipping the empty value and key 32. The logs open on the first activation.
TEST(MainWindowLifecycleTest, LogsToOpenComeFromCommandLineThenOpenLogs) {
    Program p("[OpenLogs]\r\n5=dl1abc.kq7\r\n0=g3xyz\r\n3=\r\n32=never\r\n");
    p.life->mainWindowCreated({"--flag", "/logs/OE1XYZ.KQ7", "notes.txt"});
    EXPECT_EQ(p.dm->logsToOpen, (Strings{"OE1XYZ", "g3xyz", "dl1abc"}));
    EXPECT_EQ(p.life->pendingLogCount(), 3);
    p.life->mainWindowActivated();
    EXPECT_EQ(p.opened, (Strings{"OE1XYZ", "g3xyz", "dl1abc"}));
    EXPECT_EQ(p.life->pendingLogCount(), 0);
}

// The start-up steps run as follows: 0 after the first main activation; 1 after designer
// activation loads the last layout; 2 after the next main activation with a log window active,
// where the sample question is answered Yes; 3 after startUpFinished. The last step shows the main
// window, maximizes the log window as Maximize=1 asks and focuses the search field.
TEST(MainWindowLifecycleTest, StartUpActivationsWithPrinter) {
    Program p("[System]\r\nMaximize=1\r\n");
    writeFile(p.home / "layouts" / "sample.kqd", "");
    p.life->mainWindowCreated({});
    p.life->mainWindowActivated();
    EXPECT_EQ(p.dm->activationStep, 0);
    p.life->designerActivated(false);
    EXPECT_EQ(p.dm->activationStep, 1);
    EXPECT_EQ(p.loaded, (Strings{(p.home / "layouts" / "sample.kqd").string()}));
    p.view.activeLogWindow = true;
    p.ui.answers = {Answer::Yes};
    p.life->mainWindowActivated();
    EXPECT_EQ(p.dm->activationStep, 2);
    EXPECT_EQ(p.ui.texts(), (Strings{MainWindowLifecycle::kSampleLogQuestion}));
    EXPECT_EQ(p.ui.shown[0].buttons,
              kq::core::ButtonYes | kq::core::ButtonNo | kq::core::ButtonCancel);
    // Yes creates the log from tmp/sample.adi in the program folder, sets logsInFolder and opens
    // the returned name.
    EXPECT_EQ(p.adifFiles, (Strings{(p.home / "tmp" / "sample.adi").string()}));
    EXPECT_TRUE(p.dm->logsInFolder);
    EXPECT_EQ(p.opened, (Strings{"sample"}));
    p.life->startUpFinished();
    EXPECT_EQ(p.dm->activationStep, 3);
    EXPECT_EQ(p.view.calls, (Strings{"showMain", "maximize", "focusSearch"}));

    // Normal work: main window, designer in front, designer minimized.
    p.view.calls.clear();
    // After start-up, main activation gives 10 and designer activation gives 20. A main activation
    // does not change 20, and minimizing the designer returns to 10. designerActivated(true) only
    // brings the designer to the front, and the layout never loads a second time.
    p.life->mainWindowActivated();
    EXPECT_EQ(p.dm->activationStep, 10);
    p.life->designerActivated(false);
    EXPECT_EQ(p.dm->activationStep, 20);
    p.life->mainWindowActivated();
    EXPECT_EQ(p.dm->activationStep, 20);
    p.life->designerMinimized();
    EXPECT_EQ(p.dm->activationStep, 10);
    p.life->designerActivated(true);
    EXPECT_EQ(p.dm->activationStep, 10);
    EXPECT_EQ(p.view.calls, (Strings{"focusSearch", "designerToFront"}));
    EXPECT_EQ(p.loaded.size(), 1u);
}

// A window manager decides which window is active first: the last layout
// loads all the same, and the main window stays in front.
TEST(MainWindowLifecycleTest, LastLayoutLoadsWhicheverWindowComesFirst) {
    // When a log window becomes active before the designer, designer activation still loads the
    // layout and the step goes straight to 10. Only the main window is shown, with no maximize or
    // focus, and startUpFinished loads nothing more.
    Program logFirst;
    writeFile(logFirst.home / "layouts" / "sample.kqd", "");
    logFirst.life->mainWindowActivated();
    logFirst.life->logWindowActivated();  // a log of OpenLogs opened
    logFirst.life->designerActivated(false);
    EXPECT_EQ(logFirst.loaded.size(), 1u);
    EXPECT_EQ(logFirst.dm->activationStep, 10);
    EXPECT_EQ(logFirst.view.calls, (Strings{"showMain"}));
    logFirst.life->startUpFinished();
    EXPECT_EQ(logFirst.loaded.size(), 1u);

    // If the designer never becomes active, startUpFinished loads the layout itself and asks the
    // sample question. A later designer activation does not load again and moves the step to 20.
    Program neverActive;
    writeFile(neverActive.home / "layouts" / "sample.kqd", "");
    neverActive.life->mainWindowActivated();
    neverActive.ui.answers = {Answer::No};
    neverActive.life->startUpFinished();
    EXPECT_EQ(neverActive.loaded.size(), 1u);
    EXPECT_EQ(neverActive.ui.texts(), (Strings{MainWindowLifecycle::kSampleLogQuestion}));
    EXPECT_EQ(neverActive.dm->activationStep, 3);
    neverActive.life->designerActivated(false);  // later, by the user
    EXPECT_EQ(neverActive.loaded.size(), 1u);
    EXPECT_EQ(neverActive.dm->activationStep, 20);
}

// From step 1, answering No creates no sample log. With logsInFolder set, the question is not
// asked at all.
TEST(MainWindowLifecycleTest, NoSampleOfferWhenDeclinedOrLogsExist) {
    Program declined;
    declined.dm->activationStep = 1;
    declined.ui.answers = {Answer::No};
    declined.life->mainWindowActivated();
    EXPECT_TRUE(declined.adifFiles.empty());
    EXPECT_FALSE(declined.dm->logsInFolder);

    Program withLogs;
    withLogs.dm->logsInFolder = true;
    withLogs.dm->activationStep = 1;
    withLogs.life->mainWindowActivated();
    EXPECT_TRUE(withLogs.ui.shown.empty());
}

// With no file at layouts/sample.kqd, step 0 still moves to 1, but nothing is loaded.
TEST(MainWindowLifecycleTest, MissingLastLayoutIsNotLoaded) {
    Program p;
    p.dm->activationStep = 0;
    p.life->designerActivated(false);
    EXPECT_TRUE(p.loaded.empty());
    EXPECT_EQ(p.dm->activationStep, 1);
}

// A failing openPrintQueue during mainWindowCreated sets shutDown and drops the logs to open. The
// next activation then only closes the main window.
TEST(MainWindowLifecycleTest, FailedPrintQueueShutsTheMainWindow) {
    Program p;
    p.dm->operations().openPrintQueue = [] { return false; };
    p.life->mainWindowCreated({"a.kq7"});
    EXPECT_TRUE(p.dm->shutDown);
    EXPECT_TRUE(p.dm->logsToOpen.empty());
    p.life->mainWindowActivated();
    EXPECT_EQ(p.view.calls, (Strings{"close"}));
}

// Cancel keeps the program running, shows the designer and leaves kq7.ini unchanged. Yes saves
// once and allows closing, and No allows closing without saving.
TEST(MainWindowLifecycleTest, CancelledLayoutSaveKeepsRunningAndWritesNothing) {
    Program p;
    p.dm->layoutChanged = true;
    const std::string before = readFile(p.home / "kq7.ini");
    p.ui.answers = {Answer::Cancel};
    EXPECT_FALSE(p.life->queryClose());
    EXPECT_EQ(p.ui.texts(), (Strings{"Layout not saved! Save now?"}));
    EXPECT_EQ(p.view.calls, (Strings{"showDesigner"}));
    EXPECT_EQ(p.saves, 0);
    EXPECT_EQ(readFile(p.home / "kq7.ini"), before);

    p.ui.answers = {Answer::Yes};
    EXPECT_TRUE(p.life->queryClose());
    EXPECT_EQ(p.saves, 1);
    p.ui.answers = {Answer::No};
    EXPECT_TRUE(p.life->queryClose());
    EXPECT_EQ(p.saves, 1);
}

// close closes the log windows and hides batch input. It writes the sent mark, an empty received
// date as "0" and newLogFolder as KQLogPath, while logFolder keeps this run's folder.
TEST(MainWindowLifecycleTest, CloseWritesTheShutdownKeys) {
    Program p;
    p.dm->settings.qslSentMark = "D";
    p.dm->settings.qslReceivedDate.reset();
    p.dm->settings.newLogFolder = "/new/logs";
    p.life->close();
    EXPECT_EQ(p.view.calls, (Strings{"closeLogs", "hideBatch"}));
    EXPECT_EQ(p.dm->ini().readString("Print", "QSLsFlag", ""), "D");
    EXPECT_EQ(p.dm->ini().readString("System", "QSLrDate", ""), "0");
    EXPECT_EQ(p.dm->ini().readString("System", "KQLogPath", ""), "/new/logs");
    EXPECT_EQ(p.dm->settings.logFolder, (p.home / "logs").string());  // in effect next start
}

// Without a printer, queryClose does not ask about the layout, even when it has changed.
TEST(MainWindowLifecycleTest, NoPrinterNoLayoutQuestion) {
    Program p;
    p.dm->printerAvailable = false;
    p.dm->layoutChanged = true;
    EXPECT_TRUE(p.life->queryClose());
    EXPECT_TRUE(p.ui.shown.empty());
}

}  // namespace
