/*
 * Builds the program's main window and connects it to the DataModule, to the log window
 * coordinator and, when a print queue service exists, to the queue, the SWL window, the print
 * controller and the fill commands. Each command is a QAction built from its spec in
 * mainCommands(). Menus and toolbars fetch commands through command(), so createCommands runs
 * first, and createStatusBar needs the coordinator made in createToolWindows. Handlers are
 * attached through run(), which first stores a half-typed QSO and shows any exception as an error.
 * After each change, updateCommands reads a CommandState snapshot from the DataModule and the
 * windows and enables every command by its rule. The closing_ flag stops command updates and
 * activations while the window closes or is destroyed.
 */
#include "ui/shell/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <filesystem>

#include "convert/ConversionWizard.h"
#include "core/WindowPlacement.h"
#include "logs/LogSession.h"
#include "logs/QslMarks.h"
#include "managers/ManagerLogFill.h"
#include "printqueue/FillCommands.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/SwlTable.h"
#include "ui/config/ConfigurationDialog.h"
#include "ui/convert/ConversionWizardDialog.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/QsoEditWindow.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/managers/ManagerField.h"
#include "ui/printing/FillContinueDialog.h"
#include "ui/printing/LabelCountText.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/PrintQueuePanel.h"
#include "ui/printing/SwlWindow.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/SplashWindow.h"
#include "ui/widgets/QtText.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initIconResources() { Q_INIT_RESOURCE(kqicons); }

namespace kq::ui {

namespace {

// Builds a resource path: "printer" becomes ":/icons/printer-symbolic.svg".
QIcon icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1-symbolic.svg").arg(QLatin1String(name)));
}

// The QSL mark commands: caption and the flag each writes.
struct QslMark {
    const char* caption;
    const char* flag;
};
// Each table has six entries in menu order, which createQslMarkMenu relies on. The last entry,
// "-", is "No changes".
constexpr QslMark kSentMarks[] = {
    {"\"QSL &sent\"", "Y"},     {"\"QSL sent via &bureau\"", "B"},   {"\"QSL sent &direct\"", "D"},
    {"\"QSL &not sent\"", "N"}, {"\"QSL sent via &Internet\"", "I"}, {"No &changes", "-"},
};
constexpr QslMark kReceivedMarks[] = {
    {"\"QSL &received\"", "Y"},
    {"\"QSL received via &bureau\"", "B"},
    {"\"QSL received &direct\"", "D"},
    {"\"QSL &not received\"", "N"},
    {"\"QSL received via &Internet\"", "I"},
    {"No &changes", "-"},
};

}  // namespace

MainWindow::MainWindow(core::DataModule& dm, const std::vector<std::string>& arguments,
                       Services services, QWidget* parent)
    : QMainWindow(parent), dm_(dm), services_(services), lifecycle_(dm, *this) {
    // Must run before the first icon() call, because the icons come from this resource.
    initIconResources();
    setObjectName("KQForm");
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(icon("document-print"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MDIArea");
    // Stepping through log windows follows the order in which they were opened, not the order of
    // recent use.
    mdiArea_->setActivationOrder(QMdiArea::CreationOrder);
    setCentralWidget(mdiArea_);
    createCommands();
    createMenus();
    createToolWindows();
    createMainToolbar();
    createSearchMenu();
    createStatusBar();
    connectCommands();
    // An application-wide filter sees close events of every window, which the manager fill needs,
    // as well as clicks on the status panels.
    qApp->installEventFilter(this);
    // When the DataModule has asked for shutdown, the window stays built but no operation,
    // placement or queue panel is set up.
    if (dm_.shutDown) return;

    // The operations that need this window.
    auto& ops = dm_.operations();
    // The names are handed over through dm_.logsToOpen, which the coordinator reads.
    ops.openLogWindows = [this](const std::vector<std::string>& names) {
        dm_.logsToOpen = names;
        coordinator_->openLogs();
    };
    if (services_.engine)
        ops.newLogFromAdif = [this](const std::string& file) { return newLogFromAdif(file); };
    if (services_.queue) {
        printqueue::PrintQueue* queue = services_.queue;
        // The label count is re-read only when opening succeeds.
        ops.openPrintQueue = [this, queue] {
            const bool opened = queue->openPrintQueue();
            if (opened) syncQueueCount();
            return opened;
        };
        ops.closePrintQueue = [queue] { queue->closePrintQueue(); };
    }
    wireManagerOperations();

    applyPlacement();
    // Applying the placement shows the window; this is its first activation,
    // before the designer exists.
    show();
    lifecycle_.mainWindowActivated();
    lifecycle_.mainWindowCreated(arguments);
    // A start-up step of the lifecycle can also ask for shutdown; the queue panel and status setup
    // are then skipped.
    if (dm_.shutDown) return;

    // The panel replaces the "could not be opened" label only when the queue is open. The lambda
    // lets the panel read the current SWL mode each time.
    if (services_.queue && services_.queue->isOpen()) {
        queueFrame_ = new PrintQueuePanel(
            *services_.queue, dm_.settings, [this] { return dm_.swlMode; }, KQPQWindow);
        KQPQWindow->setWidget(queueFrame_);
        connect(queueFrame_, &PrintQueuePanel::labelsChanged, this, [this] {
            syncQueueCount();
            updateCommands();
        });
        connect(queueFrame_, &PrintQueuePanel::qsosDropped, this, &MainWindow::putSelected);
        // The continue dialog is made before FillCommands, because its constructor receives the
        // dereferenced dialog.
        continueDialog_ = std::make_unique<FillContinueDialog>(this);
        fillCommands_ = std::make_unique<printqueue::FillCommands>(
            *services_.queue, dm_.settings, dm_.ui(), *continueDialog_, fillState_, searchState_,
            fillStatistics_, *this);
    }

    refreshStatusBar();
    // The start-up text stays until refreshLabelCount gets a text from LabelCountText::make.
    panels_[4]->setText(QString::fromStdString(LabelCountText::startUp(dm_.labelsInQueue)));
    SearchToolbar->setPickLists(dm_.settings.bandPickList, dm_.settings.modePickList);
    // Restored after every toolbar and dock has been registered under its name. The three floating
    // windows are then hidden whatever the stored state was.
    positions_->restore(dm_.ini());
    QSOEditWindow->hide();
    SWLLogWindow->hide();
    BatchInputWindow->hide();
    applyQslMarks();
    // The names are joined with ", ", so ["A","B"] shows " Not available yet: A, B" in the sixth
    // panel.
    if (!dm_.unavailable().empty()) {
        QString list;
        for (const auto& u : dm_.unavailable())
            list += (list.isEmpty() ? "" : ", ") + QString::fromStdString(u);
        showStatusMessage(QStringLiteral(" Not available yet: ") + list);
    }
    updateCommands();
}

MainWindow::~MainWindow() {
    // Hiding the children on the way out activates other log windows; no
    // command update may run on a half-destroyed window.
    closing_ = true;
    qApp->removeEventFilter(this);
    disconnect(mdiArea_, nullptr, this, nullptr);
    // Qt drops a receiver's connections only in QObject's destructor, after
    // the children that send them (the coordinator) are gone.
    disconnect(coordinator_, nullptr, this, nullptr);
    // The operations must not reach a window that is gone.
    auto& ops = dm_.operations();
    // No-op replacements: opening logs does nothing, and a new log from ADIF gives an empty name.
    ops.openLogWindows = [](const std::vector<std::string>&) {};
    if (services_.engine) ops.newLogFromAdif = [](const std::string&) { return std::string(); };
    // The help window has no parent, so it is not deleted with this window and must be deleted
    // here.
    if (help_) delete help_.data();
}

// ---------------------------------------------------------------- building

void MainWindow::createCommands() {
    // Each spec becomes an action stored at index spec.id, which is where command() looks it up.
    // The tooltip is the caption without '&', so "&Find" gives "Find".
    for (const CommandSpec& spec : mainCommands()) {
        auto* a = new QAction(QString::fromUtf8(spec.caption), this);
        a->setObjectName(QString::fromLatin1(spec.objectName));
        // A spec with an empty shortcut string gets no shortcut.
        if (*spec.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        a->setCheckable(spec.checkable());
        a->setToolTip(QString::fromUtf8(spec.caption).remove('&'));
        a->setStatusTip(a->toolTip());
        commands_[static_cast<std::size_t>(spec.id)] = a;
        // Commands outside the menus still answer their keys.
        if (spec.menu == CommandMenu::None) addAction(a);
    }
    using C = MainCommand;
    // Named pointers to a few commands, used elsewhere in this file, for example F2 and F3 on the
    // search toolbar.
    ExitAction = command(C::Exit);
    AboutAction = command(C::About);
    DesignerWindowAction = command(C::DesignerWindow);
    F2Action = command(C::FillFromActiveLog);
    F3Action = command(C::FillFromAllLogs);
    PrintAction = command(C::PrintLabels);
    // Every command that is also a main toolbar button gets a picture here.
    const std::pair<MainCommand, const char*> pictures[] = {
        {C::OpenLog, "document-open"},
        {C::NewLog, "document-new"},
        {C::ExportQueueToAdif, "document-save-as"},
        {C::PrintPreview, "document-print-preview"},
        {C::PrintLabels, "document-print"},
        {C::PrinterSetup, "document-page-setup"},
        {C::QueueStatus, "printer"},
        {C::EmptyQueue, "edit-clear-all"},
        {C::Configuration, "preferences-system"},
        {C::LoadLayout, "insert-image"},
        {C::DesignerWindow, "applications-graphics"},
        {C::ToolsWindow, "applications-utilities"},
        {C::PriorLogWindow, "go-previous"},
        {C::NextLogWindow, "go-next"},
        {C::CascadeLogWindows, "view-paged"},
        {C::TileHorizontally, "view-continuous"},
        {C::TileVertically, "view-dual"},
        {C::MaximizeLogWindows, "view-fullscreen"},
        {C::PrintOptions, "document-properties"},
        {C::HelpContents, "help-contents"},
    };
    for (const auto& [id, picture] : pictures) command(id)->setIcon(icon(picture));
}

// Unlike menus_[which], an unknown menu gives nullptr and inserts nothing.
QMenu* MainWindow::menu(CommandMenu which) const {
    const auto it = menus_.find(which);
    return it == menus_.end() ? nullptr : it->second;
}

void MainWindow::createMenus() {
    const std::pair<CommandMenu, const char*> bar[] = {
        {CommandMenu::File, "&File"},       {CommandMenu::Options, "&Options"},
        {CommandMenu::Search, "&Search"},   {CommandMenu::Log, "&Log"},
        {CommandMenu::Windows, "&Windows"}, {CommandMenu::Help, "&Help"},
    };
    // Object names run parallel to bar and are picked by i.
    const char* names[] = {"FileMenu", "OptionsMenu", "SearchMenu",
                           "LogMenu",  "WindowsMenu", "HelpMenu"};
    int i = 0;
    for (const auto& [which, caption] : bar) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(names[i++]));
        menus_[which] = m;
    }
    // Commands land in their menus in the order of mainCommands(), with a separator before those
    // that ask for one.
    for (const CommandSpec& spec : mainCommands()) {
        if (spec.menu == CommandMenu::None) continue;
        QMenu* m = menus_[spec.menu];
        if (spec.separatorBefore()) m->addSeparator();
        m->addAction(command(spec.id));
        // The QSL mark submenus sit between the display order and the date.
        if (spec.id == MainCommand::ToggleDisplayOrder) {
            createQslMarkMenu(m, false);
            createQslMarkMenu(m, true);
        }
    }
    // The list of windows is rebuilt each time the Windows menu opens.
    connect(menus_[CommandMenu::Windows], &QMenu::aboutToShow, this, &MainWindow::fillWindowList);
}

void MainWindow::createSearchMenu() {
    QMenu* m = menus_[CommandMenu::Search];
    for (QAction* a : SearchToolbar->FocusActions) m->addAction(a);
    m->addSeparator();
    // The number is the first index in QslFilterActions: 0 to 6 are the sent filters, 7 to 13 the
    // received ones. For received, indices 8 to 12 are listed, then 7 ("No filter") after a
    // separator, and 13 is not shown in the menu.
    const std::pair<const char*, int> filters[] = {
        {"&Filter for \"QSL sent\" status...", 0},
        {"Fi&lter for \"QSL received\" status...", 7},
    };
    for (const auto& [caption, first] : filters) {
        QMenu* sub = m->addMenu(QString::fromUtf8(caption));
        sub->setObjectName(first ? "QslReceivedFilterMenu" : "QslSentFilterMenu");
        // sent, not yet, via bureau, direct, via Internet; "No filter" last
        for (int offset = 1; offset <= 5; ++offset)
            sub->addAction(SearchToolbar->QslFilterActions[first + offset]);
        sub->addSeparator();
        sub->addAction(SearchToolbar->QslFilterActions[first]);
        // "Will never ..." is reached by its key and the toolbar only.
        addAction(SearchToolbar->QslFilterActions[first + 6]);
    }
    m->addAction(SearchToolbar->F7Action);
    m->addAction(SearchToolbar->WipeAction);
}

// An exclusive group lets one mark be checked at a time. Each action keeps its flag letter as
// data, and choosing one writes that flag to the settings.
void MainWindow::createQslMarkMenu(QMenu* parent, bool received) {
    QMenu* sub = parent->addMenu(received ? QStringLiteral("Set \"QSL recei&ved\" status...")
                                          : QStringLiteral("Set \"QSL sent\" &status..."));
    sub->setObjectName(received ? "QslReceivedMarkMenu" : "QslSentMarkMenu");
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const QslMark* marks = received ? kReceivedMarks : kSentMarks;
    for (int i = 0; i < 6; ++i) {
        QAction* a = sub->addAction(QString::fromUtf8(marks[i].caption));
        a->setCheckable(true);
        a->setData(QString::fromLatin1(marks[i].flag));
        group->addAction(a);
        const std::string flag = marks[i].flag;
        connect(a, &QAction::triggered, this, [this, received, flag] {
            (received ? dm_.settings.qslReceivedMark : dm_.settings.qslSentMark) = flag;
            applyQslMarks();
        });
    }
    (received ? qslReceivedMarks_ : qslSentMarks_) = group;
}

void MainWindow::applyQslMarks() {
    // A stored flag of "x" checks the "No changes" entry, as "-" does. A flag matching no entry
    // leaves none checked.
    for (auto [group, flag] : {std::pair{qslSentMarks_, dm_.settings.qslSentMark},
                               std::pair{qslReceivedMarks_, dm_.settings.qslReceivedMark}})
        for (QAction* a : group->actions())
            a->setChecked(a->data().toString().toStdString() == (flag == "x" ? "-" : flag));
    refreshStatusBar();
}

// A bare dock with an object name. Tool windows without a widget of their own stay empty.
QDockWidget* MainWindow::toolWindow(const char* name, const QString& caption) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    return dock;
}

void MainWindow::createToolWindows() {
    MainToolbar = addToolBar(QStringLiteral("Main Toolbar"));
    MainToolbar->setObjectName("MainToolbar");
    MainToolbar->setIconSize(QSize(24, 24));

    // The break puts the search toolbar on its own row below the main toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    SearchToolbar = new kq::ui::SearchToolbar(this);
    SearchToolbar->setWindowTitle(QStringLiteral("Search Toolbar"));
    addToolBar(Qt::TopToolBarArea, SearchToolbar);
    // F2 and F3 lead the search toolbar's own buttons.
    QAction* firstOwn = SearchToolbar->actions().value(0);
    SearchToolbar->insertAction(firstOwn, F2Action);
    SearchToolbar->insertAction(firstOwn, F3Action);
    SearchToolbar->insertSeparator(firstOwn);
    SearchToolbar->addAction(command(MainCommand::RemoveMarks));
    // The toolbar buttons show their keys, the menus the captions.
    SearchToolbar->F7Action->setText(QStringLiteral("Filter ma&rked QSO's"));
    SearchToolbar->WipeAction->setText(QStringLiteral("&Wipe search fields"));
    // On the toolbar these buttons show their key, for example "F2", instead of the caption.
    for (QAction* a : {F2Action, F3Action, command(MainCommand::RemoveMarks),
                       SearchToolbar->F7Action, SearchToolbar->WipeAction})
        a->setIconText(a->shortcut().toString());

    ManagerToolbar = addToolBar(QStringLiteral("Manager"));
    ManagerToolbar->setObjectName("ManagerToolbar");
    managerField_ = new ManagerField(dm_, ManagerToolbar);

    // This label stays only when the constructor could not open the queue.
    KQPQWindow = toolWindow("KQPQWindow", QStringLiteral("Print Queue"));
    auto* queueText =
        new QLabel(QStringLiteral("The print queue could not be opened."), KQPQWindow);
    queueText->setMinimumWidth(160);
    queueText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    queueText->setMargin(4);
    queueText->setWordWrap(true);
    KQPQWindow->setWidget(queueText);
    addDockWidget(Qt::LeftDockWidgetArea, KQPQWindow);

    QSOEditWindow = toolWindow("QSOEditWindow", QStringLiteral("QSO Edit"));
    // The SWL window needs the queue. Without one, a plain dock with the same object name keeps
    // the position store and the window handling working.
    if (services_.queue) {
        swlTable_ = std::make_unique<printqueue::SwlTable>(dm_.programFolderPath().string());
        swlWindow_ = new SwlWindow(
            dm_, *swlTable_, *services_.queue,
            [this]() -> std::optional<printqueue::SwlHeardQso> {
                // A drop takes nothing when the coordinator does not exist yet, no log window is
                // active, the window is broken, or it has no table.
                LogWindow* w = coordinator_ ? coordinator_->activeLogWindow() : nullptr;
                if (!w || w->broken() || !w->session().table()) return std::nullopt;
                return printqueue::SwlHeardQso::fromLog(*w->session().table(), w->session().call());
            },
            this);
        SWLLogWindow = swlWindow_;
        // Keeps the checkable "Answer SWL" command and the queue panel in line with the mode.
        connect(swlWindow_, &SwlWindow::modeChanged, this, [this](bool on) {
            command(MainCommand::AnswerSwlReports)->setChecked(on);
            if (queueFrame_) queueFrame_->refresh();
            updateCommands();
        });
        connect(swlWindow_, &SwlWindow::statusMessage, this,
                [this](const QString& text) { showStatusMessage(text); });
        connect(swlWindow_, &SwlWindow::queueChanged, this, [this] {
            syncQueueCount();
            refreshLabelCount();
            updateCommandStates();
        });
        connect(swlWindow_, &SwlWindow::closed, this, [this] { focusSearchField(); });
        connect(swlWindow_, &SwlWindow::helpRequested, this,
                [this](const QString& topic) { showHelp(topic); });
    } else {
        SWLLogWindow = toolWindow("SWLLogWindow", QStringLiteral("Answer SWL QSL's"));
    }
    BatchInputWindow = toolWindow("BatchInputWindow", QStringLiteral("Batch Input"));
    // The three tool windows float and start hidden.
    for (QDockWidget* floating : {QSOEditWindow, SWLLogWindow, BatchInputWindow}) {
        addDockWidget(Qt::RightDockWidgetArea, floating);
        floating->setFloating(true);
        floating->hide();
    }

    // Placements are stored under these names in the ini file, and restore at start-up finds them
    // by the same names.
    positions_ = std::make_unique<ToolWindowPositions>(
        *this, ToolWindowPositions::DockNames{"DockTop", "KQPQDock", "BottomDock", "BatchInputDock",
                                              "SearchDock"});
    positions_->add("MainToolbar", MainToolbar);
    positions_->add("SearchToolbar", SearchToolbar);
    positions_->add("ManagerToolbar", ManagerToolbar);
    positions_->add("KQPQWindow", KQPQWindow);
    positions_->add("QSOEditWindow", QSOEditWindow);
    positions_->add("SWLLogWindow", SWLLogWindow);
    positions_->add("BatchInputWindow", BatchInputWindow);

    // Needs the MDI area and the search toolbar, so it is made after both.
    coordinator_ = new LogWindowCoordinator(dm_, dm_.ui(), mdiArea_, SearchToolbar, this);
    // The coordinator calls this before switching logs. A false result, meaning a refused QSO
    // edit, stops the switch.
    coordinator_->setPendingEditStore([this] { return storeQsoEdit(); });
    connect(coordinator_, &LogWindowCoordinator::commandsChanged, this,
            &MainWindow::updateCommands);
    connect(coordinator_, &LogWindowCoordinator::helpRequested, this, &MainWindow::showHelp);
    connect(coordinator_, &LogWindowCoordinator::emptyQueueRequested, this, [this] {
        if (!services_.queue) return;
        services_.queue->emptyQueue();
        syncQueueCount();
    });
    // Both are read on demand, so the manager field always sees the current active window.
    managerField_->activeLogWindow = [this] { return coordinator_->activeLogWindow(); };
    managerField_->displayBlocked = [this] { return managerDisplayBlocked(); };
    // A search clears the manager field and shows the found QSO's manager
    // once it is done.
    connect(coordinator_, &LogWindowCoordinator::searchStarting, this, [this] {
        managerSearching_ = true;
        managerField_->clear();
    });
    connect(coordinator_, &LogWindowCoordinator::searchFinished, this, [this] {
        managerSearching_ = false;
        managerField_->showCurrentQso();
    });
    connect(managerField_, &ManagerField::maintenanceRequested, this, [this] {
        if (command(MainCommand::ManagerMaintenance)->isEnabled())
            command(MainCommand::ManagerMaintenance)->trigger();
    });
    // sub is null when no log window is active any more; only a real window counts as a log window
    // activation. Updates are skipped while closing, because destruction also activates windows.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub) lifecycle_.logWindowActivated();
        if (editMode_) bindQsoEdit();
        if (!closing_) {
            updateCommands();
            managerField_->showCurrentQso();
        }
    });
}

void MainWindow::createMainToolbar() {
    using C = MainCommand;
    // The same commands as the icon table, in button order.
    const MainCommand buttons[] = {
        C::OpenLog,          C::NewLog,         C::ExportQueueToAdif,
        C::PrintPreview,     C::PrintLabels,    C::PrinterSetup,
        C::QueueStatus,      C::EmptyQueue,     C::Configuration,
        C::LoadLayout,       C::DesignerWindow, C::ToolsWindow,
        C::PriorLogWindow,   C::NextLogWindow,  C::CascadeLogWindows,
        C::TileHorizontally, C::TileVertically, C::MaximizeLogWindows,
        C::PrintOptions,     C::HelpContents,
    };
    for (MainCommand id : buttons) MainToolbar->addAction(command(id));
}

void MainWindow::createStatusBar() {
    struct Panel {
        int width;
        const char* hint;
    };
    // Five fixed-width panels with click hints. The sixth has width 0, so it stretches and takes
    // the status messages.
    const Panel panels[] = {
        {80, "Click to toggle Log Display (sorted by Call or Date)"},
        {80, "Click to toggle the log mode (Edit/Readonly)"},
        {80, "Click to change QSL sent flag status"},
        {80, "Click to change QSL rcvd flag status"},
        {136, "Click to show Print Queue information"},
        {0, nullptr},
    };
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet("QStatusBar::item { border: none; } QStatusBar { padding: 0; }");
    bar->layout()->setSpacing(2);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (panels[i].width) label->setFixedWidth(panels[i].width);
        if (panels[i].hint) label->setToolTip(QString::fromLatin1(panels[i].hint));
        // Clicks on panels 1 to 5 are caught in eventFilter.
        label->installEventFilter(this);
        bar->addWidget(label, panels[i].width ? 0 : 1);
        panels_[i] = label;
    }
    // The coordinator writes the display order into the first panel.
    coordinator_->setSortPanel(panels_[0]);
}

void MainWindow::run(MainCommand id, std::function<void()> handler) {
    // Every command but help works on a log, the queue or the windows around
    // them; a QSO half typed in the QSO edit window is stored first, and a
    // command waits while it is refused.
    const bool storesFirst = commandSpec(id).menu != CommandMenu::Help;
    connect(command(id), &QAction::triggered, this,
            [this, id, storesFirst, handler = std::move(handler)] {
                // A refused store leaves the command undone. A checkable command that Qt already
                // toggled on the click is flipped back with its signals blocked, so the handler
                // does not run.
                if (storesFirst && !storeQsoEdit()) {
                    // A checked command stays as it was.
                    if (QAction* a = command(id); a->isCheckable()) {
                        const QSignalBlocker block(a);
                        a->setChecked(!a->isChecked());
                    }
                    updateCommands();
                    return;
                }
                // An exception from a handler is shown as an error instead of leaving the event
                // loop.
                try {
                    handler();
                } catch (const std::exception& e) {
                    dm_.ui().error(e.what());
                }
                // Exit or a close inside the handler can set closing_; the commands are then left
                // alone.
                if (!closing_) updateCommands();
            });
}

// The '&' and "..." are stripped, so "Batch &input..." gives "Batch input is not available yet in
// this version of KQ.", converted for the user interface.
void MainWindow::notAvailable(const QString& what) {
    dm_.ui().information(toCp1252(QString(what).remove('&').remove(QStringLiteral("...")) +
                                  QStringLiteral(" is not available yet in this version of KQ.")));
}

void MainWindow::connectCommands() {
    connectLogCommands();
    connectPrintCommands();
    connectManagerCommands();
    connectWindowCommands();

    using C = MainCommand;
    // Commands of work still to come say so instead of doing nothing.
    for (MainCommand id :
         {C::CheckBatchInput, C::RunBatchInput, C::BatchMaintenance, C::BatchInputWindow}) {
        QAction* a = command(id);
        run(id, [this, a] {
            if (a->isCheckable()) a->setChecked(false);
            notAvailable(a->text());
        });
    }
    // The designer is closed before the main window.
    run(C::Exit, [this] {
        if (designer_) designer_->close();
        close();
    });
    run(C::Configuration, [this] {
        ConfigurationDialog::edit(
            dm_, [this](const QString& topic) { showHelp(topic); },
            [this] { applyConfiguration(); }, this);
    });
    run(C::ToolsWindow, [this] { toolsWindow(); });

    run(C::HelpContents, [this] { help().showContents(); });
    run(C::HelpOnKq, [this] { showHelp(QStringLiteral("contents")); });
    run(C::HelpOnLogWindow, [this] { showHelp(QStringLiteral("step0")); });
    run(C::SearchHelp, [this] { help().showSearch(QString()); });
    // A missing file and a failed open give the same error.
    run(C::ViewChanges, [this] {
        const auto file = dm_.programFolderPath() / "kqchanges.txt";
        if (!std::filesystem::exists(file) ||
            !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string()))))
            dm_.ui().error("Cannot show the changes file " + file.string());
    });
    run(C::Homepage,
        [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(SplashWindow::kHomepage))); });
    run(C::About, [this] { showAbout(); });
}

// The open logs are passed to the wizard as lower-cased caption plus ".kq7", so "Main" becomes
// "main.kq7".
void MainWindow::toolsWindow() {
    dm_.logsToOpen.clear();
    for (LogWindow* w : logWindows())
        dm_.logsToOpen.push_back(toCp1252(w->caption().toLower()) + ".kq7");
    std::string written;
    {
        // The destructor runs on every way out of the block: the early return, a thrown exception,
        // or the dialog closing.
        struct Restore {
            MainWindow& f;
            ~Restore() {
                f.dm_.logsToOpen.clear();
                f.dm_.activationStep = 10;
                f.focusSearchField();
            }
        } restore{*this};
        if (!services_.engine) {
            notAvailable(QStringLiteral("The KQ Tools Wizard"));
            return;
        }
        convert::ConversionWizard wizard(*services_.engine, dm_.ini(), dm_.settings, dm_.ui());
        wizard.setOpenLogs(dm_.logsToOpen);
        ConversionWizardDialog form(wizard, this);
        connect(&form, &ConversionWizardDialog::helpRequested, this, &MainWindow::showHelp);
        form.exec();
        // Read while the dialog still exists; an empty name means no log was written.
        written = form.writtenLog();
    }
    if (written.empty()) return;
    // A log was written: the catalogue has logs, and the new one is offered.
    dm_.logsInFolder = true;
    // Only a Yes opens the new log.
    if (dm_.ui().confirm("Open the log " + written + " now?") != core::Answer::Yes) return;
    dm_.logsToOpen.assign(1, written);
    coordinator_->openLogs();
}

// ---------------------------------------------------------------- state

std::vector<LogWindow*> MainWindow::logWindows() const { return coordinator_->logWindows(); }

// A snapshot of every fact the command rules read, taken fresh on each update.
CommandState MainWindow::commandState() const {
    CommandState s;
    s.logWindows = static_cast<int>(logWindows().size());
    s.logsInFolder = dm_.logsInFolder;
    s.printerAvailable = dm_.printerAvailable;
    s.layoutFileLoaded = layoutFacts().fileLoaded;
    s.labelsInQueue = dm_.labelsInQueue;
    s.useManagerDatabase = dm_.settings.useManagerDatabase;
    s.useBatchInput = dm_.useBatchInput;
    s.mainWindowShown = isVisible();
    s.searchToolbarShown = !SearchToolbar->isHidden();
    s.displayOrder = dm_.displayOrder;
    return s;
}

void MainWindow::updateCommands() {
    const bool logsOpen = !logWindows().empty();
    // The search toolbar and Search and Log menus exist only while a log is open. The manager
    // toolbar also needs the manager database setting.
    SearchToolbar->setVisible(logsOpen);
    SearchToolbar->showOrder(static_cast<logs::DisplayOrder>(dm_.displayOrder));
    ManagerToolbar->setVisible(logsOpen && dm_.settings.useManagerDatabase);

    const CommandState state = commandState();
    for (const CommandSpec& spec : mainCommands())
        command(spec.id)->setEnabled(commandEnabled(spec.rule, state));
    // The search toolbar's commands in the Search menu.
    static const CommandRule focusRules[] = {
        CommandRule::CallFromShown, CommandRule::CallToShown,   CommandRule::SearchShown,
        CommandRule::SearchShown,   CommandRule::DateFromShown, CommandRule::DateToShown,
        CommandRule::TimeFromShown, CommandRule::TimeToShown,   CommandRule::ManagerFieldShown,
    };
    // The focus rules pair with FocusActions by index; the loop stops at the shorter of the two.
    for (std::size_t i = 0; i < SearchToolbar->FocusActions.size() && i < std::size(focusRules);
         ++i)
        SearchToolbar->FocusActions[i]->setEnabled(commandEnabled(focusRules[i], state));
    for (QAction* a : SearchToolbar->QslFilterActions) a->setEnabled(logsOpen);
    SearchToolbar->F7Action->setEnabled(logsOpen);
    SearchToolbar->WipeAction->setEnabled(logsOpen);
    menus_[CommandMenu::Search]->menuAction()->setEnabled(logsOpen);
    menus_[CommandMenu::Log]->menuAction()->setEnabled(logsOpen);

    command(MainCommand::MainToolbar)->setChecked(!MainToolbar->isHidden());
    command(MainCommand::SearchToolbar)->setChecked(!SearchToolbar->isHidden());
    command(MainCommand::ManagerToolbar)->setChecked(!ManagerToolbar->isHidden());
    command(MainCommand::PrintQueueWindow)->setChecked(!KQPQWindow->isHidden());
    command(MainCommand::StatusBar)->setChecked(!statusBar()->isHidden());
    // Edit mode ends when the last log window closes.
    if (editMode_ && logWindows().empty()) setEditMode(false);
    command(MainCommand::QsoEditWindow)->setChecked(editMode_);
    command(MainCommand::BatchInputWindow)->setChecked(!BatchInputWindow->isHidden());
    for (LogWindow* w : logWindows()) {
        // Putting selected QSOs needs a print queue.
        if (w->PutSelectedAction) w->PutSelectedAction->setEnabled(services_.queue != nullptr);
        wireLogWindow(w);
    }
    if (!logsOpen) managerField_->clear();
    refreshLabelCount();
}

void MainWindow::updateCommandStates() {
    // The count is synced first, so the rules see the current number of labels.
    syncQueueCount();
    updateCommands();
}

// What the configuration dialog changed and the windows show.
void MainWindow::applyConfiguration() {
    if (queueFrame_) queueFrame_->setSortOrder(dm_.settings.printQueueOrder);
    applyPickLists();
    for (LogWindow* w : logWindows()) w->reloadAppearance();  // TIME follows LabelTimeFormat
    refreshStatusBar();
    refreshLabelCount();
}

void MainWindow::applyPickLists() {
    SearchToolbar->setPickLists(dm_.settings.bandPickList, dm_.settings.modePickList);
    if (qsoEdit_)
        qsoEdit_->setPickLists(fromCp1252(dm_.settings.bandPickList),
                               fromCp1252(dm_.settings.modePickList));
}

void MainWindow::syncQueueCount() {
    // Without a queue, labelsInQueue keeps its value.
    if (!services_.queue) return;
    dm_.labelsInQueue = services_.queue->labelsInQueue();
    if (queueFrame_) queueFrame_->refresh();
}

void MainWindow::refreshStatusBar() {
    panels_[1]->setText(editMode_ ? QStringLiteral(" Edit Mode") : QStringLiteral(" Readonly"));
    panels_[2]->setText(fromCp1252(logs::QslMarks::panelText(true, dm_.settings.qslSentMark)));
    panels_[3]->setText(fromCp1252(logs::QslMarks::panelText(false, dm_.settings.qslReceivedMark)));
}

MainWindow::LayoutFacts MainWindow::layoutFacts() const {
    // Without a designer, the layout facts stored in the DataModule are used, with start position
    // 1. With one, a layout counts as loaded when the document has a file name.
    if (!designer_) return LayoutFacts{dm_.layoutLoaded, dm_.labelsPerPage, 1};
    const labels::LayoutDocument& doc = designer_->document();
    return LayoutFacts{!doc.fileName.empty(), doc.layout.Page.labelsPerSheet(),
                       doc.layout.Page.StartAt};
}

void MainWindow::refreshLabelCount() {
    const LayoutFacts facts = layoutFacts();
    // A count is shown as printable only when a printer is available and a layout is loaded.
    const auto text =
        LabelCountText::make(dm_.labelsInQueue, dm_.printerAvailable && facts.fileLoaded,
                             facts.labelsPerSheet, facts.startPosition);
    // With no text from make, the panel keeps its old text.
    if (text) panels_[4]->setText(fromCp1252(*text));
}

void MainWindow::showStatusMessage(const QString& text) { panels_[5]->setText(text); }

void MainWindow::showStatusMessage(const std::string& text) { showStatusMessage(fromCp1252(text)); }

void MainWindow::setLabelCountRefresh(bool running) {
    // The timer is made once, on first use. While running, it re-reads the queue count every 3000
    // ms and refreshes the panel.
    if (!labelCountTimer_) {
        labelCountTimer_ = new QTimer(this);
        labelCountTimer_->setInterval(3000);
        connect(labelCountTimer_, &QTimer::timeout, this, [this] {
            if (services_.queue) dm_.labelsInQueue = services_.queue->labelsInQueue();
            refreshLabelCount();
        });
    }
    if (running)
        labelCountTimer_->start();
    else
        labelCountTimer_->stop();
}

void MainWindow::wipeSearchFields() { coordinator_->wipe(); }

void MainWindow::clickStatusPanel(int number) {
    // Panels are numbered from 1. Panel 1 toggles the order only with logs open, 2 switches edit
    // mode, 3 and 4 step their QSL flag, and 5 runs the queue status command only when it is
    // enabled.
    switch (number) {
        case 1:
            if (!logWindows().empty()) coordinator_->toggleOrder(false);
            break;
        case 2:
            setEditMode(!editMode_);
            break;
        case 3:
            dm_.settings.qslSentMark = logs::QslMarks::nextPanelFlag(dm_.settings.qslSentMark);
            applyQslMarks();
            break;
        case 4:
            dm_.settings.qslReceivedMark =
                logs::QslMarks::nextPanelFlag(dm_.settings.qslReceivedMark);
            applyQslMarks();
            break;
        case 5:
            if (command(MainCommand::QueueStatus)->isEnabled())
                command(MainCommand::QueueStatus)->trigger();
            break;
        default:
            break;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The fill's log window or its parent closes; the close is refused and the running fill is
    // asked to stop.
    if (event->type() == QEvent::Close && managerFill_ && managerFill_->running() &&
        managerFillWindow_ &&
        (watched == managerFillWindow_.data() || watched == managerFillWindow_->parentWidget())) {
        // The log stays open until the fill has stopped; then it closes.
        managerFillStop_ = true;
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release on panels 1 to 5 is consumed. The sixth panel and every other widget go on to
        // the default handling.
        for (int i = 0; i < 5; ++i)
            if (watched == panels_[i]) {
                clickStatusPanel(i + 1);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape goes to escape() and is not passed on.
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

HelpWindow& MainWindow::help() {
    // Made on first use with no parent, so it is a top-level window of its own. Closing only hides
    // it and keeps its state; the destructor deletes it.
    if (!help_) {
        help_ = new HelpWindow(QString::fromStdString((dm_.programFolderPath() / "help").string()),
                               nullptr);
        help_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return *help_;
}

void MainWindow::showHelp(const QString& topic) { help().showTopic(topic); }

// ---------------------------------------------------------------- lifecycle

void MainWindow::setDesigner(DesignerWindow* designer) {
    // The print controller is dropped on every call and rebuilt only with both a designer and a
    // queue. The designer's print signals go to it and end with it.
    designer_ = designer;
    printController_.reset();
    if (designer_ && services_.queue) {
        printController_ = std::make_unique<PrintController>(dm_, *services_.queue,
                                                             designer_->document(), dm_.ui(), this);
        connect(printController_.get(), &PrintController::queueChanged, this,
                &MainWindow::updateCommandStates);
        connect(printController_.get(), &PrintController::printOptionsChanged, this, [this] {
            refreshStatusBar();
            refreshLabelCount();
        });
        connect(printController_.get(), &PrintController::helpRequested, this,
                &MainWindow::showHelp);
        // The designer's print commands run the same print controller, for
        // as long as it lives.
        PrintController* ctl = printController_.get();
        connect(designer_, &DesignerWindow::printOptionsRequested, ctl,
                &PrintController::printOptions);
        connect(designer_, &DesignerWindow::printPreviewRequested, ctl,
                &PrintController::printPreview);
        connect(designer_, &DesignerWindow::printLabelsRequested, ctl,
                &PrintController::printLabels);
        connect(designer_, &DesignerWindow::printerSetupRequested, ctl,
                &PrintController::printerSetup);
        connect(designer_, &DesignerWindow::calibrationSheetRequested, ctl,
                &PrintController::printCalibrationSheet);
        connect(designer_, &DesignerWindow::printerCalibrationRequested, ctl,
                &PrintController::calibratePrinter);
    }
    if (designer_) {
        // UniqueConnection keeps a designer that is set again from being connected twice.
        connect(designer_, &DesignerWindow::layoutStateChanged, this, &MainWindow::updateCommands,
                Qt::UniqueConnection);
        connect(designer_, &DesignerWindow::helpRequested, this, &MainWindow::showHelp,
                Qt::UniqueConnection);
    }
    updateCommands();
}

void MainWindow::showAbout() {
    SplashWindow about(SplashWindow::Mode::About, this);
    about.exec();
}

void MainWindow::applyPlacement() {
    const core::WindowPlacement p = core::WindowPlacement::read(dm_.ini(), "KQForm");
    // An unusable placement leaves the default size.
    if (!p.usable()) return;
    // Stored right and bottom are one past the rectangle, so their differences from left and top
    // are the width and the height.
    setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (p.showState == 3) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::storePlacement() {
    core::WindowPlacement p;
    // State 3 means maximized, 2 minimized and 1 normal, the same 3 that applyPlacement reads.
    p.showState = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // The normal geometry keeps the restored size of a maximized window.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    p.write(dm_.ini(), "KQForm");
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activations while closing are ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_)
        lifecycle_.mainWindowActivated();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once closing has started, any further close is accepted at once.
    if (closing_) {
        event->accept();
        return;
    }
    if (managerFill_ && managerFill_->running()) {
        // The fill stops first; the window closes when it has.
        managerFillStop_ = true;
        // The window closes later, after the running fill has stopped.
        closeAfterManagerFill_ = true;
        event->ignore();
        return;
    }
    // The lifecycle can refuse the close, for example after asking the user; the window then stays
    // open.
    if (!lifecycle_.queryClose()) {
        event->ignore();
        return;
    }
    // Set before help and the lifecycle close, so the activations they cause run no updates.
    closing_ = true;
    if (help_) help_->close();
    try {
        lifecycle_.close();
        // Placement is stored only when the settings were loaded.
        if (dm_.settingsLoaded()) {
            storePlacement();
            positions_->store(dm_.ini());
        }
    } catch (const std::exception& e) {
        // The program ends anyway; the user must know what was not saved.
        dm_.ui().error(e.what());
    }
    event->accept();
    emit closed();
}

void MainWindow::closeMainWindow() { close(); }

void MainWindow::showAndFocusMainWindow() {
    show();
    raise();
    activateWindow();
}

bool MainWindow::logWindowActive() const { return mdiArea_->activeSubWindow() != nullptr; }

void MainWindow::maximizeActiveLogWindow() {
    if (auto* w = mdiArea_->activeSubWindow()) w->showMaximized();
}

void MainWindow::showDesigner() {
    if (!designer_) return;
    designer_->show();
    designer_->raise();
}

void MainWindow::bringDesignerToFront() {
    if (!designer_) return;
    if (designer_->isMinimized()) designer_->showNormal();
    designer_->show();
    designer_->raise();
    designer_->activateWindow();
}

void MainWindow::focusSearchField() {
    if (!SearchToolbar->isHidden() && !logWindows().empty())
        SearchToolbar->focusCurrentSearchField();
    else
        mdiArea_->setFocus();
}

void MainWindow::closeLogWindows() {
    const auto windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    // Closes the newest window first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
}

void MainWindow::hideBatchInputWindow() { BatchInputWindow->hide(); }

}  // namespace kq::ui
