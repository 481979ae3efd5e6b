/*
 * Tests TKQDM. On create it loads settings, sets the process-wide dBase engine level from them,
 * checks for a printer, opens batch input tables and sets its run-time flags. Operations is a set
 * of callables that each test replaces to simulate printers, table openers and closers.
 * ScriptedUserInterface records each message instead of showing it. Destroying a created TKQDM
 * closes its tables, and after a failed engine start neither create nor writeShutdownSettings
 * leaves a file behind.
 */
#include <gtest/gtest.h>

#include "core/DateTimeFormat.h"
#include "core/ScriptedUserInterface.h"
#include "core/TKQDM.h"
#include "core/TempFolder.h"
#include "dbase/Engine.h"

using kq::core::DateFormatSettings;
using kq::core::DateTime;
using kq::core::ScriptedUserInterface;
using kq::core::TKQDM;
using kq::test::TempFolder;
using kq::test::writeFile;

namespace {

const DateTime kToday{2026, 12, 12};

// The default Operations report no printer and the run shows a warning, so tests that expect no
// messages use this override.
TKQDM::Operations withPrinter() {
    TKQDM::Operations ops;
    ops.PrintersInstalled = [] { return true; };
    return ops;
}

TEST(TKQDMTest, CreationReadsSettingsAndSetsTheRunTimeState) {
    TempFolder home;
    ScriptedUserInterface ui;
    auto ops = withPrinter();
    // A non-zero count of open batch input tables switches UseBatchInput on.
    ops.OpenBatchInputTables = [] { return std::int64_t{3}; };
    ops.LogFieldNames = [] { return std::vector<std::string>{"CALL", "DATE"}; };
    TKQDM dm(home.path(), ui, ops);
    dm.create(kToday);
    EXPECT_FALSE(dm.ShutDown);
    EXPECT_TRUE(dm.settingsLoaded());
    EXPECT_TRUE(std::filesystem::exists(home / "kq7.ini"));
    EXPECT_TRUE(dm.PrinterAvailable);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(dm.UseBatchInput);
    // The fresh folder holds no logs, so LogCount is false.
    EXPECT_FALSE(dm.LogCount);
    EXPECT_EQ(dm.FormActivated, -1);
    EXPECT_EQ(dm.logFieldNames, (std::vector<std::string>{"CALL", "DATE"}));
    // Besides these fixed engine values, the default level 4 from the settings is handed to the
    // process-wide Engine.
    EXPECT_EQ(dm.BDEVersion, 500);
    EXPECT_EQ(dm.BDEDefaultDriver, "DBASE");
    EXPECT_EQ(dm.settings.BDELangDriver, "DBWINUS0");
    EXPECT_EQ(dm.BDECodePage, 1252);
    EXPECT_EQ(dm.settings.BDEDBaseLevel, 4);
    EXPECT_EQ(kq::dbase::Engine::level(), 4);
    // With no stored LastKQD, the layout path falls back to sample.kqd in the layouts folder.
    EXPECT_EQ(dm.lastLayoutPath(), home / "layouts" / "sample.kqd");
    EXPECT_EQ(dm.managerLocation(), (home / "manager").string() + "/");
}

TEST(TKQDMTest, LogCountAndDateFormatsOfAnExistingInstallation) {
    TempFolder home;
    std::filesystem::create_directory(home / "mylogs");
    // A .KQ7 file in the stored log folder is what makes LogCount true.
    writeFile(home / "mylogs" / "dl1abc.KQ7", "");
    writeFile(home / "kq7.ini",
              "[System]\r\nBDEDBaseLevel=7\r\nKQLogPath=" + (home / "mylogs").string() +
                  "\r\nLastKQD=/x/cards.kqd\r\n[DateFormats]\r\nDateSeparator=.\r\nShort3=Mrz\r\n");
    const DateFormatSettings saved = DateFormatSettings::current();
    ScriptedUserInterface ui;
    TKQDM dm(home.path(), ui, withPrinter());
    dm.create(kToday);
    EXPECT_TRUE(dm.LogCount);
    EXPECT_EQ(dm.lastLayoutPath(), "/x/cards.kqd");
    EXPECT_EQ(kq::dbase::Engine::level(), 7);  // new tables of this run
    // The level and the date formats are process-wide, so both are reset here to keep later tests
    // unaffected.
    kq::dbase::Engine::setLevel(4);
    // The process-wide formats now use the file's separator and names.
    EXPECT_EQ(kq::core::formatDateTime("dd/mmm/yyyy", DateTime{2024, 3, 5}), "05.Mrz.2024");
    DateFormatSettings::setCurrent(saved);
}

TEST(TKQDMTest, NoPrinterWarnsAndDisablesPrinting) {
    TempFolder home;
    ScriptedUserInterface ui;
    // Without the printer override no printer is found, so exactly one warning is shown and
    // printing is switched off.
    TKQDM dm(home.path(), ui);  // the placeholder check finds no printer
    dm.create(kToday);
    EXPECT_FALSE(dm.PrinterAvailable);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Warning);
    EXPECT_EQ(ui.shown[0].text,
              "No printer installed!\r\nLabel Designer and printing will be disabled.");
}

TEST(TKQDMTest, FailedEngineStartReadsAndWritesNothing) {
    TempFolder parent;
    ScriptedUserInterface ui;
    {
        // The home folder does not exist, so the engine cannot start. create sets ShutDown and the
        // error text names the path, and neither writeShutdownSettings nor the destructor creates
        // anything in the parent.
        TKQDM dm(parent / "missing", ui, withPrinter());
        dm.create(kToday);
        EXPECT_TRUE(dm.ShutDown);
        EXPECT_FALSE(dm.settingsLoaded());
        EXPECT_NE(dm.engineError().find("missing"), std::string::npos);
        dm.writeShutdownSettings();
    }
    EXPECT_TRUE(std::filesystem::is_empty(parent.path()));
    EXPECT_TRUE(ui.shown.empty());  // silent: the program reports it
}

// Destruction closes batch input first, then the manager tables, then the print queue.
TEST(TKQDMTest, TablesCloseInOrderWhenDestroyed) {
    TempFolder home;
    ScriptedUserInterface ui;
    std::vector<std::string> closed;
    auto ops = withPrinter();
    ops.CloseBatchInputTables = [&] { closed.push_back("batch"); };
    ops.CloseManagerTables = [&] { closed.push_back("manager"); };
    ops.ClosePrintQueue = [&] { closed.push_back("queue"); };
    {
        TKQDM dm(home.path(), ui, ops);
        dm.create(kToday);
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"batch", "manager", "queue"}));
}

TEST(TKQDMTest, PlaceholdersSayWhatIsNotThereYet) {
    TempFolder home;
    ScriptedUserInterface ui;
    TKQDM dm(home.path(), ui, withPrinter());
    dm.create(kToday);
    // Operations that are not available show a message and return an empty string or false.
    EXPECT_EQ(dm.operations().NewLogFromAdif("x.adi"), "");
    EXPECT_FALSE(dm.operations().SaveLayout());
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Creating a log from an ADIF file is not available yet.",
                                        "Saving a label layout is not available yet."}));
    // With the default OpenBatchInputTables, batch input is the only feature listed as
    // unavailable. OpenManagerDatabase switches UseManagerDB off.
    EXPECT_EQ(dm.unavailable(), (std::vector<std::string>{"batch input"}));
    dm.operations().OpenManagerDatabase();
    EXPECT_FALSE(dm.settings.UseManagerDB);
}

}  // namespace
