/*
 * Tool windows are saved to an INI file and restored from it, one section each: where each is
 * docked, whether it is visible and its floating position. add records the windows, and dockOf
 * turns a window's place into one of the dock names or "+" for floating. store writes every
 * window. restore reads only sections of revision 2 or 3, docks each window again and sets its
 * visibility.
 */
#include "ui/shell/ToolWindowPositions.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <algorithm>

#include "core/IniFile.h"

namespace kq::ui {

namespace {
std::string str(const QString& s) { return s.toStdString(); }
}  // namespace

ToolWindowPositions::ToolWindowPositions(QMainWindow& window, DockNames names)
    : window_(window), names_(std::move(names)) {}

void ToolWindowPositions::add(const QString& section, QWidget* toolWindow) {
    tools_.emplace_back(section, toolWindow);
}

// A widget that is neither a dock widget nor a toolbar gives an empty name. Any area other than
// top, bottom or right gives the left name.
QString ToolWindowPositions::dockOf(QWidget* w) const {
    if (auto* dock = qobject_cast<QDockWidget*>(w)) {
        if (dock->isFloating()) return QStringLiteral("+");
        switch (window_.dockWidgetArea(dock)) {
            case Qt::TopDockWidgetArea:
                return names_.top;
            case Qt::BottomDockWidgetArea:
                return names_.bottom;
            case Qt::RightDockWidgetArea:
                return names_.right;
            default:
                return names_.left;
        }
    }
    auto* bar = qobject_cast<QToolBar*>(w);
    if (!bar) return {};
    if (bar->isFloating()) return QStringLiteral("+");
    switch (window_.toolBarArea(bar)) {
        case Qt::TopToolBarArea: {
            // Toolbars below the first row of the top edge sit in the second dock.
            if (names_.secondTopRow.isEmpty()) return names_.top;
            // The first row is the lowest y of all visible, docked top toolbars. For example,
            // toolbars at y 0 and 30 put the one at 30 in the second top row.
            int firstRow = bar->y();
            for (const auto& [section, other] : tools_) {
                auto* o = qobject_cast<QToolBar*>(other);
                if (o && !o->isFloating() && o->isVisibleTo(&window_) &&
                    window_.toolBarArea(o) == Qt::TopToolBarArea)
                    firstRow = std::min(firstRow, o->y());
            }
            return bar->y() > firstRow ? names_.secondTopRow : names_.top;
        }
        case Qt::BottomToolBarArea:
            return names_.bottom;
        case Qt::RightToolBarArea:
            return names_.right;
        default:
            return names_.left;
    }
}

void ToolWindowPositions::store(core::IniFile& ini) const {
    for (const auto& [section, w] : tools_) {
        const std::string s = str(section);
        const QString dock = dockOf(w);
        // LastDock is written only when the window is docked, so a floating window keeps its last
        // docked edge.
        ini.writeInteger(s, "Rev", 3);
        ini.writeBool(s, "Visible", w->isVisibleTo(&window_));
        ini.writeString(s, "DockedTo", str(dock));
        if (dock != QStringLiteral("+")) ini.writeString(s, "LastDock", str(dock));
        ini.writeInteger(s, "DockRow", 0);
        // A floating window stores DockPos 0. A docked one stores its x within its area.
        ini.writeInteger(s, "DockPos", dock == QStringLiteral("+") ? 0 : w->x());
        const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
        // A top-level window's own position is already on the screen. A docked one is mapped to
        // screen coordinates.
        ini.writeInteger(s, "FloatLeft", w->isWindow() ? w->x() : topLeft.x());
        ini.writeInteger(s, "FloatTop", w->isWindow() ? w->y() : topLeft.y());
        if (qobject_cast<QToolBar*>(w)) ini.writeInteger(s, "FloatRightX", w->width());
    }
}

void ToolWindowPositions::restore(const core::IniFile& ini) const {
    for (const auto& [section, w] : tools_) {
        const std::string s = str(section);
        const int rev = ini.readInteger(s, "Rev", 0);
        // A section of any other revision, or one missing its revision, is skipped entirely, its
        // visibility included.
        if (rev != 2 && rev != 3) continue;
        const QString docked = QString::fromStdString(ini.readString(s, "DockedTo", ""));
        auto* dock = qobject_cast<QDockWidget*>(w);
        auto* bar = qobject_cast<QToolBar*>(w);
        if (!docked.isEmpty()) {
            if (docked == QStringLiteral("+") && dock) {
                dock->setFloating(true);
                dock->move(ini.readInteger(s, "FloatLeft", dock->x()),
                           ini.readInteger(s, "FloatTop", dock->y()));
            } else if (dock) {
                // A name that matches no edge leaves the dock widget where it is.
                Qt::DockWidgetArea area = docked == names_.top      ? Qt::TopDockWidgetArea
                                          : docked == names_.bottom ? Qt::BottomDockWidgetArea
                                          : docked == names_.right  ? Qt::RightDockWidgetArea
                                          : docked == names_.left   ? Qt::LeftDockWidgetArea
                                                                    : Qt::NoDockWidgetArea;
                // A window that cannot dock stays floating whatever the file says.
                if (area != Qt::NoDockWidgetArea && dock->isAreaAllowed(area)) {
                    dock->setFloating(false);
                    window_.addDockWidget(area, dock);
                }
            } else if (bar && docked != QStringLiteral("+")) {
                // The top edge's docks keep the rows they were built with.
                Qt::ToolBarArea area = docked == names_.bottom  ? Qt::BottomToolBarArea
                                       : docked == names_.right ? Qt::RightToolBarArea
                                       : docked == names_.left  ? Qt::LeftToolBarArea
                                                                : Qt::TopToolBarArea;
                // The top edge's name and the second row's name both map to the top area, so a top
                // toolbar is not moved between rows.
                if (area != window_.toolBarArea(bar)) window_.addToolBar(area, bar);
            }
        }
        // Without a stored value, the window keeps its current visibility.
        w->setVisible(ini.readBool(s, "Visible", w->isVisibleTo(&window_)));
    }
}

}  // namespace kq::ui
