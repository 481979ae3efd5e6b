/*
 * Sets up the program's shared state at start-up. create checks that the program folder can be
 * written, loads settings from kq7.ini, opens optional parts through the Operations callbacks,
 * resets the session fields and configures the dBASE engine. The constructor fills every
 * Operations callback the caller left empty with a default, so later code calls them without
 * checks. Closing in the destructor and writing in writeShutdownSettings depend on flags that
 * create sets.
 */
#include "core/DataModule.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/Cp1252Text.h"
#include "core/Error.h"
#include "dbase/Engine.h"

namespace kq::core {

DataModule::DataModule(std::filesystem::path programFolder, UserInterface& ui, Operations operations)
    : settings(programFolder),
      programFolder_(std::move(programFolder)),
      ui_(ui),
      ops_(std::move(operations)),
      ini_(programFolder_ / "kq7.ini") {
    // After this, every ops_ callback is set.
    fillDefaultOperations();
}

DataModule::~DataModule() {
    // engineStarted_ is set only after create passes startEngine, so a failed start closes
    // nothing.
    if (!engineStarted_) return;
    // Closing must not throw out of a destructor; a table that fails to
    // close has already written every posted record.
    try {
        ops_.closeBatchInputTables();
        ops_.closeManagerTables();
        ops_.closePrintQueue();
    } catch (...) {
    }
}

void DataModule::fillDefaultOperations() {
    // Records a part that has only a default, once per name; repeated calls add no duplicate.
    auto later = [this](const char* what) {
        for (const auto& u : unavailable_)
            if (u == what) return;
        unavailable_.emplace_back(what);
    };
    if (!ops_.openPrintQueue)
        ops_.openPrintQueue = [later] {
            later("print queue");
            return true;  // not there yet, but no reason to stop the program
        };
    if (!ops_.openManagerDatabase)
        ops_.openManagerDatabase = [this, later] {
            later("manager database");
            // Without a manager database, the setting that would use it is switched off.
            settings.useManagerDatabase = false;
        };
    if (!ops_.lookupManager)
        ops_.lookupManager = [](const std::string&, const std::string&, const std::string&) {
            return ManagerLookup{};
        };
    if (!ops_.updateManagerEntry)
        ops_.updateManagerEntry = [](const std::string&, const std::string&, const std::string&) {};
    if (!ops_.openBatchInputTables)
        ops_.openBatchInputTables = [later]() -> std::int64_t {
            later("batch input");
            // -1 is below the one-record minimum in create, so useBatchInput stays false.
            return -1;
        };
    if (!ops_.newLogFromAdif)
        ops_.newLogFromAdif = [this](const std::string&) {
            ui_.information("Creating a log from an ADIF file is not available yet.");
            return std::string();
        };
    if (!ops_.openLogWindows)
        ops_.openLogWindows = [this](const std::vector<std::string>& names) {
            if (!names.empty()) ui_.information("Log windows are not available yet.");
        };
    if (!ops_.loadLayout)
        ops_.loadLayout = [later](const std::string&) {
            later("label layouts");
            return false;
        };
    if (!ops_.saveLayout)
        ops_.saveLayout = [this] {
            ui_.information("Saving a label layout is not available yet.");
            return false;
        };
    if (!ops_.closeBatchInputTables) ops_.closeBatchInputTables = [] {};
    if (!ops_.closeManagerTables) ops_.closeManagerTables = [] {};
    if (!ops_.closePrintQueue) ops_.closePrintQueue = [] {};
    if (!ops_.printersInstalled) ops_.printersInstalled = [] { return false; };
    if (!ops_.logFieldNamesOf) ops_.logFieldNamesOf = [] { return std::vector<std::string>(); };
    if (!ops_.logFieldTitlesOf) ops_.logFieldTitlesOf = [] { return std::vector<std::string>(); };
}

bool DataModule::startEngine() {
    // Our engine keeps its tables in the program folder and the folders
    // below it; it can work only where it can write.
    std::error_code ec;
    // An error from the check counts as "not a folder"; the message then tells an existing
    // non-folder from a missing path.
    if (!std::filesystem::is_directory(programFolder_, ec)) {
        engineError_ = "The program folder " + programFolder_.string() +
                       (std::filesystem::exists(programFolder_, ec) ? " is not a folder."
                                                                    : " does not exist.");
        return false;
    }
    const auto probe = programFolder_ / ".kq7-write-test";
    {
        // Writing and flushing a small probe file is the actual test; a failed stream after the
        // flush means the folder cannot be written.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "kq";
        out.flush();
        if (!out) {
            engineError_ = "Cannot write to the program folder " + programFolder_.string() + ": " +
                           std::strerror(errno);
            out.close();
            std::filesystem::remove(probe, ec);
            return false;
        }
    }
    // The probe is removed on both paths, with errors ignored through ec.
    std::filesystem::remove(probe, ec);
    return true;
}

void DataModule::configureEngine() {
    // New tables of this run are created at BDEDBaseLevel; text compares as
    // the DBWINUS0 language driver does (Windows-1252 byte order).
    dbase::Engine::setLevel(settings.dbaseLevel);
    engineVersion = dbase::Engine::kVersion;
    defaultDriver = dbase::Engine::kDefaultDriver;
    // The level is read back after being set, so settings holds the level the engine actually
    // uses.
    settings.dbaseLevel = dbase::Engine::level();
    settings.languageDriver = dbase::Engine::kLanguageDriver;
    // substr keeps at most 32 characters; a shorter description is kept whole.
    languageDriverDescription = std::string(dbase::Engine::kLanguageDriverDescription).substr(0, 32);
    codePage = dbase::Engine::kCodePage;
    // A version below 500 sets shutDown but does not stop configuration; the caller decides from
    // the flag.
    if (engineVersion < 500) {
        ui_.warning("The BDE Version is lower than 5.0!\r\nPlease install the latest update.");
        shutDown = true;
    }
}

void DataModule::create(const DateTime& today) {
    // Cleared first so that each call reports only its own start; a failed folder check returns
    // before engineStarted_ or settingsLoaded_ is set.
    shutDown = false;
    if (!startEngine()) {
        shutDown = true;
        return;
    }
    engineStarted_ = true;
    // Settings start again from their defaults before loading, so no value from an earlier call
    // survives.
    settings = Settings(programFolder_);
    settings.load(ini_, today);
    settingsLoaded_ = true;
    // Date formats take effect before anything below reads or writes dates.
    DateFormatSettings::setCurrent(settings.dateFormats);

    std::int64_t batchRecords = ops_.openBatchInputTables();
    useBatchInput = batchRecords >= 1;

    settings.writeStartUpKeys(ini_);

    logsInFolder = false;
    std::error_code ec;
    // Stops at the first .kq7 file; the extension is lower-cased, so ".KQ7" counts too. An
    // iteration error ends the loop and leaves logsInFolder as it stands.
    for (std::filesystem::directory_iterator it(settings.logFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto ext = asciiLower(it->path().extension().string());
        if (ext == ".kq7" && !it->is_directory(ec)) {
            logsInFolder = true;
            break;
        }
    }

    logsToOpen.clear();
    logFieldNames = ops_.logFieldNamesOf();
    logFieldTitles = ops_.logFieldTitlesOf();

    printerAvailable = ops_.printersInstalled();
    if (!printerAvailable) ui_.warning(kNoPrinterText);

    activationStep = -1;
    logToOpen.clear();
    displayOrder = 0;
    searchMethod = 3;
    exactMatch = false;
    beginKey.clear();
    endKey.clear();
    printRun = printing = printAborted = false;
    layoutLoaded = layoutChanged = false;
    labelsPerPage = 1;
    askToContinue = true;
    terminated = 0;
    configurationPage = 1;
    swlMode = false;
    // Copied from the table constants so that the rest of the program reads the sizes here.
    maxBand = BandModeTables::maxBand;
    maxMode = BandModeTables::maxMode;

    // Runs last, after the ini start-up keys are written; it can still set shutDown.
    configureEngine();
}

std::filesystem::path DataModule::lastLayoutPath() const {
    std::filesystem::path p(settings.lastLayoutFile);
    // Empty and absolute paths are returned as they are; a relative name such as "a.lay" becomes
    // layoutFolder/a.lay.
    if (p.empty() || p.is_absolute()) return p;
    return std::filesystem::path(settings.layoutFolder) / p;
}

void DataModule::writeShutdownSettings() {
    // Nothing is written unless create loaded the settings, so a failed start cannot overwrite
    // kq7.ini with default values.
    if (!settingsLoaded_) return;
    settings.writeAtShutdown(ini_);
}

}  // namespace kq::core
