// The Windows menu of the main window: the designer, the toolbars, the
// print queue window and the status bar shown or hidden, the log windows
// arranged and listed, the dock positions reset.

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "ui/logwindow/SearchToolbar.h"
#include "ui/shell/MainWindow.h"

namespace kq::ui {

void MainWindow::connectWindowCommands() {
    using C = MainCommand;
    run(C::DesignerWindow, [this] { bringDesignerToFront(); });
    // The checkable action has already changed its check when it triggers, so each of these
    // handlers reads the new state.
    run(C::MainToolbar,
        [this] { MainToolbar->setVisible(command(MainCommand::MainToolbar)->isChecked()); });
    // Shown or hidden only until the next command update shows them again.
    connect(command(C::SearchToolbar), &QAction::triggered, this,
            [this](bool on) { SearchToolbar->setVisible(on); });
    connect(command(C::ManagerToolbar), &QAction::triggered, this,
            [this](bool on) { ManagerToolbar->setVisible(on); });
    run(C::PrintQueueWindow,
        [this] { togglePrintQueueWindow(command(MainCommand::PrintQueueWindow)->isChecked()); });
    run(C::StatusBar,
        [this] { statusBar()->setVisible(command(MainCommand::StatusBar)->isChecked()); });
    run(C::NextLogWindow, [this] { activateLogWindow(true); });
    run(C::PriorLogWindow, [this] { activateLogWindow(false); });
    run(C::CascadeLogWindows, [this] { mdiArea_->cascadeSubWindows(); });
    run(C::TileHorizontally, [this] { tileLogWindows(true); });
    run(C::TileVertically, [this] { tileLogWindows(false); });
    run(C::MaximizeLogWindows, [this] { maximizeLogWindows(); });
    run(C::ResetDockPositions, [this] { resetDockPositions(); });
}

void MainWindow::togglePrintQueueWindow(bool shown) {
    KQPQWindow->setVisible(shown);
    // Only a shown queue window that is docked on the left edge is resized, to one pixel more than
    // its current width.
    if (shown && !KQPQWindow->isFloating() && dockWidgetArea(KQPQWindow) == Qt::LeftDockWidgetArea)
        resizeDocks({KQPQWindow}, {KQPQWindow->width() + 1}, Qt::Horizontal);
}

void MainWindow::resetDockPositions() {
    MainToolbar->show();
    // Both toolbars are taken out and added again after a break, so they sit together in a new top
    // row below the main toolbar's row.
    removeToolBar(SearchToolbar);
    removeToolBar(ManagerToolbar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, SearchToolbar);
    addToolBar(Qt::TopToolBarArea, ManagerToolbar);
    SearchToolbar->show();
    ManagerToolbar->show();
    // The dock is docked first and then shown, so it comes back on the left edge even if it was
    // floating.
    KQPQWindow->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, KQPQWindow);
    KQPQWindow->show();
}

void MainWindow::activateLogWindow(bool next) {
    if (next)
        mdiArea_->activateNextSubWindow();
    else
        mdiArea_->activatePreviousSubWindow();
    // After the switch, the keyboard focus goes to the search field.
    focusSearchField();
}

void MainWindow::tileLogWindows(bool horizontally) {
    // Tiles follow the order the windows were created in. With no windows there is nothing to
    // tile.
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
    // Entries from the last listing are removed and deleted later, since one of them may be the
    // action being handled right now.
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
        // Ampersands in a title are doubled so they show as text rather than as a shortcut mark.
        // Only windows 1 to 9 get a numbered shortcut.
        text.replace('&', QStringLiteral("&&"));
        if (number < 10) text = QStringLiteral("&%1 %2").arg(number).arg(text);
        QAction* a = m->addAction(text);
        a->setCheckable(true);
        a->setChecked(sub == mdiArea_->activeSubWindow());
        // The QPointer becomes null if the sub window is destroyed, so an entry left over from an
        // earlier listing does nothing then.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) mdiArea_->setActiveSubWindow(target);
            focusSearchField();
        });
        windowListActions_.push_back(a);
        ++number;
    }
}

}  // namespace kq::ui
