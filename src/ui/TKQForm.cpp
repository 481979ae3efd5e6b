/*
 * Builds the main window's widgets in a fixed order: menus, then toolbars and docks, then the
 * status bar, because the later two steps look up the "WindowsMenu" that createMenus names and add
 * their toggle actions to it. After construction the window tells the lifecycle object about its
 * first activation, its creation and its close, and the lifecycle drives the window back through
 * the MainWindowView methods. updateCommands derives toolbar visibility, the designer action and
 * the status panels from the open log windows and data-module state. Placement and tool-window
 * positions are read from and written to the data module's ini file, and the designer pointer, set
 * from outside, is checked for null before each use.
 */
#include "ui/TKQForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "core/WindowPlacement.h"
#include "ui/QtText.h"
#include "ui/TKQDesigner.h"
#include "ui/TKQSplashForm.h"

namespace kq::ui {

// dm_ is declared before lifecycle_, so it is already bound when lifecycle_ is built from it and
// from this window as its view, although the window's widgets do not exist yet at that point.
TKQForm::TKQForm(core::TKQDM& dm, const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent), dm_(dm), lifecycle_(dm, *this) {
    setObjectName("KQForm");
    setWindowTitle(QString::fromLatin1(kTitle));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MDIArea");
    setCentralWidget(mdiArea_);
    createMenus();
    createToolWindows();
    createStatusBar();
    // When ShutDown is already set, construction stops here: the widgets exist but the window is
    // never placed, shown or reported to the lifecycle.
    if (dm_.ShutDown) return;

    applyPlacement();
    // Applying the placement shows the window; this is its first activation,
    // before the designer exists.
    show();
    // Activation is reported before creation, so the lifecycle sees the first activation while no
    // designer is set; mainWindowCreated then gets the arguments, and the ShutDown check after it
    // ends construction if the flag is set by then.
    lifecycle_.mainWindowActivated();
    lifecycle_.mainWindowCreated(arguments);
    if (dm_.ShutDown) return;

    refreshStatusBar();
    // Each combo box is cleared and refilled, so it holds exactly the settings' pick list in
    // order, each entry converted with fromCp1252.
    BandComboBox->clear();
    for (const auto& b : dm_.settings.bandPickList) BandComboBox->addItem(fromCp1252(b));
    ModeComboBox->clear();
    for (const auto& m : dm_.settings.modePickList) ModeComboBox->addItem(fromCp1252(m));

    // Positions are restored first, and the forced states below then override them, so the search
    // toolbar is shown and the three floating tool windows are hidden whatever the ini recorded.
    positions_->restore(dm_.ini());
    SearchToolbar->show();
    QSOEditWindow->hide();
    SWLLogWindow->hide();
    BatchInputWindow->hide();
    // The unavailable names are joined with ", " into panel 6; for {"A", "B"} the panel reads "
    // Not available yet: A, B".
    if (!dm_.unavailable().empty()) {
        QString list;
        for (const auto& u : dm_.unavailable())
            list += (list.isEmpty() ? "" : ", ") + QString::fromStdString(u);
        showStatusMessage(QStringLiteral(" Not available yet: ") + list);
    }
    // This runs last, so the search toolbar shown above is hidden again when no log sub-window is
    // open yet.
    updateCommands();
}

TKQForm::~TKQForm() = default;

// Only the Windows menu gets an object name that later code looks up; createToolWindows and
// createStatusBar need it and must run after this method.
void TKQForm::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    ExitAction = file->addAction(QStringLiteral("E&xit"));
    ExitAction->setObjectName("ExitAction");
    ExitAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    // The designer is closed first (its close only hides it), then this window, whose closeEvent
    // does the shutdown work.
    connect(ExitAction, &QAction::triggered, this, [this] {
        if (designer_) designer_->close();
        close();
    });

    menuBar()->addMenu(QStringLiteral("&Options"))->setObjectName("OptionsMenu");
    menuBar()->addMenu(QStringLiteral("&Search"))->setObjectName("SearchMenu");
    menuBar()->addMenu(QStringLiteral("&Log"))->setObjectName("LogMenu");

    QMenu* windows = menuBar()->addMenu(QStringLiteral("&Windows"));
    DesignerWindowAction = windows->addAction(QStringLiteral("Label &Designer Window"));
    DesignerWindowAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The enabled state of this action is set in updateCommands, not here.
    connect(DesignerWindowAction, &QAction::triggered, this, [this] { bringDesignerToFront(); });
    windows->addSeparator();
    windows->setObjectName("WindowsMenu");

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* changes = help->addAction(QStringLiteral("&View KQ changes file"));
    connect(changes, &QAction::triggered, this, [this] {
        // Opens kqchanges.txt from the program folder with the desktop's default handler for local
        // files.
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            QString::fromStdString((dm_.programFolderPath() / "kqchanges.txt").string())));
    });
    QAction* homepage = help->addAction(QStringLiteral("&KQ Homepage and Updates"));
    connect(homepage, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(TKQSplashForm::kHomepage))); });
    help->addSeparator();
    AboutAction = help->addAction(QStringLiteral("&About KQ"));
    AboutAction->setObjectName("AboutAction");
    connect(AboutAction, &QAction::triggered, this, &TKQForm::showAbout);
}

// The object name given here is also the key under which the dock is registered with positions_.
QDockWidget* TKQForm::toolWindow(const char* name, const QString& caption) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    return dock;
}

void TKQForm::createToolWindows() {
    MainToolbar = addToolBar(QStringLiteral("Main Toolbar"));
    MainToolbar->setObjectName("MainToolbar");
    MainToolbar->addAction(ExitAction);
    MainToolbar->addAction(AboutAction);

    // The break puts the search and manager toolbars on a second row below the main toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    SearchToolbar = addToolBar(QStringLiteral("Search Toolbar"));
    SearchToolbar->setObjectName("SearchToolbar");
    CallFromEdit = new QLineEdit(SearchToolbar);
    CallFromEdit->setObjectName("CallFromEdit");
    CallFromEdit->setPlaceholderText(QStringLiteral("Call"));
    CallFromEdit->setMaximumWidth(140);
    SearchToolbar->addWidget(CallFromEdit);
    BandComboBox = new QComboBox(SearchToolbar);
    BandComboBox->setObjectName("BandComboBox");
    SearchToolbar->addWidget(BandComboBox);
    ModeComboBox = new QComboBox(SearchToolbar);
    ModeComboBox->setObjectName("ModeComboBox");
    SearchToolbar->addWidget(ModeComboBox);
    ManagerToolbar = addToolBar(QStringLiteral("Manager"));
    ManagerToolbar->setObjectName("ManagerToolbar");

    KQPQWindow = toolWindow("KQPQWindow", QStringLiteral("Print Queue"));
    auto* queueText = new QLabel(KQPQWindow);
    queueText->setMinimumWidth(160);
    queueText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    queueText->setMargin(4);
    KQPQWindow->setWidget(queueText);
    addDockWidget(Qt::LeftDockWidgetArea, KQPQWindow);

    QSOEditWindow = toolWindow("QSOEditWindow", QStringLiteral("QSO Edit"));
    SWLLogWindow = toolWindow("SWLLogWindow", QStringLiteral("Answer SWL QSL's"));
    BatchInputWindow = toolWindow("BatchInputWindow", QStringLiteral("Batch Input"));
    // Each window is added to a dock area before it is made floating so that the main window
    // manages it, and it starts hidden.
    for (QDockWidget* floating : {QSOEditWindow, SWLLogWindow, BatchInputWindow}) {
        addDockWidget(Qt::RightDockWidgetArea, floating);
        floating->setFloating(true);
        floating->hide();
    }

    // findChild returns null if createMenus has not run; the actions are appended after the
    // separator that createMenus added.
    QMenu* windows = findChild<QMenu*>("WindowsMenu");
    QAction* mainBar = MainToolbar->toggleViewAction();
    mainBar->setText(QStringLiteral("&Main Toolbar"));
    windows->addAction(mainBar);
    QAction* queue = KQPQWindow->toggleViewAction();
    queue->setText(QStringLiteral("&Print Queue Window"));
    queue->setShortcut(QKeySequence(Qt::Key_F10));
    windows->addAction(queue);

    // The five dock names are passed as they stand; each widget below is registered under its own
    // object name.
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
}

// Six panels go into panels_ in order. The first five have fixed widths and stretch 0; the last
// has width 0, so it gets no fixed width and stretch 1, takes the remaining space and carries
// showStatusMessage text.
void TKQForm::createStatusBar() {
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
    // Removes the status bar's own item borders, so only each label's sunken panel frame shows.
    bar->setStyleSheet("QStatusBar::item { border: none; } QStatusBar { padding: 0; }");
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (panels[i].width) label->setFixedWidth(panels[i].width);
        if (panels[i].hint) label->setToolTip(QString::fromLatin1(panels[i].hint));
        bar->addWidget(label, panels[i].width ? 0 : 1);
        panels_[i] = label;
    }
    QMenu* windows = findChild<QMenu*>("WindowsMenu");
    QAction* statusToggle = windows->addAction(QStringLiteral("&Status bar"));
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    // The action starts checked because the bar starts visible; toggling it shows or hides the
    // whole bar.
    connect(statusToggle, &QAction::toggled, bar, &QStatusBar::setVisible);
}

void TKQForm::refreshStatusBar() {
    static const char* const sorts[] = {" Sort: Call", " Sort: Date", " Sort: Manager"};
    // An IndexNumber outside 0..2 falls back to the call sort; for example, 5 shows " Sort: Call".
    const int index = dm_.IndexNumber >= 0 && dm_.IndexNumber <= 2 ? dm_.IndexNumber : 0;
    panels_[0]->setText(QString::fromLatin1(sorts[index]));
    panels_[1]->setText(QStringLiteral(" Readonly"));
    panels_[2]->setText(QStringLiteral(" QSL sent: ") + fromCp1252(dm_.settings.QSLsFlag));
    panels_[3]->setText(QStringLiteral(" QSL rcvd: ") + fromCp1252(dm_.settings.QSLrFlag));
    // With LabelsInQueue 3, panel 5 reads "3 labels ".
    panels_[4]->setText(QString::number(dm_.LabelsInQueue) + QStringLiteral(" labels "));
}

void TKQForm::showStatusMessage(const QString& text) { panels_[5]->setText(text); }

void TKQForm::showAbout() {
    // The dialog lives on the stack and is destroyed when the modal exec returns.
    TKQSplashForm about(TKQSplashForm::Mode::About, this);
    about.exec();
}

// The rectangle is stored as edges; left 100 and right 900 give a width of 800. Only showState 3
// maximizes; an unusable record leaves the default geometry.
void TKQForm::applyPlacement() {
    const core::WindowPlacement p = core::WindowPlacement::read(dm_.ini(), "KQForm");
    if (!p.usable()) return;
    setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (p.showState == 3) setWindowState(windowState() | Qt::WindowMaximized);
}

void TKQForm::storePlacement() {
    core::WindowPlacement p;
    // The codes mirror applyPlacement: 3 is maximized, 2 minimized, 1 normal.
    p.showState = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // normalGeometry is used when valid, so a maximized window stores its restored rectangle and
    // not the full screen.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    // Right and bottom are computed as left plus width (one past QRect::right()); left 100 and
    // width 800 store 900, which applyPlacement turns back into width 800.
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    p.write(dm_.ini(), "KQForm");
}

void TKQForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only gaining activation is reported, and nothing is reported once closing has begun.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_)
        lifecycle_.mainWindowActivated();
}

void TKQForm::closeEvent(QCloseEvent* event) {
    // A close requested again after shutdown has started, for example through closeMainWindow
    // during lifecycle_.close, is accepted at once and does not repeat the shutdown.
    if (closing_) {
        event->accept();
        return;
    }
    // The lifecycle can veto the close; the window then stays open and closing_ stays false.
    if (!lifecycle_.queryClose()) {
        event->ignore();
        return;
    }
    // closing_ is set before lifecycle_.close so that nested close requests and activations during
    // shutdown are short-circuited.
    closing_ = true;
    try {
        lifecycle_.close();
        // Placement and positions are written only when settings were loaded, so a failed start
        // does not overwrite the ini with default geometry.
        if (dm_.settingsLoaded()) {
            storePlacement();
            positions_->store(dm_.ini());
        }
    } catch (const std::exception& e) {
        // The program ends anyway; the user must know what was not saved.
        dm_.ui().error(e.what());
    }
    // The close is accepted and closed is emitted even after an exception, so the program still
    // ends.
    event->accept();
    emit closed();
}

// Goes through closeEvent, so the lifecycle's queryClose and shutdown apply to this path too.
void TKQForm::closeMainWindow() { close(); }

void TKQForm::showAndFocusMainWindow() {
    show();
    raise();
    activateWindow();
}

void TKQForm::updateCommands() {
    // The search toolbar is shown only with at least one log sub-window; the manager toolbar also
    // needs UseManagerDB; the designer action needs a printer and a designer set, so it stays
    // disabled before setDesigner.
    const bool logsOpen = !mdiArea_->subWindowList().isEmpty();
    SearchToolbar->setVisible(logsOpen);
    ManagerToolbar->setVisible(logsOpen && dm_.settings.UseManagerDB);
    DesignerWindowAction->setEnabled(dm_.PrinterAvailable && designer_);
    refreshStatusBar();
}

bool TKQForm::logWindowActive() const { return mdiArea_->activeSubWindow() != nullptr; }

void TKQForm::maximizeActiveLogWindow() {
    if (auto* w = mdiArea_->activeSubWindow()) w->showMaximized();
}

// Shows and raises without taking focus, unlike bringDesignerToFront, which also restores from
// minimized and activates.
void TKQForm::showDesigner() {
    if (!designer_) return;
    designer_->show();
    designer_->raise();
}

void TKQForm::bringDesignerToFront() {
    if (!designer_) return;
    if (designer_->isMinimized()) designer_->showNormal();
    designer_->show();
    designer_->raise();
    designer_->activateWindow();
}

void TKQForm::focusSearchField() {
    // When the search toolbar is hidden (no log open), the focus goes to the MDI area instead.
    if (CallFromEdit->isVisible())
        CallFromEdit->setFocus();
    else
        mdiArea_->setFocus();
}

void TKQForm::closeLogWindows() {
    // The list is copied before the loop, so closing windows does not disturb iteration; they
    // close newest first.
    const auto windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
}

void TKQForm::hideBatchInputWindow() { BatchInputWindow->hide(); }

}  // namespace kq::ui
