/*
 * The designer's main window: restores its placement from the ini at construction and writes it
 * back at destruction, reports activation, minimising and closing to the lifecycle, and on close
 * only hides instead of being destroyed.
 */
#include "ui/TKQDesigner.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

#include "core/WindowPlacement.h"

namespace kq::ui {

TKQDesigner::TKQDesigner(core::TKQDM& dm, core::MainWindowLifecycle& lifecycle, QWidget* parent)
    : QMainWindow(parent), dm_(dm), lifecycle_(lifecycle) {
    setObjectName("KQDesigner");
    setWindowTitle(QStringLiteral("KQ Label Designer"));
    auto* empty = new QLabel(QStringLiteral("No label layout loaded."), this);
    empty->setAlignment(Qt::AlignCenter);
    setCentralWidget(empty);
    const core::WindowPlacement p = core::WindowPlacement::read(dm_.ini(), "KQDesigner");
    // Only a usable placement is applied; width and height come from right minus left and bottom
    // minus top.
    if (p.usable()) setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

TKQDesigner::~TKQDesigner() {
    // Nothing is written when the settings were never loaded.
    if (!dm_.settingsLoaded()) return;
    core::WindowPlacement p;
    // showState is 3 for maximised, 2 for minimised, otherwise 1.
    p.showState = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // The normal geometry keeps the restored size of a maximised or minimised window.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    // Right and bottom are left plus width and top plus height, one past QRect::right() and
    // QRect::bottom().
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    try {
        p.write(dm_.ini(), "KQDesigner");
    } catch (...) {
        // A destructor must not throw; the placement is only a convenience.
    }
}

void TKQDesigner::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lifecycle_.designerActivated(isMinimized());
    else if (event->type() == QEvent::WindowStateChange && isMinimized())
        lifecycle_.designerMinimized();
}

void TKQDesigner::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window alive; it is hidden and the lifecycle decides what
    // follows.
    event->ignore();
    hide();
    lifecycle_.designerClosed();
}

}  // namespace kq::ui
