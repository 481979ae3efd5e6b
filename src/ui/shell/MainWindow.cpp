#include "ui/shell/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <tuple>

#include "convert/ConversionEngine.h"
#include "core/WindowPlacement.h"
#include "logs/FooterLines.h"
#include "logs/LogFiles.h"
#include "logs/LogSession.h"
#include "logs/QslMarks.h"
#include "logs/QsoEditor.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerLogFill.h"
#include "printqueue/FillCommands.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/SwlTable.h"
#include "ui/shell/HelpWindow.h"
#include "ui/printing/LabelCountText.h"
#include "ui/logwindow/LogStatisticsDialog.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/LogWindowFillTarget.h"
#include "ui/managers/ManagerField.h"
#include "ui/printing/PrintController.h"
#include "ui/logwindow/QslDateDialog.h"
#include "ui/logwindow/QsoEditWindow.h"
#include "ui/widgets/QtText.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/printing/SwlWindow.h"
#include "ui/config/ConfigurationDialog.h"
#include "ui/printing/FillContinueDialog.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/logwindow/FooterLinesDialog.h"
#include "ui/logwindow/gridsetup/LogGridSetupDialog.h"
#include "ui/managers/ManagerDialog.h"
#include "ui/logwindow/NewLogDialog.h"
#include "ui/printing/PrintQueuePanel.h"
#include "ui/printing/QueueAdifExportDialog.h"
#include "ui/shell/SplashWindow.h"
#include "ui/logwindow/LogWindow.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initIconResources() { Q_INIT_RESOURCE(kqicons); }

namespace kq::ui {

namespace {

QIcon icon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1-symbolic.svg").arg(QLatin1String(name)));
}

// The QSL mark commands: caption and the flag each writes.
struct QslMark {
    const char* caption;
    const char* flag;
};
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

MainWindow::MainWindow(core::DataModule& dm, const std::vector<std::string>& arguments, Services services,
                 QWidget* parent)
    : QMainWindow(parent), dm_(dm), services_(services), lifecycle_(dm, *this) {
    initIconResources();
    setObjectName("KQForm");
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(icon("document-print"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MDIArea");
    mdiArea_->setActivationOrder(QMdiArea::CreationOrder);
    setCentralWidget(mdiArea_);
    layoutFacts_ = [this] { return LayoutFacts{dm_.layoutLoaded, dm_.labelsPerPage, 1}; };
    createCommands();
    createMenus();
    createToolWindows();
    createMainToolbar();
    createSearchMenu();
    createStatusBar();
    connectCommands();
    qApp->installEventFilter(this);
    if (dm_.shutDown) return;

    // The operations that need this window.
    auto& ops = dm_.operations();
    ops.openLogWindows = [this](const std::vector<std::string>& names) {
        dm_.logsToOpen = names;
        coordinator_->openLogs();
    };
    if (services_.engine)
        ops.newLogFromAdif = [this](const std::string& file) { return newLogFromAdif(file); };
    if (services_.queue) {
        printqueue::PrintQueue* queue = services_.queue;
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
    if (dm_.shutDown) return;

    if (services_.queue && services_.queue->isOpen()) {
        queueFrame_ = new PrintQueuePanel(
            *services_.queue, dm_.settings, [this] { return dm_.swlMode; }, KQPQWindow);
        KQPQWindow->setWidget(queueFrame_);
        connect(queueFrame_, &PrintQueuePanel::labelsChanged, this, [this] {
            syncQueueCount();
            updateCommands();
        });
        connect(queueFrame_, &PrintQueuePanel::qsosDropped, this, &MainWindow::putSelected);
        continueDialog_ = std::make_unique<FillContinueDialog>(this);
        fillCommands_ = std::make_unique<printqueue::FillCommands>(
            *services_.queue, dm_.settings, dm_.ui(), *continueDialog_, fillState_, searchState_,
            fillStatistics_, *this);
    }

    refreshStatusBar();
    panels_[4]->setText(QString::fromStdString(LabelCountText::startUp(dm_.labelsInQueue)));
    SearchToolbar->setPickLists(dm_.settings.bandPickList, dm_.settings.modePickList);
    positions_->restore(dm_.ini());
    QSOEditWindow->hide();
    SWLLogWindow->hide();
    BatchInputWindow->hide();
    applyQslMarks();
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
    coordinator_->updateCommands = nullptr;
    coordinator_->emptyPrintQueue = nullptr;
    coordinator_->showHelp = nullptr;
    coordinator_->beforeSearch = nullptr;
    coordinator_->afterSearch = nullptr;
    // The operations must not reach a window that is gone.
    auto& ops = dm_.operations();
    ops.openLogWindows = [](const std::vector<std::string>&) {};
    if (services_.engine) ops.newLogFromAdif = [](const std::string&) { return std::string(); };
    if (help_) delete help_.data();
}

// ---------------------------------------------------------------- building

void MainWindow::createCommands() {
    for (const CommandSpec& spec : mainCommands()) {
        if (!spec.name) continue;
        auto* a = new QAction(QString::fromUtf8(spec.caption), this);
        a->setObjectName(QString::fromLatin1(spec.name));
        if (*spec.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        a->setCheckable(spec.checkable);
        a->setToolTip(QString::fromUtf8(spec.caption).remove('&'));
        a->setStatusTip(a->toolTip());
        commands_[a->objectName()] = a;
        // Commands outside the menus still answer their keys.
        if (spec.menu == CommandMenu::None) addAction(a);
    }
    ExitAction = command("ExitAction");
    AboutAction = command("AboutAction");
    DesignerWindowAction = command("DesignerWindowAction");
    F2Action = command("F2Action");
    F3Action = command("F3Action");
    PrintAction = command("PrintAction");
    const std::pair<const char*, const char*> pictures[] = {
        {"OpenLogAction", "document-open"},
        {"NewLogAction", "document-new"},
        {"ExportADIFAction", "document-save-as"},
        {"PreviewAction", "document-print-preview"},
        {"PrintAction", "document-print"},
        {"PrinterSetupAction", "document-page-setup"},
        {"QueueStatusAction", "printer"},
        {"EmptyQueueAction", "edit-clear-all"},
        {"ConfigurationAction", "preferences-system"},
        {"LoadLayoutAction", "insert-image"},
        {"DesignerWindowAction", "applications-graphics"},
        {"ToolsAction", "applications-utilities"},
        {"PriorWindowAction", "go-previous"},
        {"NextWindowAction", "go-next"},
        {"CascadeAction", "view-paged"},
        {"TileHorizontalAction", "view-continuous"},
        {"TileVerticalAction", "view-dual"},
        {"MaximizeAllAction", "view-fullscreen"},
        {"PrintOptionsAction", "document-properties"},
        {"HelpContentsAction", "help-contents"},
    };
    for (const auto& [name, picture] : pictures) command(name)->setIcon(icon(picture));
}

QAction* MainWindow::command(const QString& name) const {
    const auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : it->second;
}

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
    const char* names[] = {"FileMenu", "OptionsMenu", "SearchMenu",
                           "LogMenu",  "WindowsMenu", "HelpMenu"};
    int i = 0;
    for (const auto& [which, caption] : bar) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(names[i++]));
        menus_[which] = m;
    }
    for (const CommandSpec& spec : mainCommands()) {
        if (spec.menu == CommandMenu::None) continue;
        QMenu* m = menus_[spec.menu];
        if (!spec.name) {
            m->addSeparator();
            continue;
        }
        m->addAction(command(spec.name));
        // The QSL mark submenus sit between the display order and the date.
        if (std::string_view(spec.name) == "ShiftF5Action") continue;
        if (std::string_view(spec.name) == "F5Action") {
            createQslMarkMenu(m, false);
            createQslMarkMenu(m, true);
        }
    }
    connect(menus_[CommandMenu::Windows], &QMenu::aboutToShow, this, &MainWindow::fillWindowList);
}

void MainWindow::createSearchMenu() {
    QMenu* m = menus_[CommandMenu::Search];
    for (QAction* a : SearchToolbar->FocusActions) m->addAction(a);
    m->addSeparator();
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
    for (auto [group, flag] : {std::pair{qslSentMarks_, dm_.settings.qslSentMark},
                               std::pair{qslReceivedMarks_, dm_.settings.qslReceivedMark}})
        for (QAction* a : group->actions())
            a->setChecked(a->data().toString().toStdString() == (flag == "x" ? "-" : flag));
    refreshStatusBar();
}

QDockWidget* MainWindow::toolWindow(const char* name, const QString& caption) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    return dock;
}

void MainWindow::createToolWindows() {
    MainToolbar = addToolBar(QStringLiteral("Main Toolbar"));
    MainToolbar->setObjectName("MainToolbar");
    MainToolbar->setIconSize(QSize(24, 24));

    addToolBarBreak(Qt::TopToolBarArea);
    SearchToolbar = new kq::ui::SearchToolbar(this);
    SearchToolbar->setWindowTitle(QStringLiteral("Search Toolbar"));
    addToolBar(Qt::TopToolBarArea, SearchToolbar);
    // F2 and F3 lead the search toolbar's own buttons.
    QAction* firstOwn = SearchToolbar->actions().value(0);
    SearchToolbar->insertAction(firstOwn, F2Action);
    SearchToolbar->insertAction(firstOwn, F3Action);
    SearchToolbar->insertSeparator(firstOwn);
    SearchToolbar->addAction(command("RemoveMarksAction"));
    // The toolbar buttons show their keys, the menus the captions.
    SearchToolbar->F7Action->setText(QStringLiteral("Filter ma&rked QSO's"));
    SearchToolbar->WipeAction->setText(QStringLiteral("&Wipe search fields"));
    for (QAction* a : {F2Action, F3Action, command("RemoveMarksAction"), SearchToolbar->F7Action,
                       SearchToolbar->WipeAction})
        a->setIconText(a->shortcut().toString());

    ManagerToolbar = addToolBar(QStringLiteral("Manager"));
    ManagerToolbar->setObjectName("ManagerToolbar");
    managerField_ = new ManagerField(dm_, ManagerToolbar);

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
    if (services_.queue) {
        swlTable_ = std::make_unique<printqueue::SwlTable>(dm_.programFolderPath().string());
        swlWindow_ = new SwlWindow(
            dm_, *swlTable_, *services_.queue,
            [this]() -> std::optional<printqueue::SwlHeardQso> {
                LogWindow* w = coordinator_ ? coordinator_->activeLogWindow() : nullptr;
                if (!w || w->broken() || !w->session().table()) return std::nullopt;
                return printqueue::SwlHeardQso::fromLog(*w->session().table(), w->session().call());
            },
            this);
        SWLLogWindow = swlWindow_;
        connect(swlWindow_, &SwlWindow::modeChanged, this, [this](bool on) {
            command("SWLAction")->setChecked(on);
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
    for (QDockWidget* floating : {QSOEditWindow, SWLLogWindow, BatchInputWindow}) {
        addDockWidget(Qt::RightDockWidgetArea, floating);
        floating->setFloating(true);
        floating->hide();
    }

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

    coordinator_ = new LogWindowCoordinator(dm_, dm_.ui(), mdiArea_, SearchToolbar, this);
    coordinator_->updateCommands = [this] { updateCommands(); };
    coordinator_->showHelp = [this](const QString& topic) { showHelp(topic); };
    coordinator_->emptyPrintQueue = [this] {
        if (!services_.queue) return;
        services_.queue->emptyQueue();
        syncQueueCount();
    };
    managerField_->activeLogWindow = [this] { return coordinator_->activeLogWindow(); };
    managerField_->displayBlocked = [this] { return managerDisplayBlocked(); };
    // A search clears the manager field and shows the found QSO's manager
    // once it is done.
    coordinator_->beforeSearch = [this] {
        managerSearching_ = true;
        managerField_->clear();
    };
    coordinator_->afterSearch = [this] {
        managerSearching_ = false;
        managerField_->showCurrentQso();
    };
    connect(managerField_, &ManagerField::maintenanceRequested, this, [this] {
        if (command("ManagerWindowAction")->isEnabled()) command("ManagerWindowAction")->trigger();
    });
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
    const char* buttons[] = {
        "OpenLogAction",       "NewLogAction",       "ExportADIFAction",     "PreviewAction",
        "PrintAction",         "PrinterSetupAction", "QueueStatusAction",    "EmptyQueueAction",
        "ConfigurationAction", "LoadLayoutAction",   "DesignerWindowAction", "ToolsAction",
        "PriorWindowAction",   "NextWindowAction",   "CascadeAction",        "TileHorizontalAction",
        "TileVerticalAction",  "MaximizeAllAction",  "PrintOptionsAction",   "HelpContentsAction",
    };
    for (const char* name : buttons) MainToolbar->addAction(command(name));
}

void MainWindow::createStatusBar() {
    struct Panel {
        int width;
        const char* hint;
    };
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
        label->installEventFilter(this);
        bar->addWidget(label, panels[i].width ? 0 : 1);
        panels_[i] = label;
    }
    coordinator_->setSortPanel(panels_[0]);
}

void MainWindow::run(const char* name, std::function<void()> handler) {
    QAction* a = command(name);
    connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] {
        try {
            handler();
        } catch (const std::exception& e) {
            dm_.ui().error(e.what());
        }
        if (!closing_) updateCommands();
    });
}

void MainWindow::notAvailable(const QString& what) {
    dm_.ui().information(toCp1252(QString(what).remove('&').remove(QStringLiteral("...")) +
                                  QStringLiteral(" is not available yet in this version of KQ.")));
}

void MainWindow::connectCommands() {
    // Commands of work still to come say so instead of doing nothing.
    const char* later[] = {
        "CheckBatchAction",
        "RunBatchAction",
        "BatchMaintenanceAction",
        "BatchWindowAction",
    };
    for (const char* name : later) {
        QAction* a = command(name);
        run(name, [this, a] {
            if (a->isCheckable()) a->setChecked(false);
            notAvailable(a->text());
        });
    }
    const std::pair<const char*, void (PrintController::*)()> printing[] = {
        {"PrintAction", &PrintController::printLabels},
        {"PreviewAction", &PrintController::printPreview},
        {"PrinterSetupAction", &PrintController::printerSetup},
        {"QueueStatusAction", &PrintController::queueStatus},
        {"PrintOptionsAction", &PrintController::printOptions},
    };
    for (const auto& [name, slot] : printing) {
        QAction* a = command(name);
        run(name, [this, a, slot] {
            if (!printController_) return notAvailable(a->text());
            (printController_.get()->*slot)();
        });
    }
    run("NewLogAction", [this] { newLog(); });
    run("OpenLogAction", [this] { openLog(); });
    run("CloseLogAction", [this] { closeLog(); });
    run("F2Action", [this] { fill(false, false); });
    run("ShiftF2Action", [this] { fill(false, true); });
    run("F3Action", [this] { fill(true, false); });
    run("ShiftF3Action", [this] { fill(true, true); });
    run("PutSelectedAction", [this] { putSelected(); });
    run("ExportADIFAction", [this] { exportQueue(); });
    run("EmptyQueueAction", [this] { emptyQueue(); });
    run("ExitAction", [this] {
        if (designer_) designer_->close();
        close();
    });
    run("F5Action", [this] { coordinator_->toggleOrder(false); });
    run("ShiftF5Action", [this] { coordinator_->toggleOrder(true); });

    auto active = [this] { return coordinator_->activeLogWindow(); };
    run("FirstAction", [active] {
        if (auto* w = active()) w->moveFirst();
    });
    run("PriorPageAction", [active] {
        if (auto* w = active()) w->moveBy(-10);
    });
    run("PriorAction", [active] {
        if (auto* w = active()) w->moveBy(-1);
    });
    run("NextAction", [active] {
        if (auto* w = active()) w->moveBy(1);
    });
    run("NextPageAction", [active] {
        if (auto* w = active()) w->moveBy(10);
    });
    run("LastAction", [active] {
        if (auto* w = active()) w->moveLast();
    });
    run("SelectDownAction", [active] {
        if (auto* w = active()) w->selectRow(true);
    });
    run("SelectUpAction", [active] {
        if (auto* w = active()) w->selectRow(false);
    });
    run("UnselectAction", [this] { escape(); });

    // QSL flags and marks of the active log window's QSOs.
    auto editor = [this](LogWindow* w) {
        return logs::QsoEditor(*w->session().table(), dm_.ui(), [w] { w->showTableState(); });
    };
    auto cycle = [this, active, editor](const char* field,
                                        const std::optional<core::DateTime>& date) {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        editor(w).cycleFlag(field, w->session().selection(), date);
    };
    run("ToggleSentAction", [this, cycle] { cycle("QSLS", dm_.settings.qslSentDate); });
    run("ToggleReceivedAction", [this, cycle] { cycle("QSLR", dm_.settings.qslReceivedDate); });
    run("QSLDateAction", [this] {
        QslDateDialog dialog(dm_.settings.qslSentDate, dm_.settings.qslReceivedDate,
                             core::DateTime::today(), this);
        dialog.setHelpHandler([this](const QString& topic) { showHelp(topic); });
        dialog.exec();
    });
    run("SelectAllOfCallAction", [active, editor] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        const auto run = editor(w).selectAllOfCall();
        w->showTableState();  // the table now stands on the run's last QSO
        w->selectRunToCurrent(run);
    });
    run("MarkAction", [this, active, editor] {
        LogWindow* w = active();
        if (!w || w->broken() || dm_.swlMode) return;
        if (editor(w).toggleMark()) w->moveBy(1);
    });
    run("RemoveMarksAction", [this, active, editor] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        coordinator_->wipe();
        editor(w).removeAllMarks();
        focusSearchField();
    });

    run("FillManagerAction", [this] { fillManager(); });
    run("FillLogManagerAction", [this] { fillLogWithManagers(); });
    run("ManagerWindowAction", [this] { managerMaintenance(); });

    run("QSOEditAction", [this] { setEditMode(command("QSOEditAction")->isChecked()); });
    run("StatisticsAction", [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        if (!services_.queue) return notAvailable(command("StatisticsAction")->text());
        LogStatisticsDialog::showFor(
            *w, dm_, *services_.queue, [this](const QString& text) { showStatusMessage(text); },
            [this](const QString& topic) { showHelp(topic); }, this);
    });
    run("ConfigurationAction", [this] {
        ConfigurationDialog::edit(
            dm_, [this](const QString& topic) { showHelp(topic); },
            [this] { applyConfiguration(); }, this);
    });
    run("GridSetupAction", [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        if (LogGridSetupDialog::edit(
                dm_, w, [this](const QString& t) { showHelp(t); }, this))
            for (LogWindow* each : logWindows()) each->reloadAppearance();
    });
    run("SWLAction", [this] {
        QAction* a = command("SWLAction");
        if (!swlWindow_) {
            a->setChecked(false);
            return notAvailable(a->text());
        }
        a->setChecked(swlWindow_->setSwlMode(a->isChecked()));
    });
    run("FooterLinesAction", [this, active] {
        LogWindow* w = active();
        if (!w || w->broken()) return;
        logs::LogSession& session = w->session();
        const auto lines = FooterLinesDialog::edit(w->caption(), session.footerLines(), dm_.ini(),
                                                    dm_.ui(), this);
        if (!lines) return;
        // The window takes the new lines even when the descriptor cannot be
        // rewritten, so the next fill prints what the user just typed.
        session.setFooterLines(*lines);
        logs::FooterLines::saveReporting(dm_.ui(), session.logFolder(), session.name(),
                                         session.call(), *lines);
        focusSearchField();
    });
    run("LoadLayoutAction", [this] {
        if (!designer_) return notAvailable(command("LoadLayoutAction")->text());
        bringDesignerToFront();
        designer_->loadLayout();
        show();
        raise();
        activateWindow();
    });
    run("DesignerWindowAction", [this] { bringDesignerToFront(); });
    run("ToolsAction", [this] { toolsWindow(); });
    run("MainToolbarAction",
        [this] { MainToolbar->setVisible(command("MainToolbarAction")->isChecked()); });
    // Shown or hidden only until the next command update shows them again.
    connect(command("SearchToolbarAction"), &QAction::triggered, this,
            [this](bool on) { SearchToolbar->setVisible(on); });
    connect(command("ManagerToolbarAction"), &QAction::triggered, this,
            [this](bool on) { ManagerToolbar->setVisible(on); });
    run("PrintQueueWindowAction",
        [this] { togglePrintQueueWindow(command("PrintQueueWindowAction")->isChecked()); });
    run("StatusBarAction",
        [this] { statusBar()->setVisible(command("StatusBarAction")->isChecked()); });
    run("NextWindowAction", [this] { activateLogWindow(true); });
    run("PriorWindowAction", [this] { activateLogWindow(false); });
    run("CascadeAction", [this] { mdiArea_->cascadeSubWindows(); });
    run("TileHorizontalAction", [this] { tileLogWindows(true); });
    run("TileVerticalAction", [this] { tileLogWindows(false); });
    run("MaximizeAllAction", [this] { maximizeLogWindows(); });
    run("ResetDocksAction", [this] { resetDockPositions(); });

    run("HelpContentsAction", [this] { help().showContents(); });
    run("HelpOnKQAction", [this] { showHelp(QStringLiteral("contents")); });
    run("HelpLogWindowAction", [this] { showHelp(QStringLiteral("step0")); });
    run("SearchHelpAction", [this] { help().showSearch(QString()); });
    run("ChangesAction", [this] {
        const auto file = dm_.programFolderPath() / "kqchanges.txt";
        if (!std::filesystem::exists(file) ||
            !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string()))))
            dm_.ui().error("Cannot show the changes file " + file.string());
    });
    run("HomepageAction",
        [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(SplashWindow::kHomepage))); });
    run("AboutAction", [this] { showAbout(); });
}

// ---------------------------------------------------------------- state

std::vector<LogWindow*> MainWindow::logWindows() const { return coordinator_->logWindows(); }

CommandState MainWindow::commandState() const {
    CommandState s;
    s.logWindows = static_cast<int>(logWindows().size());
    s.logsInFolder = dm_.logsInFolder;
    s.printerAvailable = dm_.printerAvailable;
    s.layoutFileLoaded = layoutFacts_().fileLoaded;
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
    SearchToolbar->setVisible(logsOpen);
    SearchToolbar->showOrder(static_cast<logs::DisplayOrder>(dm_.displayOrder));
    ManagerToolbar->setVisible(logsOpen && dm_.settings.useManagerDatabase);

    const CommandState state = commandState();
    for (const CommandSpec& spec : mainCommands())
        if (spec.name) command(spec.name)->setEnabled(commandEnabled(spec.rule, state));
    // The search toolbar's commands in the Search menu.
    static const CommandRule focusRules[] = {
        CommandRule::CallFromShown, CommandRule::CallToShown,   CommandRule::SearchShown,
        CommandRule::SearchShown,   CommandRule::DateFromShown, CommandRule::DateToShown,
        CommandRule::TimeFromShown, CommandRule::TimeToShown,   CommandRule::ManagerFieldShown,
    };
    for (std::size_t i = 0; i < SearchToolbar->FocusActions.size() && i < std::size(focusRules);
         ++i)
        SearchToolbar->FocusActions[i]->setEnabled(commandEnabled(focusRules[i], state));
    for (QAction* a : SearchToolbar->QslFilterActions) a->setEnabled(logsOpen);
    SearchToolbar->F7Action->setEnabled(logsOpen);
    SearchToolbar->WipeAction->setEnabled(logsOpen);
    menus_[CommandMenu::Search]->menuAction()->setEnabled(logsOpen);
    menus_[CommandMenu::Log]->menuAction()->setEnabled(logsOpen);

    command("MainToolbarAction")->setChecked(!MainToolbar->isHidden());
    command("SearchToolbarAction")->setChecked(!SearchToolbar->isHidden());
    command("ManagerToolbarAction")->setChecked(!ManagerToolbar->isHidden());
    command("PrintQueueWindowAction")->setChecked(!KQPQWindow->isHidden());
    command("StatusBarAction")->setChecked(!statusBar()->isHidden());
    if (editMode_ && logWindows().empty()) setEditMode(false);
    command("QSOEditAction")->setChecked(editMode_);
    command("BatchWindowAction")->setChecked(!BatchInputWindow->isHidden());
    for (LogWindow* w : logWindows()) {
        if (w->PutSelectedAction) w->PutSelectedAction->setEnabled(services_.queue != nullptr);
        wireLogWindow(w);
    }
    if (!logsOpen) managerField_->clear();
    refreshLabelCount();
}

void MainWindow::updateCommandStates() {
    syncQueueCount();
    updateCommands();
}

// What the configuration dialog changed and the windows show.
void MainWindow::applyConfiguration() {
    if (queueFrame_) queueFrame_->setSortOrder(dm_.settings.printQueueOrder);
    SearchToolbar->setPickLists(dm_.settings.bandPickList, dm_.settings.modePickList);
    if (qsoEdit_)
        qsoEdit_->setPickLists(fromCp1252(dm_.settings.bandPickList),
                               fromCp1252(dm_.settings.modePickList));
    for (LogWindow* w : logWindows()) w->reloadAppearance();  // TIME follows LabelTimeFormat
    refreshStatusBar();
    refreshLabelCount();
}

void MainWindow::syncQueueCount() {
    if (!services_.queue) return;
    dm_.labelsInQueue = services_.queue->labelsInQueue();
    if (queueFrame_) queueFrame_->refresh();
}

void MainWindow::refreshStatusBar() {
    panels_[1]->setText(editMode_ ? QStringLiteral(" Edit Mode") : QStringLiteral(" Readonly"));
    panels_[2]->setText(fromCp1252(logs::QslMarks::panelText(true, dm_.settings.qslSentMark)));
    panels_[3]->setText(fromCp1252(logs::QslMarks::panelText(false, dm_.settings.qslReceivedMark)));
}

void MainWindow::refreshLabelCount() {
    const LayoutFacts facts = layoutFacts_();
    const auto text =
        LabelCountText::make(dm_.labelsInQueue, dm_.printerAvailable && facts.fileLoaded,
                             facts.labelsPerSheet, facts.startPosition);
    if (text) panels_[4]->setText(fromCp1252(*text));
}

void MainWindow::showStatusMessage(const QString& text) { panels_[5]->setText(text); }

void MainWindow::showStatusMessage(const std::string& text) { showStatusMessage(fromCp1252(text)); }

void MainWindow::setLabelCountRefresh(bool running) {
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

void MainWindow::printLabels() {
    if (!printController_) return notAvailable(QStringLiteral("Printing labels"));
    printController_->printLabels();
}

void MainWindow::setEditMode(bool on) {
    LogWindow* w = coordinator_->activeLogWindow();
    if (on && !w) on = false;  // nothing to edit without a log window
    editMode_ = on;
    command("QSOEditAction")->setChecked(on);
    if (on) {
        if (!qsoEdit_) {
            qsoEdit_ = new QsoEditWindow(dm_.ui(), fromCp1252(dm_.settings.bandPickList),
                                         fromCp1252(dm_.settings.modePickList), QSOEditWindow);
            qsoEdit_->sentDate = [this] { return dm_.settings.qslSentDate; };
            qsoEdit_->rcvdDate = [this] { return dm_.settings.qslReceivedDate; };
            // The dock is the floating window; the edit form is its plain content.
            qsoEdit_->setWindowFlags(Qt::Widget);
            QSOEditWindow->setWidget(qsoEdit_);
            // Closing the floating window ends edit mode like F4 does.
            connect(QSOEditWindow, &QDockWidget::visibilityChanged, this, [this](bool visible) {
                if (!visible && editMode_ && !closing_ && !switchingEditMode_) setEditMode(false);
            });
        }
        bindQsoEdit();
        switchingEditMode_ = true;
        QSOEditWindow->show();
        QSOEditWindow->raise();
        switchingEditMode_ = false;
        if (QLineEdit* call = qsoEdit_->edit("CALL")) call->setFocus();
    } else {
        switchingEditMode_ = true;
        QSOEditWindow->hide();
        switchingEditMode_ = false;
        if (qsoEdit_) qsoEdit_->bind(nullptr, {});
        focusSearchField();
    }
    refreshStatusBar();
}

void MainWindow::bindQsoEdit() {
    if (!qsoEdit_) return;
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w || w->broken()) {
        qsoEdit_->bind(nullptr, {});
        return;
    }
    if (qsoEdit_->table() != w->session().table()) {
        qsoEdit_->bind(w->session().table(), [w] { w->showTableState(); });
        // The edit window follows the QSO the grid stands on.
        disconnect(qsoEditFollow_);
        if (w->LogGrid && w->LogGrid->selectionModel())
            qsoEditFollow_ =
                connect(w->LogGrid->selectionModel(), &QItemSelectionModel::currentChanged,
                        qsoEdit_, [this] { qsoEdit_->reload(); });
    }
    qsoEdit_->reload();
}

void MainWindow::clickStatusPanel(int number) {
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
            dm_.settings.qslReceivedMark = logs::QslMarks::nextPanelFlag(dm_.settings.qslReceivedMark);
            applyQslMarks();
            break;
        case 5:
            if (command("QueueStatusAction")->isEnabled()) command("QueueStatusAction")->trigger();
            break;
        default:
            break;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && managerFill_ && managerFill_->running() &&
        managerFillWindow_ &&
        (watched == managerFillWindow_.data() || watched == managerFillWindow_->parentWidget())) {
        // The log stays open until the fill has stopped; then it closes.
        managerFillStop_ = true;
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F1 in a dialog opens the dialog's own page through its "&Help".
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* dialog = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
        if (dialog && dialog != help_.data()) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("&Help") && b->isEnabled() && b->isVisible()) {
                    b->click();
                    return true;
                }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i)
            if (watched == panels_[i]) {
                clickStatusPanel(i + 1);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::escape() {
    if (fillState_.printing) fillState_.terminated = -1;
    if (dm_.printing) dm_.terminated = -1;
    if (LogWindow* w = coordinator_->activeLogWindow()) w->unselect();
    focusSearchField();
}

// ---------------------------------------------------------------- commands

std::string MainWindow::newLogFromAdif(const std::string& adifFile) {
    if (!services_.engine) {
        notAvailable(QStringLiteral("A new log from an ADIF file"));
        return {};
    }
    NewLogDialog form(*services_.engine, dm_.ui(), fromCp1252(adifFile), this);
    form.setHelpHandler([this](const QString& topic) { showHelp(topic); });
    if (form.exec() != QDialog::Accepted || form.result().empty()) return {};
    return logs::LogFiles::logName(form.result());
}

void MainWindow::newLog() {
    const std::string name = dm_.operations().newLogFromAdif(std::string());
    if (name.empty()) return;
    dm_.logsInFolder = true;
    dm_.logsToOpen.assign(1, name);
    coordinator_->openLogs();
}

void MainWindow::openLog() {
    coordinator_->openLogDialog(openLogViewStyle_, this);
    focusSearchField();
}

void MainWindow::closeLog() {
    coordinator_->closeActiveLog();
    focusSearchField();
}

void MainWindow::fill(bool allWindows, bool thenPrint) {
    if (!fillCommands_) return notAvailable(QStringLiteral("The print queue"));
    std::vector<std::unique_ptr<LogWindowFillTarget>> targets;
    std::vector<printqueue::FillTarget*> windows;
    if (allWindows) {
        for (LogWindow* w : logWindows())
            targets.push_back(std::make_unique<LogWindowFillTarget>(*w));
    } else if (LogWindow* w = coordinator_->activeLogWindow()) {
        targets.push_back(std::make_unique<LogWindowFillTarget>(*w));
    }
    for (auto& t : targets) windows.push_back(t.get());
    if (windows.empty()) return;
    searchState_ = {dm_.displayOrder, dm_.beginKey, dm_.endKey, dm_.exactMatch};
    fillState_.labelsPerPage = std::max(1, layoutFacts_().labelsPerSheet);
    fillState_.askToContinue = dm_.askToContinue;
    dm_.printing = true;
    struct Done {
        MainWindow& f;
        ~Done() {
            f.dm_.printing = false;
            f.dm_.askToContinue = f.fillState_.askToContinue;
            f.syncQueueCount();
        }
    } done{*this};
    if (allWindows)
        thenPrint ? fillCommands_->fillFromAllLogsAndPrint(windows)
                  : fillCommands_->fillFromAllLogs(windows);
    else
        thenPrint ? fillCommands_->fillFromActiveLogAndPrint(windows.front())
                  : fillCommands_->fillFromActiveLog(windows.front());
}

void MainWindow::putSelected() {
    if (!fillCommands_) return notAvailable(QStringLiteral("The print queue"));
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w) return;
    LogWindowFillTarget target(*w);
    searchState_ = {dm_.displayOrder, dm_.beginKey, dm_.endKey, dm_.exactMatch};
    fillState_.labelsPerPage = std::max(1, layoutFacts_().labelsPerSheet);
    fillState_.askToContinue = dm_.askToContinue;
    fillCommands_->putSelectedIntoPrintQueue(target, dm_.swlMode);
    dm_.askToContinue = fillState_.askToContinue;
    syncQueueCount();
}

void MainWindow::exportQueue() {
    if (!services_.queue) return notAvailable(QStringLiteral("The print queue"));
    QueueAdifExportDialog form(*services_.queue, dm_.settings, dm_.ui(), this);
    form.exec();
    syncQueueCount();
}

void MainWindow::emptyQueue() {
    if (!services_.queue) return notAvailable(QStringLiteral("The print queue"));
    if (dm_.ui().message(core::MessageKind::Warning, kEmptyQueueQuestion,
                         core::ButtonYes | core::ButtonNo | core::ButtonCancel) !=
        core::Answer::Yes)
        return;
    services_.queue->emptyQueue();
    syncQueueCount();
}

void MainWindow::toolsWindow() {
    dm_.logsToOpen.clear();
    for (LogWindow* w : logWindows())
        dm_.logsToOpen.push_back(toCp1252(w->caption().toLower()) + ".kq7");
    struct Restore {
        MainWindow& f;
        ~Restore() {
            f.dm_.logsToOpen.clear();
            f.dm_.activationStep = 10;
            f.focusSearchField();
        }
    } restore{*this};
    dm_.ui().information(
        "KQ Tools Wizard\r\n\r\nThe import and export of other log formats is not available yet "
        "in this version of KQ. A new log from an ADIF file: File, New Log.");
}

void MainWindow::togglePrintQueueWindow(bool shown) {
    KQPQWindow->setVisible(shown);
    if (shown && !KQPQWindow->isFloating() && dockWidgetArea(KQPQWindow) == Qt::LeftDockWidgetArea)
        resizeDocks({KQPQWindow}, {KQPQWindow->width() + 1}, Qt::Horizontal);
}

void MainWindow::resetDockPositions() {
    MainToolbar->show();
    removeToolBar(SearchToolbar);
    removeToolBar(ManagerToolbar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, SearchToolbar);
    addToolBar(Qt::TopToolBarArea, ManagerToolbar);
    SearchToolbar->show();
    ManagerToolbar->show();
    KQPQWindow->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, KQPQWindow);
    KQPQWindow->show();
}

void MainWindow::activateLogWindow(bool next) {
    if (next)
        mdiArea_->activateNextSubWindow();
    else
        mdiArea_->activatePreviousSubWindow();
    focusSearchField();
}

void MainWindow::tileLogWindows(bool horizontally) {
    const auto subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs[i];
        sub->showNormal();
        // Horizontal tiles lie one above the other, vertical ones side by side.
        if (horizontally)
            sub->setGeometry(0, area.height() * i / n, area.width(),
                             area.height() * (i + 1) / n - area.height() * i / n);
        else
            sub->setGeometry(area.width() * i / n, 0,
                             area.width() * (i + 1) / n - area.width() * i / n, area.height());
    }
}

void MainWindow::maximizeLogWindows() {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) sub->showMaximized();
}

void MainWindow::fillWindowList() {
    QMenu* m = menus_[CommandMenu::Windows];
    for (QAction* a : windowListActions_) {
        m->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const auto subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty()) return;
    windowListActions_.push_back(m->addSeparator());
    int number = 1;
    for (QMdiSubWindow* sub : subs) {
        QString text = sub->windowTitle();
        text.replace('&', QStringLiteral("&&"));
        if (number < 10) text = QStringLiteral("&%1 %2").arg(number).arg(text);
        QAction* a = m->addAction(text);
        a->setCheckable(true);
        a->setChecked(sub == mdiArea_->activeSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) mdiArea_->setActiveSubWindow(target);
            focusSearchField();
        });
        windowListActions_.push_back(a);
        ++number;
    }
}

HelpWindow& MainWindow::help() {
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
        connect(printController_.get(), &PrintController::helpRequested, this, &MainWindow::showHelp);
        // The designer's print commands run the same print controller.
        PrintController* ctl = printController_.get();
        designer_->onPrintOptions = [ctl] { ctl->printOptions(); };
        designer_->onPrintPreview = [ctl] { ctl->printPreview(); };
        designer_->onPrintLabels = [ctl] { ctl->printLabels(); };
        designer_->onPrinterSetup = [ctl] { ctl->printerSetup(); };
    }
    if (designer_) {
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
    if (!p.usable()) return;
    setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (p.showState == 3) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::storePlacement() {
    core::WindowPlacement p;
    p.showState = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    p.write(dm_.ini(), "KQForm");
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_)
        lifecycle_.mainWindowActivated();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (managerFill_ && managerFill_->running()) {
        // The fill stops first; the window closes when it has.
        managerFillStop_ = true;
        closeAfterManagerFill_ = true;
        event->ignore();
        return;
    }
    if (!lifecycle_.queryClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    if (help_) help_->close();
    try {
        lifecycle_.close();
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
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
}

void MainWindow::hideBatchInputWindow() { BatchInputWindow->hide(); }

}  // namespace kq::ui

namespace kq::ui {

// ---------------------------------------------------------------- managers

void MainWindow::wireManagerOperations() {
    managers::ManagerDatabase* db = services_.managers;
    if (!db) return;
    auto& ops = dm_.operations();
    ops.openManagerDatabase = [db] { db->openManagerDatabase(); };
    ops.closeManagerTables = [db] { db->closeManagerDatabase(); };
    ops.lookupManager = [db](const std::string& call, const std::string& date,
                             const std::string& qslManager) {
        const managers::ManagerLookupResult found = db->lookupManager(call, date, qslManager);
        return core::ManagerLookup{found.manager, found.count, db->candidates()};
    };
    ops.updateManagerEntry = [db](const std::string& call, const std::string& oldManager,
                                  const std::string& newManager) {
        db->updateManagerEntry(call, oldManager, newManager);
    };
    managerFill_ = std::make_unique<managers::ManagerLogFill>(*db, dm_.ui());
    managerFill_->closing = [this] { return managerFillStop_; };
}

bool MainWindow::managerDisplayBlocked() const {
    return managerSearching_ || dm_.printRun || dm_.printing || fillState_.printing ||
           (managerFill_ && managerFill_->running());
}

void MainWindow::wireLogWindow(LogWindow* w) {
    if (w->property("kqManagerWired").toBool()) return;
    w->setProperty("kqManagerWired", true);
    connect(w, &LogWindow::currentQsoChanged, this, [this, w] {
        if (!closing_ && coordinator_->activeLogWindow() == w) managerField_->showCurrentQso();
    });
    connect(w, &LogWindow::managerDropped, this, [this, w](const std::string& manager) {
        ManagerField::writeManager(*w, manager, dm_.ui());
    });
    // A double click toggles the QSO's mark, except while answering SWL reports.
    connect(w->LogGrid, &QAbstractItemView::doubleClicked, this, [this, w](const QModelIndex& at) {
        if (closing_ || dm_.swlMode || !at.isValid() || w->broken()) return;
        try {
            logs::QsoEditor(*w->session().table(), dm_.ui(), [w] {
                w->showTableState();
            }).toggleMark();
        } catch (const std::exception& e) {
            dm_.ui().error(e.what());
        }
        w->unselect();
        updateCommands();
    });
    // The log window's own buttons run the main window's commands on it;
    // PutSelected is enabled with the queue (updateCommands).
    const std::tuple<QAction*, const char*, bool> buttons[] = {
        {w->PutSelectedAction, "PutSelectedAction", false},
        {w->SelectAllOfCallAction, "SelectAllOfCallAction", false},
        {w->StatisticsAction, "StatisticsAction", true},
        {w->FooterLinesAction, "FooterLinesAction", true},
        {w->FillManagerAction, "FillManagerAction", true},
    };
    for (const auto& [action, name, enable] : buttons) {
        if (!action) continue;
        if (enable) action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, w, name = name] {
            if (coordinator_->activeLogWindow() != w)
                mdiArea_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
            command(name)->trigger();
        });
    }
}

void MainWindow::fillManager() {
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w || w->broken()) return;
    std::string manager = managerField_->text();
    if (manager.empty()) manager = "-";  // "-" stands for no manager
    ManagerField::writeManager(*w, manager, dm_.ui());
    w->moveBy(1);
    w->unselect();
}

void MainWindow::fillLogWithManagers() {
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w || w->broken() || !managerFill_ || managerFill_->running()) return;
    dbase::Table& table = *w->session().table();
    logs::QsoEditor editor(table, dm_.ui());
    if (!editor.post()) return;
    managerFillWindow_ = w;
    managerFillStop_ = false;
    closeAfterManagerFill_ = false;
    struct Done {
        MainWindow& f;
        ~Done() {
            LogWindow* filled = f.managerFillWindow_.data();
            f.managerFillWindow_ = nullptr;
            if (f.managerFillStop_ && !f.closeAfterManagerFill_ && filled) {
                // Closing the log was asked for during the fill.
                if (auto* sub = qobject_cast<QMdiSubWindow*>(filled->parentWidget()))
                    QTimer::singleShot(0, sub, &QWidget::close);
                return;
            }
            if (filled) filled->showTableState();
            f.managerField_->showCurrentQso();
            if (f.closeAfterManagerFill_) QTimer::singleShot(0, &f, &QWidget::close);
        }
    } done{*this};
    managerFill_->fill(table, [&editor](dbase::Table& t, const std::string& manager) {
        // A QSO whose call cannot be stored is passed over without a message
        // for each of them.
        if (!logs::QsoEditor::validCall(t.fieldText("CALL"))) return false;
        return editor.change([&](dbase::Table& q) { q.setField("QMGR", manager); });
    });
}

void MainWindow::managerMaintenance() {
    managers::ManagerDatabase* db = services_.managers;
    if (!db || !dm_.settings.useManagerDatabase || !db->isOpen()) return;
    std::string call;
    LogWindow* w = coordinator_->activeLogWindow();
    if (w && !w->broken() && w->session().table()->recNo() != 0)
        call = w->session().table()->fieldText("CALL");
    ManagerDialog dialog(*db, dm_.ui(), call, this);
    dialog.setHelpHandler([this](const QString& topic) { showHelp(topic); });
    dialog.exec();
    managerField_->showCurrentQso();
}

}  // namespace kq::ui
