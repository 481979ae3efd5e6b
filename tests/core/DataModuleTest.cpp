/*
 * Tests DataModule start-up and shut-down in a temporary program folder, with a
 * ScriptedUserInterface that records every message. The constructor takes the folder, the
 * interface and optional Operations callbacks. create(today) then loads or writes kq7.ini, sets
 * the run-time fields and checks for a printer. The tests cover a fresh folder, an existing
 * installation, a missing printer, a folder that does not exist, the order in which tables close
 * on destruction, and default callbacks that report they are not available.
 */
#include <gtest/gtest.h>

#include "core/DateTimeFormat.h"
#include "core/ScriptedUserInterface.h"
#include "core/DataModule.h"
#include "support/TempFolder.h"
#include "dbase/Engine.h"

using kq::core::DateFormatSettings;
using kq::core::DateTime;
using kq::core::ScriptedUserInterface;
using kq::core::DataModule;
using kq::test::TempFolder;
using kq::test::writeFile;

namespace {

// A fixed date is passed to create, so no test depends on the clock.
const DateTime kToday{2026, 12, 12};

// Sets only printersInstalled, so that create finds a printer and shows no warning; the other
// callbacks keep their defaults.
DataModule::Operations withPrinter() {
    DataModule::Operations ops;
    ops.printersInstalled = [] { return true; };
    return ops;
}

// On an empty folder, create writes kq7.ini with default settings. openBatchInputTables returning
// 3 turns on useBatchInput, and logFieldNamesOf supplies logFieldNames. The dBase level from the
// settings also reaches the process-wide Engine level.
TEST(DataModuleTest, CreationReadsSettingsAndSetsTheRunTimeState) {
    TempFolder home;
    ScriptedUserInterface ui;
    auto ops = withPrinter();
    ops.openBatchInputTables = [] { return std::int64_t{3}; };
    ops.logFieldNamesOf = [] { return std::vector<std::string>{"CALL", "DATE"}; };
    DataModule dm(home.path(), ui, ops);
    dm.create(kToday);
    EXPECT_FALSE(dm.shutDown);
    EXPECT_TRUE(dm.settingsLoaded());
    EXPECT_TRUE(std::filesystem::exists(home / "kq7.ini"));
    EXPECT_TRUE(dm.printerAvailable);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(dm.useBatchInput);
    EXPECT_FALSE(dm.logsInFolder);
    EXPECT_EQ(dm.activationStep, -1);
    EXPECT_EQ(dm.logFieldNames, (std::vector<std::string>{"CALL", "DATE"}));
    EXPECT_EQ(dm.engineVersion, 500);
    EXPECT_EQ(dm.defaultDriver, "DBASE");
    EXPECT_EQ(dm.settings.languageDriver, "DBWINUS0");
    EXPECT_EQ(dm.codePage, 1252);
    EXPECT_EQ(dm.settings.dbaseLevel, 4);
    EXPECT_EQ(kq::dbase::Engine::level(), 4);
    EXPECT_EQ(dm.lastLayoutPath(), home / "layouts" / "sample.kqd");
    EXPECT_EQ(dm.managerLocation(), (home / "manager").string() + "/");
}

// A log file in the folder named by KQLogPath sets logsInFolder, LastKQD replaces the default
// layout path, and BDEDBaseLevel sets the Engine level. [DateFormats] changes process-wide
// settings, so the test saves them first and restores them and the engine level at the end, which
// keeps later tests unaffected.
TEST(DataModuleTest, LogCountAndDateFormatsOfAnExistingInstallation) {
    TempFolder home;
    std::filesystem::create_directory(home / "mylogs");
    writeFile(home / "mylogs" / "dl1abc.KQ7", "");
    writeFile(home / "kq7.ini",
              "[System]\r\nBDEDBaseLevel=7\r\nKQLogPath=" + (home / "mylogs").string() +
                  "\r\nLastKQD=/x/cards.kqd\r\n[DateFormats]\r\nDateSeparator=.\r\nShort3=Mrz\r\n");
    const DateFormatSettings saved = DateFormatSettings::current();
    ScriptedUserInterface ui;
    DataModule dm(home.path(), ui, withPrinter());
    dm.create(kToday);
    EXPECT_TRUE(dm.logsInFolder);
    EXPECT_EQ(dm.lastLayoutPath(), "/x/cards.kqd");
    EXPECT_EQ(kq::dbase::Engine::level(), 7);  // new tables of this run
    kq::dbase::Engine::setLevel(4);
    // The process-wide formats now use the file's separator and names.
    EXPECT_EQ(kq::core::formatDateTime("dd/mmm/yyyy", DateTime{2024, 3, 5}), "05.Mrz.2024");
    DateFormatSettings::setCurrent(saved);
}

// create shows exactly one warning, whose text holds a CRLF break, and clears printerAvailable.
TEST(DataModuleTest, NoPrinterWarnsAndDisablesPrinting) {
    TempFolder home;
    ScriptedUserInterface ui;
    DataModule dm(home.path(), ui);  // the placeholder check finds no printer
    dm.create(kToday);
    EXPECT_FALSE(dm.printerAvailable);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Warning);
    EXPECT_EQ(ui.shown[0].text,
              "No printer installed!\r\nLabel Designer and printing will be disabled.");
}

// A home folder that does not exist makes the engine start fail. create then sets shutDown, loads
// no settings and keeps an error text that names the path. writeShutdownSettings writes nothing
// after that, and once the inner scope ends the parent folder is still empty.
TEST(DataModuleTest, FailedEngineStartReadsAndWritesNothing) {
    TempFolder parent;
    ScriptedUserInterface ui;
    {
        DataModule dm(parent / "missing", ui, withPrinter());
        dm.create(kToday);
        EXPECT_TRUE(dm.shutDown);
        EXPECT_FALSE(dm.settingsLoaded());
        EXPECT_NE(dm.engineError().find("missing"), std::string::npos);
        dm.writeShutdownSettings();
    }
    EXPECT_TRUE(std::filesystem::is_empty(parent.path()));
    EXPECT_TRUE(ui.shown.empty());  // silent: the program reports it
}

// The end of the inner scope destroys the DataModule, whose destructor runs the close callbacks in
// the order batch input, manager, print queue.
TEST(DataModuleTest, TablesCloseInOrderWhenDestroyed) {
    TempFolder home;
    ScriptedUserInterface ui;
    std::vector<std::string> closed;
    auto ops = withPrinter();
    ops.closeBatchInputTables = [&] { closed.push_back("batch"); };
    ops.closeManagerTables = [&] { closed.push_back("manager"); };
    ops.closePrintQueue = [&] { closed.push_back("queue"); };
    {
        DataModule dm(home.path(), ui, ops);
        dm.create(kToday);
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"batch", "manager", "queue"}));
}

// The default newLogFromAdif and saveLayout each show a "not available yet" message and return an
// empty name or false. unavailable() here lists only batch input, whose table callback this test
// does not set. The default openManagerDatabase leaves useManagerDatabase off.
TEST(DataModuleTest, PlaceholdersSayWhatIsNotThereYet) {
    TempFolder home;
    ScriptedUserInterface ui;
    DataModule dm(home.path(), ui, withPrinter());
    dm.create(kToday);
    EXPECT_EQ(dm.operations().newLogFromAdif("x.adi"), "");
    EXPECT_FALSE(dm.operations().saveLayout());
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Creating a log from an ADIF file is not available yet.",
                                        "Saving a label layout is not available yet."}));
    EXPECT_EQ(dm.unavailable(), (std::vector<std::string>{"batch input"}));
    dm.operations().openManagerDatabase();
    EXPECT_FALSE(dm.settings.useManagerDatabase);
}

}  // namespace
