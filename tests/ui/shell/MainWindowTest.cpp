/*
 * Checks the main window as started through MainWindowProgram: status panels, frame layout, exit
 * writing its keys to kq7.ini, a cancelled close, a failed engine start, designer closing and
 * running without a printer. The Started fixture picks the kq7.ini text and whether a printer
 * exists, and each test reads widgets or ini keys back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"
#include "support/MainWindowProgram.h"
#include "support/QtApp.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/shell/MainWindow.h"

using kq::core::Answer;
using kq::core::ScriptedUserInterface;
using kq::core::DataModule;
using kq::test::readFile;
using kq::test::TempFolder;
using kq::ui::MainWindow;

namespace {

// A started program without a print queue of its own: data module, main
// window and, with a printer, the designer.
struct Started : kq::test::MainWindowProgram {
    // The print queue is always off here, and the designer is made only when a printer is present,
    // so without one designer stays empty.
    static Options options(const std::string& iniText, bool printer) {
        Options o;
        o.iniText = iniText;
        o.printers = printer;
        o.queue = false;
        o.designer = printer;
        return o;
    }
    // By default the program starts with an empty kq7.ini and a printer.
    explicit Started(const std::string& iniText = {}, bool printer = true)
        : MainWindowProgram(options(iniText, printer)) {}
};

TEST(MainWindowTest, StatusBarPanelsShowTheStartUpState) {
    // QSLsFlag=B appears as is in panel 3, while the received flag x is expected to show as "-" in
    // panel 4.
    Started s("[Print]\r\nQSLrFlag=x\r\nQSLsFlag=B\r\n");
    struct Panel {
        int number;
        int width;
        const char* text;
        const char* hint;
    };
    const Panel panels[] = {
        {1, 80, " Sort: Call", "Click to toggle Log Display (sorted by Call or Date)"},
        {2, 80, " Readonly", "Click to toggle the log mode (Edit/Readonly)"},
        {3, 80, " QSL sent: B", "Click to change QSL sent flag status"},
        {4, 80, " QSL rcvd: -", "Click to change QSL rcvd flag status"},
        // The start-up count gives way to the label count text, empty for no labels.
        {5, 136, "", "Click to show Print Queue information"},
    };
    // The panel number is streamed into each failure message so a mismatch names its panel.
    for (const auto& p : panels) {
        QLabel* label = s.form->statusPanel(p.number);
        EXPECT_EQ(label->width(), p.width) << p.number;
        EXPECT_EQ(label->text(), QString::fromLatin1(p.text)) << p.number;
        EXPECT_EQ(label->toolTip(), QString::fromLatin1(p.hint)) << p.number;
    }
    // Placeholders say what is missing instead of pretending.
    EXPECT_TRUE(s.form->statusPanel(6)->text().contains("print queue"));
}

TEST(MainWindowTest, FrameHoldsMenusToolbarsAndToolWindows) {
    Started s;
    QStringList menus;
    for (QAction* a : s.form->menuBar()->actions()) menus << a->text();
    // Menu titles keep the & marking their keyboard mnemonic.
    EXPECT_EQ(menus, (QStringList{"&File", "&Options", "&Search", "&Log", "&Windows", "&Help"}));
    EXPECT_EQ(s.form->MainToolbar->windowTitle(), "Main Toolbar");
    EXPECT_EQ(s.form->SearchToolbar->windowTitle(), "Search Toolbar");
    EXPECT_EQ(s.form->ManagerToolbar->windowTitle(), "Manager");
    EXPECT_EQ(s.form->KQPQWindow->windowTitle(), "Print Queue");
    EXPECT_EQ(s.form->QSOEditWindow->windowTitle(), "QSO Edit");
    EXPECT_EQ(s.form->SWLLogWindow->windowTitle(), "Answer SWL QSL's");
    EXPECT_EQ(s.form->BatchInputWindow->windowTitle(), "Batch Input");
    EXPECT_TRUE(s.form->isVisible());
    EXPECT_TRUE(s.form->KQPQWindow->isVisible());
    EXPECT_FALSE(s.form->QSOEditWindow->isVisible());
    EXPECT_FALSE(s.form->SearchToolbar->isVisible());  // no log open
    // The pick lists with the empty entry that searches every band and mode.
    EXPECT_EQ(s.form->SearchToolbar->BandComboBox->count(), 10);
    EXPECT_EQ(s.form->SearchToolbar->ModeComboBox->itemText(3), "RTTY");
    EXPECT_EQ(s.form->exitAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    // With no WindowSize key, the window starts at 40,40 with a size of 760 by 560.
    EXPECT_EQ(s.form->geometry(), QRect(40, 40, 760, 560));
}

TEST(MainWindowTest, ExitWritesTheShutdownKeysAndPlacement) {
    Started s("[KQForm]\r\nWindowSize=0 1 -1 -1 -1 -1 10 20 text 30\r\n");
    EXPECT_EQ(s.form->geometry(), QRect(40, 40, 560, 400));  // unusable value: the fallback
    // A sent mark changed in settings must reach QSLsFlag when the program exits.
    s.dm->settings.qslSentMark = "I";
    s.form->KQPQWindow->hide();
    int closed = 0;
    // Counting the closed signal proves that exit emits it exactly once.
    QObject::connect(s.form.get(), &MainWindow::closed, [&closed] { ++closed; });
    s.form->exitAction()->trigger();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s.form->isVisible());
    EXPECT_FALSE(s.designer->isVisible());
    auto& ini = s.dm->ini();
    EXPECT_EQ(ini.readString("Print", "QSLsFlag", ""), "I");
    EXPECT_EQ(ini.readString("System", "LastPQ", ""), (s.home / "kq7pq.dbf").string());
    // The first six fields are written back as read; the last four hold left, top, right and
    // bottom: 40+560=600 and 40+400=440.
    EXPECT_EQ(ini.readString("KQForm", "WindowSize", ""), "0 1 -1 -1 -1 -1 40 40 600 440");
    EXPECT_EQ(ini.readString("KQPQWindow", "Visible", ""), "0");
    EXPECT_EQ(ini.readString("KQPQWindow", "DockedTo", ""), "KQPQDock");

    // The next start puts the print queue window back as it was left.
    MainWindow next(*s.dm, {});
    EXPECT_FALSE(next.KQPQWindow->isVisible());
}

// With an unsaved layout and the designer hidden, answering Cancel to the save question makes
// close() return false; the designer is shown again and kq7.ini is left byte for byte as it was.
TEST(MainWindowTest, CancelledLayoutSaveKeepsTheProgramRunning) {
    Started s;
    s.dm->layoutChanged = true;
    s.designer->hide();
    const std::string before = readFile(s.home / "kq7.ini");
    s.ui.answers = {Answer::Cancel};
    EXPECT_FALSE(s.form->close());
    EXPECT_TRUE(s.form->isVisible());
    EXPECT_TRUE(s.designer->isVisible());
    EXPECT_EQ(readFile(s.home / "kq7.ini"), before);
    EXPECT_EQ(s.ui.texts().back(), "Layout not saved! Save now?");
}

// The data module's folder "gone" does not exist, so create() sets shutDown. Activation then hides
// the window, and the parent folder staying empty shows nothing was written, not even the folder
// itself.
TEST(MainWindowTest, FailedEngineStartClosesWithoutWritingSettings) {
    kq::test::qtApp();
    TempFolder parent;
    ScriptedUserInterface ui;
    DataModule dm(parent / "gone", ui);
    dm.create();
    ASSERT_TRUE(dm.shutDown);
    MainWindow form(dm, {});
    form.show();
    form.lifecycle().mainWindowActivated();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(std::filesystem::is_empty(parent.path()));
}

// close() on the designer returns false and only hides it; the test expects activationStep to move
// from 3 to 10.
TEST(MainWindowTest, ClosingTheDesignerOnlyHidesIt) {
    Started s;
    s.designer->show();
    s.dm->activationStep = 3;
    EXPECT_FALSE(s.designer->close());
    EXPECT_FALSE(s.designer->isVisible());
    EXPECT_EQ(s.dm->activationStep, 10);
}

// Without a printer no designer is made, its menu action is disabled and the first message shown
// is the printer warning.
TEST(MainWindowTest, WithoutPrinterThereIsNoDesigner) {
    Started s({}, false);
    EXPECT_FALSE(s.designer);
    EXPECT_FALSE(s.form->DesignerWindowAction->isEnabled());
    EXPECT_EQ(s.ui.texts().front(),
              "No printer installed!\r\nLabel Designer and printing will be disabled.");
}

}  // namespace
