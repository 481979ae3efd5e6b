/*
 * Builds the program's data module and runs its start-up. The constructor fills every operation
 * the caller left empty with a default that records the feature as unavailable, tells the user, or
 * does nothing, so later code calls each operation without checking it. create() must run first:
 * it checks that the program folder can be written, loads kq7.ini into settings, opens the batch
 * input tables, writes the start-up keys, looks for logs, resets the run state and configures the
 * engine, setting ShutDown when start-up cannot go on. The destructor closes tables only after the
 * engine started, and writeShutdownSettings writes only after settings were loaded.
 */
#include "core/TKQDM.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/Error.h"
#include "dbase/Engine.h"

namespace kq::core {

// ini_ is built from programFolder_, so programFolder_ must be declared before ini_ in the class,
// or the path would be read before it is set.
TKQDM::TKQDM(std::filesystem::path programFolder, UserInterface& ui, Operations operations)
    : settings(programFolder),
      programFolder_(std::move(programFolder)),
      ui_(ui),
      ops_(std::move(operations)),
      ini_(programFolder_ / "kq7.ini") {
    fillDefaultOperations();
}

TKQDM::~TKQDM() {
    // engineStarted_ is set in create() only after startEngine succeeds, so a module that never
    // started closes nothing.
    if (!engineStarted_) return;
    // Closing must not throw out of a destructor; a table that fails to
    // close has already written every posted record.
    try {
        ops_.CloseBatchInputTables();
        ops_.CloseManagerTables();
        ops_.ClosePrintQueue();
    } catch (...) {
    }
}

void TKQDM::fillDefaultOperations() {
    // Records each unavailable feature name once: two calls of later("print queue") leave one
    // entry in unavailable_.
    auto later = [this](const char* what) {
        for (const auto& u : unavailable_)
            if (u == what) return;
        unavailable_.emplace_back(what);
    };
    if (!ops_.OpenPrintQueue)
        ops_.OpenPrintQueue = [later] {
            later("print queue");
            return true;  // not there yet, but no reason to stop the program
        };
    if (!ops_.OpenManagerDatabase)
        ops_.OpenManagerDatabase = [this, later] {
            later("manager database");
            // Turns the manager database off for this run only, so later lookups skip it.
            settings.UseManagerDB = false;
        };
    if (!ops_.LookupManager)
        ops_.LookupManager = [](const std::string&, const std::string&, const std::string&) {
            return ManagerLookup{};
        };
    if (!ops_.UpdateManagerEntry)
        ops_.UpdateManagerEntry = [](const std::string&, const std::string&, const std::string&) {};
    if (!ops_.OpenBatchInputTables)
        ops_.OpenBatchInputTables = [later]() -> std::int64_t {
            later("batch input");
            return -1;
        };
    if (!ops_.NewLogFromAdif)
        ops_.NewLogFromAdif = [this](const std::string&) {
            ui_.information("Creating a log from an ADIF file is not available yet.");
            return std::string();
        };
    if (!ops_.OpenLogWindows)
        ops_.OpenLogWindows = [this](const std::vector<std::string>& names) {
            if (!names.empty()) ui_.information("Log windows are not available yet.");
        };
    if (!ops_.LoadLayout)
        ops_.LoadLayout = [later](const std::string&) {
            later("label layouts");
            return false;
        };
    if (!ops_.SaveLayout)
        ops_.SaveLayout = [this] {
            ui_.information("Saving a label layout is not available yet.");
            return false;
        };
    // These do nothing, so the destructor can always call all three close operations.
    if (!ops_.CloseBatchInputTables) ops_.CloseBatchInputTables = [] {};
    if (!ops_.CloseManagerTables) ops_.CloseManagerTables = [] {};
    if (!ops_.ClosePrintQueue) ops_.ClosePrintQueue = [] {};
    if (!ops_.PrintersInstalled) ops_.PrintersInstalled = [] { return false; };
    if (!ops_.LogFieldNames) ops_.LogFieldNames = [] { return std::vector<std::string>(); };
    if (!ops_.LogFieldTitles) ops_.LogFieldTitles = [] { return std::vector<std::string>(); };
}

bool TKQDM::startEngine() {
    // Our engine keeps its tables in the program folder and the folders
    // below it; it can work only where it can write.
    std::error_code ec;
    // The error text tells a path that exists but is not a folder apart from one that does not
    // exist at all.
    if (!std::filesystem::is_directory(programFolder_, ec)) {
        engineError_ = "The program folder " + programFolder_.string() +
                       (std::filesystem::exists(programFolder_, ec) ? " is not a folder."
                                                                    : " does not exist.");
        return false;
    }
    // Writing and then removing a small probe file is what tests whether the folder can be
    // written; a failed write stores the system's error text in engineError_.
    const auto probe = programFolder_ / ".kq7-write-test";
    {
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
    // A probe that cannot be removed is ignored through ec and does not stop the start.
    std::filesystem::remove(probe, ec);
    return true;
}

void TKQDM::configureEngine() {
    // New tables of this run are created at BDEDBaseLevel; text compares as
    // the DBWINUS0 language driver does (Windows-1252 byte order).
    dbase::Engine::setLevel(settings.BDEDBaseLevel);
    // The level is set from settings and then read back, so settings.BDEDBaseLevel holds the level
    // the engine actually took, not the one requested.
    BDEVersion = dbase::Engine::kVersion;
    BDEDefaultDriver = dbase::Engine::kDefaultDriver;
    settings.BDEDBaseLevel = dbase::Engine::level();
    settings.BDELangDriver = dbase::Engine::kLanguageDriver;
    BDELangDriverDesc = std::string(dbase::Engine::kLanguageDriverDescription).substr(0, 32);
    BDECodePage = dbase::Engine::kCodePage;
    // A version below 500 warns the user and sets ShutDown, although everything else is already
    // loaded.
    if (BDEVersion < 500) {
        ui_.warning("The BDE Version is lower than 5.0!\r\nPlease install the latest update.");
        ShutDown = true;
    }
}

void TKQDM::create(const DateTime& today) {
    ShutDown = false;
    if (!startEngine()) {
        ShutDown = true;
        return;
    }
    engineStarted_ = true;
    // Settings are reset to their defaults before loading, so values from an earlier create() do
    // not survive into this one.
    settings = Settings(programFolder_);
    settings.load(ini_, today);
    settingsLoaded_ = true;
    // The date formats become current right after loading, before any later step of start-up can
    // format a date.
    DateFormatSettings::setCurrent(settings.dateFormats);

    std::int64_t batchRecords = ops_.OpenBatchInputTables();
    UseBatchInput = batchRecords >= 1;

    // Runs after the batch tables are opened, because a UseManagerDB of 0 must hold for this run
    // and is only then written back as 1.
    settings.writeStartUpKeys(ini_);

    LogCount = false;
    std::error_code ec;
    // Stops at the first non-folder entry whose extension is .kq7 in any case, for example
    // "LOG.KQ7"; an error from the iterator ends the scan and leaves LogCount false.
    for (std::filesystem::directory_iterator it(settings.KQLogPath, ec), end; !ec && it != end;
         it.increment(ec)) {
        auto ext = it->path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".kq7" && !it->is_directory(ec)) {
            LogCount = true;
            break;
        }
    }

    logsToOpen.clear();
    logFieldNames = ops_.LogFieldNames();
    logFieldTitles = ops_.LogFieldTitles();

    PrinterAvailable = ops_.PrintersInstalled();
    if (!PrinterAvailable) ui_.warning(kNoPrinterText);

    // Resets the per-run state to its start values, so a second create() begins like the first.
    FormActivated = -1;
    LogToOpen.clear();
    IndexNumber = 0;
    SearchMethod = 3;
    ExactMatch = false;
    BeginKey.clear();
    EndKey.clear();
    PrintRun = Printing = PrintAborted = false;
    LabelDesignLoaded = LabelDesignChanged = false;
    LabelsPerPage = 1;
    ContinueAsk = true;
    Terminated = 0;
    ConfigTabSheet = 1;
    SWLMode = false;
    MaxBand = 29;
    MaxMode = 32;

    configureEngine();
}

// A relative name is joined to the layout folder, so "sample.kqd" becomes KQLayoutPath/sample.kqd;
// an empty or absolute name is returned as it is.
std::filesystem::path TKQDM::lastLayoutPath() const {
    std::filesystem::path p(settings.LastKQD);
    if (p.empty() || p.is_absolute()) return p;
    return std::filesystem::path(settings.KQLayoutPath) / p;
}

void TKQDM::writeShutdownSettings() {
    // Until settings have been loaded nothing is written, so a failed start does not replace
    // kq7.ini with default values.
    if (!settingsLoaded_) return;
    settings.writeAtShutdown(ini_);
}

}  // namespace kq::core
