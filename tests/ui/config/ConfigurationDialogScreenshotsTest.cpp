// Pictures of every page of the configuration dialog for a look by eye.
// Disabled in normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='ConfigurationDialogScreenshots.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTreeWidget>
#include <fstream>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/config/ConfigurationDialog.h"

TEST(ConfigurationDialogScreenshots, DISABLED_Grab) {
    // The dialog reads a program folder created for this run, with four placeholder log files.
    kq::test::qtApp();
    const QString dir = kq::test::screenshotFolder("config");
    kq::test::TempFolder home;
    kq::core::ScriptedUserInterface ui;
    kq::core::DataModule dm(home.path(), ui);
    dm.create();
    for (const char* log : {"dl1abc", "contest2025", "holiday", "sample"})
        std::ofstream(home / "logs" / (std::string(log) + ".kq7")) << "x";
    // Key 0 of OpenLogs names sample, so the auto-open page shows one log as open and the rest as
    // available.
    kq::core::IniFile(home / "kq7.ini").writeString("OpenLogs", "0", "sample");
    kq::ui::ConfigurationDialog dlg(dm);
    dlg.show();
    int n = 0;
    for (const QString& caption : dlg.nodeCaptions()) {
        dlg.showNode(caption);
        // A few rounds of events let the page lay out and paint before the grab.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QString name = caption.toLower();
        // Each run of non-letters becomes one dash, so "Bands/Frequencies" becomes
        // bands-frequencies.
        name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("-"));
        // The counter is padded to two digits so the files sort in tree order, as in
        // config-11-bands.png.
        const QString file = QStringLiteral("%1/config-%2-%3.png")
                                 .arg(dir)
                                 .arg(n++, 2, 10, QLatin1Char('0'))
                                 .arg(name);
        // A failed save prints the file path.
        EXPECT_TRUE(dlg.grab().save(file)) << file.toStdString();
    }
}
