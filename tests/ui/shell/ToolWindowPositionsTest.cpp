// Tool window positions read back from kq7.ini.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>

#include "core/IniFile.h"
#include "support/TempFolder.h"
#include "support/QtApp.h"
#include "ui/shell/ToolWindowPositions.h"

namespace {

// A window that cannot dock (the SWL window) stays floating even when the
// file names a dock for it; one that can dock goes there.
TEST(ToolWindowPositionsTest, OnlyDockableWindowsAreDockedFromTheFile) {
    kq::test::qtApp();
    kq::test::TempFolder home;
    kq::core::IniFile ini(home / "kq7.ini");
    for (const char* section : {"Floater", "Docker"}) {
        ini.writeInteger(section, "Rev", 2);
        ini.writeString(section, "DockedTo", "KQPQDock");
    }
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    auto* floater = new QDockWidget(&window);
    floater->setAllowedAreas(Qt::NoDockWidgetArea);
    auto* docker = new QDockWidget(&window);
    for (QDockWidget* d : {floater, docker}) {
        window.addDockWidget(Qt::RightDockWidgetArea, d);
        d->setFloating(true);
    }
    kq::ui::ToolWindowPositions positions(
        window, {"DockTop", "KQPQDock", "BottomDock", "BatchInputDock", "SearchDock"});
    positions.add("Floater", floater);
    positions.add("Docker", docker);
    positions.restore(ini);
    EXPECT_TRUE(floater->isFloating());
    EXPECT_FALSE(docker->isFloating());
    EXPECT_EQ(window.dockWidgetArea(docker), Qt::LeftDockWidgetArea);
}

}  // namespace
