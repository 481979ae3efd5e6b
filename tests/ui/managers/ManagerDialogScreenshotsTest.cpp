// A picture of the manager database dialog for a look by eye. Disabled in
// normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='ManagerDialogScreenshots.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "core/ScriptedUserInterface.h"
#include "managers/ManagerDatabase.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/managers/ManagerDialog.h"

namespace {

TEST(ManagerDialogScreenshots, DISABLED_Grab) {
    kq::test::qtApp();
    const QString dir = kq::test::screenshotFolder("managers");
    kq::test::TempFolder home;
    kq::core::Settings settings;
    settings.managerFolder = home.path().string();
    kq::core::ScriptedUserInterface ui;
    // The database is created in the temporary manager folder and must open before entries can be
    // added.
    kq::managers::ManagerDatabase db(settings, ui);
    ASSERT_TRUE(db.openManagerDatabase());
    // Each row holds call, manager, date from and date to. VP8ABC has three managers with an open
    // range, a year-only date and a full range. VP8AB shares its first letters.
    const char* entries[][4] = {
        {"VP8ABC", "M1ABC", "", ""},
        {"VP8ABC", "G4XYZ", "2003", ""},
        {"VP8ABC", "DL1XX", "20050601", "20091231"},
        {"3B8X", "G4XYZ", "", ""},
        {"ZS6AAA", "K1MGR", "20100101", ""},
        {"VP8AB", "EA5ZZ", "", ""},
    };
    for (const auto& e : entries) {
        // Each entry goes through the table's append, setField and post cycle.
        db.table()->append();
        db.table()->setField("CALL", e[0]);
        db.table()->setField("MGR", e[1]);
        db.table()->setField("DATEFROM", e[2]);
        db.table()->setField("DATETO", e[3]);
        db.table()->post();
    }
    // The dialog opens once with the call VP8 and once with none, and each picture is named after
    // that choice.
    for (const char* call : {"VP8", ""}) {
        kq::ui::ManagerDialog d(db, ui, call);
        d.show();
        // Several rounds of event processing let the dialog lay out and paint before the grab.
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        const QString name =
            *call ? QStringLiteral("manager-dialog-vp8") : QStringLiteral("manager-dialog");
        EXPECT_TRUE(d.grab().save(dir + "/" + name + ".png")) << name.toStdString();
    }
}

}  // namespace
