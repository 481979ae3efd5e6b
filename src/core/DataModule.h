#pragma once
// The data module: created first and destroyed last, it holds the working
// settings, the run-time state every window shares, and the operations of
// the subsystems above core. Those operations are wired by the program
// (Operations); until a subsystem is wired, its operation is a placeholder
// that says it is not available yet and never stops the start-up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/BandModeTables.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/UserInterface.h"

namespace kq::core {

// What the manager lookup found for a QSO: the manager (empty when none),
// the number of database entries for its call, and the candidate texts the
// main window offers ("-" separates the alternatives).
struct ManagerLookup {
    std::string manager;
    int count = 0;
    std::vector<std::string> candidates;
};

class DataModule {
  public:
    struct Operations {
        // Open (creating when missing) the print queue; false stops the start-up.
        std::function<bool()> openPrintQueue;
        // Open the manager database; on failure it switches UseManagerDB off.
        std::function<void()> openManagerDatabase;
        // The manager of a QSO (CALL, DATE "yyyymmdd", QMGR) from the manager
        // database; the QSO's own manager alone while there is none.
        std::function<ManagerLookup(const std::string& call, const std::string& date,
                                    const std::string& qslManager)>
            lookupManager;
        // Learns a correction of the suggested manager for a call.
        std::function<void(const std::string& call, const std::string& oldManager,
                           const std::string& newManager)>
            updateManagerEntry;
        // Open the batch input tables; the count is that of the first table,
        // or -1 when they could not be opened.
        std::function<std::int64_t()> openBatchInputTables;
        // Make a log from an ADIF file; the new log's name, or empty.
        std::function<std::string(const std::string& adifFile)> newLogFromAdif;
        // Open a log window for every name of the logs-to-open list.
        std::function<void(const std::vector<std::string>& names)> openLogWindows;
        // Load a layout file into the designer; save the current layout.
        std::function<bool(const std::string& file)> loadLayout;
        std::function<bool()> saveLayout;
        // Close the tables at the end, in the order batch, manager, queue.
        std::function<void()> closeBatchInputTables;
        std::function<void()> closeManagerTables;
        std::function<void()> closePrintQueue;
        // The printer check: true when a printer can be used.
        std::function<bool()> printersInstalled;
        // The 18 log field names and titles in table order.
        std::function<std::vector<std::string>()> logFieldNamesOf;
        std::function<std::vector<std::string>()> logFieldTitlesOf;
    };

    // The one text the printer check shows.
    static constexpr const char* kNoPrinterText =
        "No printer installed!\r\nLabel Designer and printing will be disabled.";

    // Nothing happens until create().
    DataModule(std::filesystem::path programFolder, UserInterface& ui, Operations operations = {});
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Creates the data module: engine start, settings, folders, batch
    // tables, start-up writes, log count, lists, printer check. An engine
    // that cannot start sets ShutDown and nothing is read or written.
    // Throws kq::core::Error when kq7.ini cannot be written.
    void create(const DateTime& today = DateTime::today());

    // Whether the settings were read, so that writing them back cannot
    // replace the stored ones by defaults.
    bool settingsLoaded() const { return settingsLoaded_; }
    // Why the engine could not start (empty when it did).
    const std::string& engineError() const { return engineError_; }

    const std::filesystem::path& programFolderPath() const { return programFolder_; }
    IniFile& ini() { return ini_; }
    UserInterface& ui() { return ui_; }
    Operations& operations() { return ops_; }
    // Operations still answered by a placeholder that ran this run, in the
    // user's words ("print queue", ...), for the status bar.
    const std::vector<std::string>& unavailable() const { return unavailable_; }

    // The layout file LastKQD names; a relative name lies in the layout folder.
    std::filesystem::path lastLayoutPath() const;
    // The location of the manager tables: the manager folder and a separator.
    std::string managerLocation() const { return settings.managerFolder + "/"; }

    // The shutdown writes of the settings, skipped when they were never read.
    void writeShutdownSettings();

    // Working settings (held under the key names) and run-time state.
    Settings settings;
    bool shutDown = false;
    bool printerAvailable = false;
    bool logsInFolder = false;
    bool useBatchInput = false;
    int activationStep = -1;
    std::string logToOpen;
    int displayOrder = 0;
    int searchMethod = 3;
    bool exactMatch = false;
    std::string beginKey, endKey;
    bool printRun = false, printing = false, printAborted = false;
    bool layoutLoaded = false, layoutChanged = false;
    int labelsPerPage = 1;
    std::int64_t labelsInQueue = 0;
    bool askToContinue = true;
    int terminated = 0;
    int configurationPage = 1;
    bool swlMode = false;
    int maxBand = BandModeTables::maxBand, maxMode = BandModeTables::maxMode;

    // dBase engine information for the configuration dialog.
    int engineVersion = 0;
    std::string defaultDriver;
    std::string languageDriverDescription;
    int codePage = 0;

    std::vector<std::string> logsToOpen;
    std::vector<std::string> logFieldNames;
    std::vector<std::string> logFieldTitles;

  private:
    bool startEngine();
    void configureEngine();
    void fillDefaultOperations();

    std::filesystem::path programFolder_;
    UserInterface& ui_;
    Operations ops_;
    IniFile ini_;
    bool settingsLoaded_ = false;
    bool engineStarted_ = false;
    std::string engineError_;
    std::vector<std::string> unavailable_;
};

}  // namespace kq::core
