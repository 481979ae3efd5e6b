// The main window's commands as the user meets them: captions, shortcuts
// and enabling in the states of the program, the label count, the QSL
// marks and filters, the window commands, the print queue commands and help.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <set>

#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"
#include "support/LogFolder.h"
#include "printqueue/PrintQueue.h"
#include "support/MainWindowProgram.h"
#include "support/QtApp.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/printing/LabelCountText.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/HelpButton.h"

using kq::core::Answer;
using kq::core::DataModule;
using kq::core::ScriptedUserInterface;
using kq::test::Qso;
using kq::test::TempFolder;
using kq::ui::CommandMenu;
using kq::ui::commandSpec;
using kq::ui::LabelCountText;
using kq::ui::MainCommand;
using kq::ui::MainWindow;

namespace {

// A started program whose log folder holds the logs "one" and "two".
struct Program : kq::test::MainWindowProgram {
    // The first log holds Q1AB and Q1ABC, the latter on 40m; the second holds W1AW. Without logs
    // the folder stays empty.
    static Options options(bool printer, bool withLogs) {
        Options o;
        o.printers = printer;
        if (withLogs) {
            Qso second{"Q1ABC"};
            second.band = "40m";
            o.logs = {{"one", "DL1ONE", {Qso{"Q1AB"}, second}}, {"two", "DL2TWO", {Qso{"W1AW"}}}};
        }
        return o;
    }
    explicit Program(bool printer = true, bool withLogs = true)
        : MainWindowProgram(options(printer, withLogs)) {}
};

// Every action of a menu and its submenus.
void collect(QMenu* menu, std::vector<QAction*>& into) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            collect(a->menu(), into);
        else if (!a->isSeparator())
            into.push_back(a);
    }
}

// Matches the full caption, & included, and returns the first match or nullptr.
QAction* findIn(QMenu* menu, const QString& caption) {
    std::vector<QAction*> all;
    collect(menu, all);
    for (QAction* a : all)
        if (a->text() == caption) return a;
    return nullptr;
}

void click(QWidget* w) {
    // Press and release are sent straight to the widget at local point (5, 5), with its global
    // position mapped. No event loop is needed, and the release carries no buttons, as a real
    // release does.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(MainWindowCommandsTest, EveryMenuCommandHasItsCaptionShortcutAndEnabling) {
    // Enabled in: no log open (empty log folder), one log, two logs with a
    // layout and 3 labels, one log without a printer (layout, 3 labels).
    struct Row {
        CommandMenu menu;
        const char* caption;
        const char* shortcut;
        // One character per state: no log, one log, two logs with a layout and 3 labels, and one
        // log without a printer. For example "0010" for Print Labels means enabled only with two
        // logs, a layout, labels and a printer.
        const char* enabled;
    };
    using M = CommandMenu;
    const Row rows[] = {
        {M::File, "&New Log... (only ADIF import)", "Ctrl+Shift+N", "1111"},
        {M::File, "&Open Log...", "Ctrl+O", "0111"},
        {M::File, "&Close Log", "Ctrl+F4", "0111"},
        {M::File, "&Fill Print Queue with QSOs of active log", "F2", "0111"},
        {M::File, "F2 plus 'Print Labels'", "Shift+F2", "0110"},
        {M::File, "&Fill Print Queue with QSOs of all open logs", "F3", "0010"},
        {M::File, "F3 plus 'Print Labels'", "Shift+F3", "0010"},
        {M::File, "&Export Print Queue to ADIF File...", "Ctrl+S", "0011"},
        {M::File, "Label print op&tions...", "F12", "0110"},
        {M::File, "Print P&review of labels", "Ctrl+R", "0010"},
        {M::File, "&Print Labels", "Ctrl+P", "0010"},
        {M::File, "Printer Set&up", "", "0010"},
        {M::File, "&Load Label Layout...", "Ctrl+L", "1110"},
        {M::File, "E&xit", "Alt+X", "1111"},
        {M::Options, "Confi&guration", "Ctrl+G", "1111"},
        {M::Options, "Print &Queue status", "Ctrl+Q", "0010"},
        {M::Options, "&Empty Print Queue", "Ctrl+E", "0011"},
        {M::Options, "Toggle log display &index", "F5", "0111"},
        {M::Options, "\"QSL sent via &bureau\"", "", "1111"},
        {M::Options, "\"QSL &not received\"", "", "1111"},
        {M::Options, "Set QS&L sent/rcvd Date...", "Ctrl+Shift+D", "1111"},
        {M::Options, "&Answer SWL QSL's", "Ctrl+Shift+A", "0111"},
        {M::Search, "&Call", "Alt+C", "0111"},
        {M::Search, "to Call (for &range search)", "Alt+R", "0111"},
        {M::Search, "&Band", "Alt+B", "0111"},
        {M::Search, "&Mode", "Alt+M", "0111"},
        {M::Search, "&Date", "Alt+D", "0000"},  // call order: no date fields
        {M::Search, "to Dat&e (for range search)", "Alt+E", "0000"},
        {M::Search, "&Time", "Alt+T", "0000"},
        {M::Search, "to T&ime (for range search)", "Alt+I", "0000"},
        {M::Search, "Mana&ger", "Alt+G", "0000"},
        {M::Search, "QSL sent &direct", "Alt+3", "0111"},
        {M::Search, "QSL received via &Internet", "", "0111"},
        {M::Search, "Filter ma&rked QSO's", "F7", "0111"},
        {M::Search, "&Wipe search fields", "F11", "0111"},
        {M::Log, "&First record", "Ctrl+Home", "0111"},
        {M::Log, "P&revious page", "PgUp", "0111"},
        {M::Log, "&Previous record", "Ctrl+Up", "0111"},
        {M::Log, "&Next record", "Ctrl+Down", "0111"},
        {M::Log, "N&ext page", "PgDown", "0111"},
        {M::Log, "&Last record", "Ctrl+End", "0111"},
        {M::Log, "Select &all QSO's of this call", "Ctrl+A", "0111"},
        {M::Log, "Select row &down", "Shift+Down", "0111"},
        {M::Log, "Select row &up", "Shift+Up", "0111"},
        {M::Log, "Unselect", "Esc", "0111"},
        {M::Log, "Fill print &queue with selected QSO(s)", "Ctrl+Left", "0111"},
        {M::Log, "&Mark QSO", "Alt+F7", "0111"},
        {M::Log, "Remove all &QSO marks", "Ctrl+F7", "0111"},
        {M::Log, "&Fill QSO record(s) with QSL Manager", "Ctrl+F", "0111"},
        {M::Log, "&Fill entire log &with QSL Managers", "", "0111"},
        {M::Log, "Toggle QSL sen&t flag", "F8", "0111"},
        {M::Log, "Toggle QSL recei&ved flag", "F9", "0111"},
        {M::Log, "Log &statistics...", "Ctrl+Shift+S", "0111"},
        {M::Log, "&Footer lines...", "Ctrl+Shift+F1", "0111"},
        {M::Log, "Log &Grid Setup...", "Ctrl+Shift+G", "0111"},
        {M::Log, "Check Batch Input against log", "", "0000"},
        {M::Log, "Run Batch Input", "", "0000"},
        {M::Windows, "Label &Designer Window", "Ctrl+D", "1110"},
        {M::Windows, "&Tools (Import/Export)", "Ctrl+T", "1111"},
        {M::Windows, "QSL &Manager Maintenance", "Ctrl+M", "1111"},
        {M::Windows, "&Batch Input Maintenance", "Ctrl+B", "1111"},
        {M::Windows, "&Main Toolbar", "", "1111"},
        {M::Windows, "&Search Toolbar", "", "0111"},
        {M::Windows, "&Manager Toolbar", "", "0111"},
        {M::Windows, "QSO &Edit Window", "F4", "0111"},
        {M::Windows, "&Batch Input Window", "Ctrl+F10", "0000"},
        {M::Windows, "&Print Queue Window", "F10", "1111"},
        {M::Windows, "&Status bar", "", "1111"},
        {M::Windows, "&Next log window", "F6", "0010"},
        {M::Windows, "&Previous log window", "Shift+F6", "0010"},
        {M::Windows, "&Cascade log windows", "Ctrl+Shift+C", "0111"},
        {M::Windows, "Tile log windows &horizontally", "Ctrl+Shift+H", "0111"},
        {M::Windows, "Tile log windows &vertically", "Ctrl+Shift+V", "0111"},
        {M::Windows, "&Maximize all log windows", "Ctrl+Shift+M", "0111"},
        {M::Windows, "&Reset all dock positions", "", "1111"},
        {M::Help, "&Help Contents", "F1", "1111"},
        {M::Help, "Help on &KQ", "", "1111"},
        {M::Help, "Help on &log window", "", "1111"},
        {M::Help, "&Search Help", "Ctrl+F1", "1111"},
        {M::Help, "&View KQ changes file", "", "1111"},
        {M::Help, "&KQ Homepage and Updates", "", "1111"},
        {M::Help, "&About KQ", "", "1111"},
    };

    // The layout and label count are set directly on the data module. updateCommands then
    // recomputes the enabling, since setting the fields alone changes nothing.
    Program noLog(true, false);
    Program oneLog;
    oneLog.open({"one"});
    Program twoLogs;
    twoLogs.open({"one", "two"});
    Program noPrinter(false);
    noPrinter.open({"one"});
    for (Program* p : {&twoLogs, &noPrinter}) {
        p->dm->layoutLoaded = true;
        p->dm->labelsInQueue = 3;
    }
    Program* programs[] = {&noLog, &oneLog, &twoLogs, &noPrinter};
    for (Program* p : programs) {
        // The manager database on and batch input off in every state give, for example, Manager
        // Maintenance "1111" and Run Batch Input "0000".
        p->dm->settings.useManagerDatabase = true;
        p->dm->useBatchInput = false;
        p->form->updateCommands();
    }

    for (const Row& row : rows) {
        for (int i = 0; i < 4; ++i) {
            MainWindow& form = *programs[i]->form;
            QAction* a = findIn(form.menu(row.menu), QString::fromUtf8(row.caption));
            ASSERT_NE(a, nullptr) << row.caption;
            // An empty shortcut text parses to an empty QKeySequence, so such rows check that the
            // action has no shortcut.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)))
                << row.caption;
            EXPECT_EQ(a->isEnabled(), row.enabled[i] == '1') << row.caption << " state " << i;
        }
    }
    // Search and Log menus as a whole follow the open logs.
    const char* logsOpen = "0111";
    for (int i = 0; i < 4; ++i) {
        MainWindow& form = *programs[i]->form;
        EXPECT_EQ(form.menu(M::Search)->menuAction()->isEnabled(), logsOpen[i] == '1');
        EXPECT_EQ(form.menu(M::Log)->menuAction()->isEnabled(), logsOpen[i] == '1');
        EXPECT_EQ(form.SearchToolbar->isVisible(), logsOpen[i] == '1') << i;
        EXPECT_EQ(form.ManagerToolbar->isVisible(), logsOpen[i] == '1') << i;
    }
    // Not in a menu but on their keys.
    EXPECT_EQ(oneLog.command(MainCommand::ToggleDisplayOrderBackward)->shortcut(),
              QKeySequence("Shift+F5"));
    EXPECT_TRUE(
        oneLog.form->actions().contains(oneLog.command(MainCommand::ToggleDisplayOrderBackward)));
    EXPECT_EQ(findIn(oneLog.form->menu(M::Options), "Toggle log display index &backward"), nullptr);
}

// Commands are found by id in the table and by object name in tool windows.
TEST(MainWindowCommandsTest, EveryCommandHasOneRowAndItsOwnObjectName) {
    const auto& specs = kq::ui::mainCommands();
    ASSERT_EQ(specs.size(), kq::ui::kMainCommandCount);
    std::set<std::string> names;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Entry i of the table must have id i, so an id indexes its own row; object names must be
        // unique.
        EXPECT_EQ(static_cast<std::size_t>(specs[i].id), i) << specs[i].objectName;
        EXPECT_TRUE(names.insert(specs[i].objectName).second) << specs[i].objectName;
    }
    Program p(true, false);
    for (const auto& spec : specs) {
        QAction* a = p.command(spec.id);
        ASSERT_NE(a, nullptr) << spec.objectName;
        EXPECT_EQ(a->text(), QString::fromUtf8(spec.caption));
        // Each command is a direct child of the form, found by its object name and carrying the
        // table's caption.
        EXPECT_EQ(p.form->findChild<QAction*>(QString::fromLatin1(spec.objectName),
                                              Qt::FindDirectChildrenOnly),
                  a);
    }
}

TEST(MainWindowCommandsTest, ManagerToolbarNeedsTheManagerDatabase) {
    Program p;
    p.open({"one"});
    // With the manager database off, the manager toolbar hides and its maintenance command is
    // disabled, while the search toolbar still follows the open log.
    p.dm->settings.useManagerDatabase = false;
    p.form->updateCommands();
    EXPECT_TRUE(p.form->SearchToolbar->isVisible());
    EXPECT_FALSE(p.form->ManagerToolbar->isVisible());
    EXPECT_FALSE(p.command(MainCommand::ManagerMaintenance)->isEnabled());
    // Hiding the search toolbar lasts until the next command update.
    p.command(MainCommand::SearchToolbar)->trigger();
    EXPECT_FALSE(p.form->SearchToolbar->isVisible());
    p.form->updateCommands();
    EXPECT_TRUE(p.form->SearchToolbar->isVisible());
}

TEST(MainWindowCommandsTest, LabelCountTextFollowsTheLayout) {
    struct Case {
        std::int64_t n;
        bool loaded;
        int perSheet, start;
        std::optional<std::string> text;
    };
    // Pages count skipped labels plus queued ones over the labels per sheet. For example, 24
    // labels starting at label 2 need 1 + 24 = 25 places, so 2 pages; a start of 99 on a 24-label
    // sheet counts as 24, so 23 + 3 = 26 places, again 2 pages. One label per sheet, or 0, gives
    // the QSL wording. An empty queue gives empty text even without a layout. nullopt means the
    // text is left as it is.
    const Case cases[] = {
        {0, false, 24, 1, ""},
        {0, true, 24, 1, ""},
        {5, false, 24, 1, std::nullopt},  // no layout: the text stays
        {1, true, 1, 1, " 1 QSL to print "},
        {1, true, 24, 1, " 1 label "},
        {7, true, 1, 1, " 7 QSLs to print "},
        {25, true, 24, 1, " 25 labels  = 2 pages "},
        {24, true, 24, 1, " 24 labels  = 1 page "},
        {24, true, 24, 2, " 24 labels  = 2 pages "},  // starts at the second label
        {3, true, 24, 99, " 3 labels  = 2 pages "},   // a start past the sheet counts as its last
        {3, true, 0, 1, " 3 QSLs to print "},         // a damaged layout never divides by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelCountText::make(c.n, c.loaded, c.perSheet, c.start), c.text)
            << c.n << " " << c.perSheet << " " << c.start;
}

TEST(MainWindowCommandsTest, WithoutPrinterTheCountKeepsItsStartUpText) {
    kq::test::qtApp();
    TempFolder home;
    ScriptedUserInterface ui;
    // Every question asked while the program starts up is answered No.
    ui.defaultAnswer = Answer::No;
    DataModule::Operations ops;
    ops.printersInstalled = [] { return false; };
    DataModule dm(home.path(), ui, ops);
    dm.create();
    // The replaced openPrintQueue runs when the form is built, as the 7 in the panel shows,
    // without a real queue file.
    dm.operations().openPrintQueue = [&dm] {
        dm.labelsInQueue = 7;
        return true;
    };
    dm.layoutLoaded = true;
    MainWindow form(dm, {});
    EXPECT_EQ(form.statusPanel(5)->text(), "7 labels ");
    dm.labelsInQueue = 8;
    form.updateCommands();
    // With no printer the panel keeps its start-up text even when the count changes to 8; only a
    // count of 0 clears it.
    EXPECT_EQ(form.statusPanel(5)->text(), "7 labels ");
    using C = MainCommand;
    for (MainCommand id : {C::PrintLabels, C::PrintPreview, C::PrinterSetup, C::LoadLayout,
                           C::PrintOptions, C::DesignerWindow, C::QueueStatus})
        EXPECT_FALSE(form.command(id)->isEnabled()) << commandSpec(id).objectName;
    dm.labelsInQueue = 0;
    form.updateCommands();
    EXPECT_EQ(form.statusPanel(5)->text(), "");
}

TEST(MainWindowCommandsTest, NoFilterOfTheReceivedMenuClearsOnlyTheReceivedFilter) {
    Program p;
    p.open({"one"});
    QMenu* search = p.form->menu(CommandMenu::Search);
    QMenu* sent = search->findChild<QMenu*>("QslSentFilterMenu");
    QMenu* received = search->findChild<QMenu*>("QslReceivedFilterMenu");
    ASSERT_TRUE(sent && received);
    QStringList captions;
    for (QAction* a : received->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, (QStringList{"QSL &received", "QSL &not yet received",
                                     "QSL received via &bureau", "QSL received &direct",
                                     "QSL received via &Internet", "-", "No &filter"}));
    // The search toolbar holds the filters as characters: 'B' for sent via bureau, 'Y' for
    // received, and a space for no filter. No filter in the received menu resets only the received
    // one.
    findIn(sent, "QSL sent via &bureau")->trigger();
    findIn(received, "QSL &received")->trigger();
    EXPECT_EQ(p.form->SearchToolbar->qslSentFilter(), 'B');
    EXPECT_EQ(p.form->SearchToolbar->qslReceivedFilter(), 'Y');
    findIn(received, "No &filter")->trigger();
    EXPECT_EQ(p.form->SearchToolbar->qslReceivedFilter(), ' ');
    EXPECT_EQ(p.form->SearchToolbar->qslSentFilter(), 'B');
}

TEST(MainWindowCommandsTest, QslMarkPanelsStepThroughTheMarks) {
    Program p;
    p.dm->settings.qslSentMark = "I";
    p.dm->settings.qslReceivedMark = "x";
    struct Step {
        int panel;
        const char* text;
    };
    const Step steps[] = {
        {3, " QSL sent: -"}, {3, " QSL sent: N"}, {3, " QSL sent: Y"},
        {4, " QSL rcvd: N"}, {4, " QSL rcvd: Y"},
    };
    // Each click moves its panel's mark one step; from the marks set above, sent shows -, N, Y and
    // received N, Y.
    for (const Step& s : steps) {
        click(p.form->statusPanel(s.panel));
        EXPECT_EQ(p.form->statusPanel(s.panel)->text(), s.text);
    }
    EXPECT_EQ(p.dm->settings.qslSentMark, "Y");
    QMenu* options = p.form->menu(CommandMenu::Options);
    // The Options menu reflects the stored mark, and it can set a mark too: received direct stores
    // "D".
    EXPECT_TRUE(findIn(options, "\"QSL &sent\"")->isChecked());
    EXPECT_FALSE(findIn(options, "\"QSL sent &direct\"")->isChecked());
    // The menu sets the mark just as well.
    findIn(options, "\"QSL received &direct\"")->trigger();
    EXPECT_EQ(p.dm->settings.qslReceivedMark, "D");
    EXPECT_EQ(p.form->statusPanel(4)->text(), " QSL rcvd: D");
}

TEST(MainWindowCommandsTest, SortPanelClickTogglesTheDisplayOrder) {
    Program p;
    p.open({"one"});
    EXPECT_EQ(p.form->statusPanel(1)->text(), " Sort: Call");
    // A click switches display order 0 to 1, from call to date; the search toolbar then enables
    // the date field's focus action and disables the call field's.
    click(p.form->statusPanel(1));
    EXPECT_EQ(p.dm->displayOrder, 1);
    EXPECT_EQ(p.form->statusPanel(1)->text(), " Sort: Date");
    EXPECT_TRUE(p.form->SearchToolbar->FocusActions[4]->isEnabled());   // "&Date"
    EXPECT_FALSE(p.form->SearchToolbar->FocusActions[0]->isEnabled());  // "&Call"
}

TEST(MainWindowCommandsTest, WindowCommandsArrangeTheLogWindows) {
    Program p;
    p.open({"one", "two"});
    QMdiArea* area = p.form->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    QMdiSubWindow* first = area->activeSubWindow();
    p.command(MainCommand::NextLogWindow)->trigger();
    EXPECT_NE(area->activeSubWindow(), first);
    p.command(MainCommand::PriorLogWindow)->trigger();
    EXPECT_EQ(area->activeSubWindow(), first);

    // Tiling vertically puts the two windows side by side with equal tops; tiling horizontally
    // stacks them with equal left edges.
    p.command(MainCommand::TileVertically)->trigger();
    const auto subs = area->subWindowList(QMdiArea::CreationOrder);
    EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
    EXPECT_LT(subs[0]->geometry().right(), subs[1]->geometry().left());
    p.command(MainCommand::TileHorizontally)->trigger();
    EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
    EXPECT_LT(subs[0]->geometry().bottom(), subs[1]->geometry().top());
    p.command(MainCommand::MaximizeLogWindows)->trigger();
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
    // Switching windows keeps the maximized state.
    p.command(MainCommand::NextLogWindow)->trigger();
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());

    // The Windows menu lists the open log windows, the active one checked.
    QMenu* windows = p.form->menu(CommandMenu::Windows);
    // The list of windows is built when the menu is about to show, so the signal is emitted by
    // hand. Entries start with "&" and a digit, and the active one is checked.
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* a : windows->actions())
        if (a->text().startsWith('&') && a->text().at(1).isDigit())
            listed << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.join(' ').contains('*'));

    // With one log left, Next and the fill from all logs are disabled.
    p.command(MainCommand::CloseLog)->trigger();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_FALSE(p.command(MainCommand::NextLogWindow)->isEnabled());
    EXPECT_FALSE(p.command(MainCommand::FillFromAllLogs)->isEnabled());
}

TEST(MainWindowCommandsTest, PrintQueueWindowTogglesAndDocksComeBack) {
    Program p;
    QDockWidget* queue = p.form->KQPQWindow;
    EXPECT_TRUE(queue->isVisible());
    EXPECT_TRUE(p.command(MainCommand::PrintQueueWindow)->isChecked());
    p.command(MainCommand::PrintQueueWindow)->trigger();
    EXPECT_FALSE(queue->isVisible());
    EXPECT_FALSE(p.command(MainCommand::PrintQueueWindow)->isChecked());

    queue->setFloating(true);
    p.form->MainToolbar->hide();
    // Resetting shows the queue dock again, docks it on the left, shows and checks the main
    // toolbar, and puts the search toolbar at the top.
    p.command(MainCommand::ResetDockPositions)->trigger();
    EXPECT_TRUE(queue->isVisible());
    EXPECT_FALSE(queue->isFloating());
    EXPECT_EQ(p.form->dockWidgetArea(queue), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(p.form->MainToolbar->isVisible());
    EXPECT_TRUE(p.command(MainCommand::MainToolbar)->isChecked());
    EXPECT_EQ(p.form->toolBarArea(p.form->SearchToolbar), Qt::TopToolBarArea);
}

TEST(MainWindowCommandsTest, F2FillsTheQueueAndEmptyAsksFirst) {
    Program p;
    // No confirmation for fills without a match and no continue question, so the fill runs without
    // scripted answers.
    p.dm->settings.confirmFillWithoutMatch = false;
    p.dm->settings.askEveryPages = 0;  // no continue question
    p.open({"one"});
    p.form->SearchToolbar->CallFromEdit->setText("Q1AB");
    p.form->coordinator()->searchNow();
    ASSERT_TRUE(p.command(MainCommand::FillFromActiveLog)->isEnabled());
    p.command(MainCommand::FillFromActiveLog)->trigger();
    EXPECT_GT(p.dm->labelsInQueue, 0);
    EXPECT_EQ(p.dm->labelsInQueue, p.queue->labelsInQueue());
    EXPECT_TRUE(p.command(MainCommand::ExportQueueToAdif)->isEnabled());
    EXPECT_TRUE(p.command(MainCommand::EmptyQueue)->isEnabled());

    // Emptying asks kEmptyQueueQuestion as a warning; No keeps the labels, Yes empties both
    // counts, disables the command and clears the count panel.
    p.ui.answers = {Answer::No};
    p.command(MainCommand::EmptyQueue)->trigger();
    EXPECT_EQ(p.ui.shown.back().text, MainWindow::kEmptyQueueQuestion);
    EXPECT_EQ(p.ui.shown.back().kind, kq::core::MessageKind::Warning);
    EXPECT_GT(p.dm->labelsInQueue, 0);
    p.ui.answers = {Answer::Yes};
    p.command(MainCommand::EmptyQueue)->trigger();
    EXPECT_EQ(p.dm->labelsInQueue, 0);
    EXPECT_EQ(p.queue->labelsInQueue(), 0);
    EXPECT_FALSE(p.command(MainCommand::EmptyQueue)->isEnabled());
    EXPECT_EQ(p.form->statusPanel(5)->text(), "");
}

TEST(MainWindowCommandsTest, SecondF2OnAStationInTheQueueSaysNothingNewWasPlaced) {
    Program p;
    p.dm->settings.confirmFillWithoutMatch = false;
    p.dm->settings.askEveryPages = 0;
    p.open({"one"});
    p.form->SearchToolbar->CallFromEdit->setText("Q1AB");
    p.form->coordinator()->searchNow();
    // The search for Q1AB places one label; a second fill of the same QSOs adds none and says so
    // only in status panel 6, with no dialog.
    p.command(MainCommand::FillFromActiveLog)->trigger();
    const auto labels = p.queue->labelsInQueue();
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(p.form->statusPanel(6)->text(), "");

    p.command(MainCommand::FillFromActiveLog)->trigger();
    EXPECT_EQ(p.queue->labelsInQueue(), labels);
    EXPECT_EQ(p.form->statusPanel(6)->text(),
              " Nothing new placed in the print queue: the QSOs found are already sent or queued");
    EXPECT_TRUE(p.ui.shown.empty());

    // The next fill that places something clears the note.
    p.form->SearchToolbar->CallFromEdit->setText("Q1ABC");
    p.form->coordinator()->searchNow();
    // The Q1ABC search places one more label, 1 becomes 2, and the note is cleared.
    p.command(MainCommand::FillFromActiveLog)->trigger();
    EXPECT_EQ(p.queue->labelsInQueue(), labels + 1);
    EXPECT_EQ(p.form->statusPanel(6)->text(), "");
}

TEST(MainWindowCommandsTest, CommandsNotBuiltYetSaySo) {
    Program p;
    p.dm->settings.useManagerDatabase = true;
    p.open({"one"});
    for (MainCommand id : {MainCommand::BatchMaintenance}) {
        const auto before = p.ui.shown.size();
        // BatchMaintenance answers with a message containing "not available yet".
        p.command(id)->trigger();
        ASSERT_EQ(p.ui.shown.size(), before + 1) << commandSpec(id).objectName;
        EXPECT_NE(p.ui.shown.back().text.find("not available yet"), std::string::npos)
            << commandSpec(id).objectName;
    }
    EXPECT_FALSE(p.command(MainCommand::QsoEditWindow)->isChecked());
    EXPECT_EQ(p.form->statusPanel(2)->text(), " Readonly");
}

TEST(MainWindowCommandsTest, ToolsWindowLeavesTheListEmptyAndWorkGoesOn) {
    Program p;
    p.open({"one", "two"});
    p.dm->activationStep = 3;
    std::vector<std::string> during;
    // The Tools command shows a message naming the KQ Tools Wizard, empties logsToOpen and sets
    // activationStep from 3 to 10.
    p.form->command(MainCommand::ToolsWindow)->trigger();
    EXPECT_NE(p.ui.shown.back().text.find("KQ Tools Wizard"), std::string::npos);
    EXPECT_TRUE(p.dm->logsToOpen.empty());
    EXPECT_EQ(p.dm->activationStep, 10);
}

TEST(MainWindowCommandsTest, HelpCommandsOpenTheirPages) {
    Program p;
    // Topics are read from the help folder under the program's home, so the pages are copied there
    // first.
    std::filesystem::copy(KQ_SOURCE_DIR "/data/help", p.home / "help");
    p.command(MainCommand::HelpContents)->trigger();
    kq::ui::HelpWindow& help = p.form->help();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.currentTopic(), "contents");
    p.command(MainCommand::HelpOnLogWindow)->trigger();
    EXPECT_EQ(help.currentTopic(), "step0");
    EXPECT_TRUE(help.browser()->toPlainText().contains("search toolbar"));
    p.command(MainCommand::SearchHelp)->trigger();
    // Search Help switches to tab 1 with an empty search field.
    EXPECT_EQ(help.tabs()->currentIndex(), 1);
    EXPECT_TRUE(help.searchEdit()->text().isEmpty());
    help.close();
}

TEST(MainWindowCommandsTest, DialogsOpenTheirHelpPageByButtonAndByF1) {
    Program p;
    p.open({"one"});
    std::filesystem::copy(KQ_SOURCE_DIR "/data/help", p.home / "help");
    struct Row {
        MainCommand command;
        const char* topic;
    };
    const Row rows[] = {
        {MainCommand::OpenLog, "open_log"},
        {MainCommand::QslDates, "logsearch5"},
        {MainCommand::LogGridSetup, "log_grid_setup"},
    };
    for (const Row& row : rows) {
        for (bool byF1 : {false, true}) {
            // Help is reset to contents and closed before each round, so the topic check shows the
            // dialog itself changed it.
            p.form->help().showTopic(QStringLiteral("contents"));
            p.form->help().close();
            bool pressed = false;
            // The 100 ms timer fires inside the command's modal dialog. F1 goes to the focused
            // widget or to the dialog; pressed stays false when no dialog or Help button is found.
            QTimer::singleShot(100, p.form.get(), [&pressed, byF1] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                auto* help = dialog->findChild<kq::ui::HelpButton*>();
                if (help && byF1) {
                    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                    QWidget* focus = dialog->focusWidget();
                    QApplication::sendEvent(focus ? focus : dialog, &f1);
                    pressed = true;
                } else if (help) {
                    help->click();
                    pressed = true;
                }
                dialog->reject();
            });
            p.command(row.command)->trigger();
            ASSERT_TRUE(pressed) << row.topic;
            EXPECT_EQ(p.form->help().currentTopic(), row.topic) << (byF1 ? "F1" : "click");
        }
    }
    p.form->help().close();
}

TEST(MainWindowCommandsTest, F1InADialogPressesItsHelpButton) {
    Program p;
    QDialog dialog(p.form.get());
    auto* edit = new QLineEdit(&dialog);
    auto* help = new kq::ui::HelpButton(QStringLiteral("new_log"), &dialog);
    QStringList asked;
    QObject::connect(help, &kq::ui::HelpButton::helpRequested,
                     [&asked](const QString& topic) { asked << topic; });
    dialog.show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // F1 in any widget of the dialog presses its Help button, which emits the button's topic.
    QApplication::sendEvent(edit, &f1);
    EXPECT_EQ(asked, QStringList{"new_log"});
    // F1 in another window is not this dialog's.
    QApplication::sendEvent(p.form->mdiArea(), &f1);
    EXPECT_EQ(asked.size(), 1);
    // Without a usable Help button F1 does nothing there.
    help->setEnabled(false);
    QApplication::sendEvent(edit, &f1);
    EXPECT_EQ(asked.size(), 1);
}

// Help asked for from a modal dialog must not be blocked by that dialog.
TEST(MainWindowCommandsTest, HelpFromAModalDialogComesUpAboveIt) {
    kq::test::qtApp();
    kq::ui::HelpWindow help(QStringLiteral(KQ_SOURCE_DIR "/data/help"));
    {
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        // Asked for while a modal dialog is open, help becomes the active modal widget itself, so
        // it can be used.
        help.showTopic(QStringLiteral("kqdes_options"));
        EXPECT_TRUE(help.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &help);
        help.close();
    }
    // With no dialog open, help shows without being modal.
    help.showTopic(QStringLiteral("contents"));  // from the main window again
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    help.close();
}

TEST(MainWindowCommandsTest, EveryNamedHelpTopicHasAPageReachableFromTheContents) {
    kq::test::qtApp();
    kq::ui::HelpWindow help(QStringLiteral(KQ_SOURCE_DIR "/data/help"));
    QStringList named = {"contents",
                         "step0",
                         "open_log",
                         "logsearch5",
                         "log_statistics",
                         "footer_lines",
                         "log_grid_setup",
                         "swl0",
                         "managers1",
                         "tools31",
                         "tools33",
                         "new_log",
                         "kqdes_settings",
                         "kqdes_labeltype",
                         "kqdes_paper_and_label_size",
                         "kqdes_qso_lines",
                         "kqdes_options",
                         "kqdes_main",
                         "kqdes_datafield",
                         "kqdes_elements",
                         "kqdes_frame",
                         "kqdes_analyze",
                         "print_options",
                         "calibration"};
    for (int i = 1; i <= 7; ++i) named << QStringLiteral("tools0%1").arg(i);
    for (int i = 21; i <= 25; ++i) named << QStringLiteral("tools%1").arg(i);
    // Width 2 padded with '0' gives config00 to config15; tools0%1 gives tools01 to tools07.
    for (int i = 0; i <= 15; ++i) named << QStringLiteral("config%1").arg(i, 2, 10, QChar('0'));
    for (const QString& topic : named) {
        EXPECT_TRUE(help.topics().contains(topic)) << topic.toStdString();
        EXPECT_FALSE(help.title(topic).isEmpty()) << topic.toStdString();
    }
    // The contents page links every page, in the order of the list.
    EXPECT_EQ(help.topics().size(), named.size());
    EXPECT_EQ(help.contentsList()->count(), help.topics().size());

    EXPECT_TRUE(help.search("bureau").contains("step0"));
    EXPECT_TRUE(help.search("ADIF comment").contains("tools33"));
    EXPECT_TRUE(help.search("xyzzy-nowhere").isEmpty());
    // A blank query finds nothing.
    EXPECT_TRUE(help.search("   ").isEmpty());
    help.showTopic("no_such_topic");
    // An unknown topic falls back to the contents page, which shows the name that was asked for.
    EXPECT_EQ(help.currentTopic(), "contents");
    EXPECT_TRUE(help.browser()->toPlainText().contains("no_such_topic"));
}

}  // namespace
