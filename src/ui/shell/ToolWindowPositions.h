#pragma once
// Stores and restores where the toolbars and tool windows of a main window
// sit, one kq7.ini section per tool window (named after it): Rev, Visible,
// DockedTo ("+" floating), LastDock, DockRow, DockPos, FloatLeft, FloatTop,
// FloatRightX. A section whose Rev is neither 2 nor 3 is ignored.

#include <QString>
#include <vector>

class QMainWindow;
class QWidget;

namespace kq::core {
class IniFile;
}

namespace kq::ui {

class ToolWindowPositions {
  public:
    // The dock names of the window's four edges.
    struct DockNames {
        QString top, left, bottom, right;
        // Toolbars of the top edge from the second row on sit in this dock
        // (the main window's search dock); empty: same as top.
        QString secondTopRow;
    };

    ToolWindowPositions(QMainWindow& window, DockNames names);

    // Registers a QToolBar or QDockWidget of the window under its section.
    void add(const QString& section, QWidget* toolWindow);

    void restore(const core::IniFile& ini) const;
    void store(core::IniFile& ini) const;

  private:
    QString dockOf(QWidget* w) const;

    QMainWindow& window_;
    DockNames names_;
    std::vector<std::pair<QString, QWidget*>> tools_;
};

}  // namespace kq::ui
