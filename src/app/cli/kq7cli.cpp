// kq7cli: the main job of KQ without windows, over the same engines as the
// main window: a new log from ADIF, a fill of the print queue, the queue's
// ADIF export and the statistics of a log.

#include <unistd.h>

#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/cli/CliArguments.h"
#include "app/cli/CliUserInterface.h"
#include "convert/ConversionEngine.h"
#include "convert/ConversionWizard.h"
#include "convert/FormatList.h"
#include "convert/NewLogConversion.h"
#include "core/Cp1252Text.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/DataModule.h"
#include "core/PrinterCalibration.h"
#include "labels/LayoutDocument.h"
#include "labels/PrintJob.h"
#include "labels/PrintOptionsModel.h"
#include "labels/QueueStatusText.h"
#include "logs/LogFiles.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"
#include "printqueue/FillCommands.h"
#include "printqueue/FillStatistics.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueFiller.h"
#include "printqueue/StatisticsReport.h"
#include "render/QueuePrinter.h"

namespace fs = std::filesystem;
using namespace kq;
using kq::app::CliArguments;
using kq::app::CliUserInterface;
using kq::app::UsageError;

namespace {

// Exit codes as the program help states them: 0 success, 1 failure, 2 wrong usage.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Thrown for problems at run time. main prints "kq7cli COMMAND: message" without the help and
// returns kFailed.
struct Failure {
    std::string message;
};

// Printed to standard output for "--help", "-h" or "help". It goes to standard error, with exit
// code 2, when the command is missing or unknown.
const char* const kProgramHelp =
    "usage: kq7cli COMMAND --home DIR [options]\n"
    "\n"
    "The main job of KQ without windows, on the program folder DIR.\n"
    "\n"
    "commands:\n"
    "  new-log       make a log from an ADIF file\n"
    "  fill          search a log and put its QSOs into the print queue (F2)\n"
    "  print         print the print queue's labels into a PDF file\n"
    "  queue-status  the labels waiting in the print queue\n"
    "  export-adif   export the print queue's ADIF shadow file\n"
    "  stats         the statistics report of a log\n"
    "  calibrate     show or set a printer's corrections of the label positions\n"
    "  convert       convert logs between formats, as the KQ Tools Wizard does\n"
    "  formats       the log formats convert reads and writes\n"
    "\n"
    "kq7cli COMMAND --help tells the options of a command.\n"
    "exit codes: 0 success, 1 failure (reason on standard error), 2 wrong usage\n";

// Each command of commands() needs an entry here, because main reads it with at() for "--help" and
// after a usage error.
const std::map<std::string, std::string> kCommandHelp = {
    {"new-log",
     "usage: kq7cli new-log --home DIR --adif FILE --name NAME --call CALL [--overwrite]\n"
     "Makes the log NAME in the log folder from the QSOs of the ADIF file FILE,\n"
     "with CALL as its own call. An existing log is replaced only with --overwrite.\n"},
    {"fill",
     "usage: kq7cli fill --home DIR --log NAME [--call-from C] [--call-to C]\n"
     "         [--band B] [--mode M] [--qsl-sent-filter X] [--marked]\n"
     "         [--order call|date|manager] [--date-from yyyymmdd] [--date-to yyyymmdd]\n"
     "         [--layout FILE]\n"
     "Searches the log as the log window does, then puts its QSOs into the print\n"
     "queue as F2 does, with the confirmation rules of the folder's kq7.ini.\n"
     "X is one of Y N B D I !. The QSO and footer lines of a label are those of\n"
     "the layout FILE (else the last layout of the folder, else kq7.ini's).\n"
     "Prints the labels made and the QSOs placed.\n"},
    {"print",
     "usage: kq7cli print --home DIR [--layout FILE] --pdf OUT.pdf [--start N]\n"
     "         [--pages A-B] [--reverse] [--keep] [--no-calibration]\n"
     "Prints the print queue's labels with the layout FILE (else the last layout\n"
     "of the folder) into OUT.pdf: --start N begins on label position N of the\n"
     "first sheet, --pages A-B prints only sheets A to B, --reverse the last label\n"
     "first. The printed labels then leave the queue, unless --keep. The PDF\n"
     "output's corrections (kq7cli calibrate --printer pdf) apply unless\n"
     "--no-calibration.\n"},
    {"calibrate",
     "usage: kq7cli calibrate --home DIR --printer NAME [--offset-x MM] [--offset-y MM]\n"
     "         [--scale-x PERCENT] [--scale-y PERCENT]\n"
     "Sets the corrections of the printer NAME (pdf: the PDF output): an offset\n"
     "across (right) and down in millimetres, -50 to 50, and a scale across and\n"
     "down in percent, 80 to 120, measured from the sheet's top-left corner.\n"
     "Values not given keep their stored ones; without any, prints them.\n"},
    {"queue-status",
     "usage: kq7cli queue-status --home DIR [--layout FILE]\n"
     "Tells the labels and sheets waiting in the print queue with the layout\n"
     "FILE (else the last layout of the folder).\n"},
    {"export-adif",
     "usage: kq7cli export-adif --home DIR --out FILE [--overwrite] [--empty-queue]\n"
     "Copies the print queue's QSOs (the ADIF shadow file) into FILE, appending\n"
     "new records to an existing FILE unless --overwrite; --empty-queue empties\n"
     "the print queue after a successful export.\n"},
    {"stats",
     "usage: kq7cli stats --home DIR --log NAME [--layout FILE]\n"
     "Prints the statistics report of the log: labels needed under the\n"
     "confirmation rules, QSOs per band and mode, stations per number of bands.\n"},
    {"convert",
     "usage: kq7cli convert --home DIR --from FORMAT [--spec NAME] --to FORMAT --out PATH\n"
     "         [--call CALL] [--write-mode update|keep|overwrite]\n"
     "         [--date-from yyyymmdd] [--date-to yyyymmdd] [--only-unsent]\n"
     "         [--strip-exchange] [--standard-reports] [--save-macro FILE] INPUT...\n"
     "       kq7cli convert --home DIR --macro FILE\n"
     "Reads every INPUT with the reader of FORMAT and writes one output log as\n"
     "the KQ Tools Wizard does. FORMAT is a number of 'kq7cli formats' or adif,\n"
     "xml, cabrillo, kq (a KQ log: PATH and INPUT are its .kq7 file or its bare\n"
     "name in the log folder). An existing output is replaced or, for a KQ log,\n"
     "updated only as --write-mode says: update (QSOs of the inputs replace equal\n"
     "ones of the log), keep (the log's QSOs stay), overwrite. The date range and\n"
     "the three options filter and normalise the inputs' QSOs. --save-macro\n"
     "saves the conversion as a macro file; --macro performs one.\n"
     "Prints the protocol; nothing is written when an input cannot be read.\n"},
    {"formats",
     "usage: kq7cli formats\n"
     "Lists the log formats: number, extension, r (read) and w (written), name.\n"},
};

// The program folder with its settings, print queue and conversion engine.
class Home {
  public:
    // Checks the folder, then gives the data module its operations. Printers are always reported
    // installed, the print queue is opened through this Home's openQueue, and log field names and
    // titles come from LogFiles. A start whose settings did not load throws Failure, with the
    // engine's error when there is one.
    Home(const std::string& folder, CliUserInterface& ui) : ui_(ui) {
        if (!fs::is_directory(folder))
            throw Failure{"program folder " + folder + " does not exist"};
        core::DataModule::Operations ops;
        ops.printersInstalled = [] { return true; };
        // The lambda holds this Home. The data module it is given to is owned by the Home.
        ops.openPrintQueue = [this] { return openQueue(); };
        ops.logFieldNamesOf = [] { return logs::LogFiles::fieldNames(); };
        ops.logFieldTitlesOf = [] { return logs::LogFiles::fieldTitles(); };
        dm_ = std::make_unique<core::DataModule>(fs::path(folder), ui, ops);
        dm_->create();
        if (!dm_->settingsLoaded())
            throw Failure{"cannot start in " + folder +
                          (dm_->engineError().empty() ? "" : ": " + dm_->engineError())};
    }
    // The queue is closed only if it was ever made.
    ~Home() {
        if (queue_) queue_->closePrintQueue();
    }

    core::DataModule& dm() { return *dm_; }
    core::Settings& settings() { return dm_->settings; }

    // The queue is opened on first use, whether that comes from here or from the data module's
    // callback. A failure throws Failure.
    printqueue::PrintQueue& queue() {
        if (!queue_ && !openQueue()) throw Failure{"cannot open the print queue"};
        return *queue_;
    }

  private:
    // Makes the queue once with the data module's settings. Later calls reuse it, returning at
    // once when it is open or else trying to open it again.
    bool openQueue() {
        if (!queue_) queue_ = std::make_unique<printqueue::PrintQueue>(dm_->settings, ui_);
        if (queue_->isOpen()) return true;
        return queue_->openPrintQueue();
    }

    CliUserInterface& ui_;
    // Members are destroyed in reverse order, so queue_ goes before dm_, whose settings it was
    // built from.
    std::unique_ptr<core::DataModule> dm_;
    std::unique_ptr<printqueue::PrintQueue> queue_;
};

// A log session as the fill commands see a log window with no selection.
class SessionTarget : public printqueue::FillTarget {
  public:
    // The table, own call and footer lines come from the session. The empty selection and the
    // do-nothing window hooks let the fill run over the log as the search left it.
    explicit SessionTarget(logs::LogSession& session) : session_(session) {}
    dbase::Table& logTable() override { return *session_.table(); }
    std::string ownCall() const override { return session_.call(); }
    std::vector<std::string> footerLines() const override { return session_.footerLines(); }
    std::vector<std::uint32_t> selectedRecords() const override { return {}; }
    void setGridEnabled(bool) override {}
    void clearSelection() override {}
    void freezeDisplay(bool) override {}
    void moveToNextQso() override {}

  private:
    logs::LogSession& session_;
};

// Every host callback does nothing. This includes printLabels, so a fill started here never starts
// printing.
class QuietHost : public printqueue::FillCommandHost {
  public:
    void showStatusMessage(const std::string&) override {}
    void setLabelCountRefresh(bool) override {}
    void updateCommandStates() override {}
    void wipeSearchFields() override {}
    void focusSearchField() override {}
    void printLabels() override {}
};

// The continue dialog is never shown: ContinueAsk is off.
class NoContinueDialog : public printqueue::ContinueDialog {
  public:
    // Answers Yes without showing anything and leaves the flag argument untouched.
    printqueue::ContinueChoice ask(const std::string&, bool&) override {
        return printqueue::ContinueChoice::Yes;
    }
};

// Calls, modes and log names are cased in ASCII only, as the logs hold them.
using core::asciiLower;
using core::asciiUpper;

// Accepts exactly eight digits. For example, "20240315" gives year 2024, month 3 and day 15. Only
// month 1 to 12 and day 1 to 31 are checked. Errors are UsageError, so the command's help follows
// them.
core::DateTime parseDate(const std::string& option, const std::string& text) {
    const bool digits = text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c));
                        });
    if (!digits) throw UsageError{"--" + option + " needs a date as yyyymmdd, not '" + text + "'"};
    core::DateTime d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(4, 2));
    d.day = std::stoi(text.substr(6, 2));
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        throw UsageError{"--" + option + ": no such date '" + text + "'"};
    return d;
}

// The name goes through logName and is lower-cased in ASCII before the existence check and the
// open. A session that is broken or not open throws Failure with its open error. A notice is
// printed to standard error but does not stop the command.
std::unique_ptr<logs::LogSession> openLog(Home& home, const std::string& name,
                                          logs::DisplayOrder order) {
    const std::string folder = home.settings().logFolder;
    const std::string bare = asciiLower(logs::LogFiles::logName(name));
    if (!convert::NewLogConversion::logExists(folder, bare))
        throw Failure{"there is no log " + name + " in " + folder};
    auto session = std::make_unique<logs::LogSession>(folder, bare, order);
    if (session->broken() || !session->isOpen())
        throw Failure{"cannot open the log " + name + ": " + session->openError()};
    if (!session->notice().empty()) std::fprintf(stderr, "%s\n", session->notice().c_str());
    return session;
}

// Counts records as lines that contain "<eor>" in any case. A file that cannot be opened gives 0.
// Only the difference of two counts is used.
long countShadowRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    long n = 0;
    std::string line;
    while (std::getline(in, line))
        if (asciiLower(line).find("<eor>") != std::string::npos) ++n;
    return n;
}

// Qt draws the labels; no window is ever opened, so no display is needed.
std::unique_ptr<QGuiApplication> startGui() {
    // Offscreen is chosen only when neither display variable is set. The final 0 keeps a platform
    // the user already set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's note on a missing runtime folder says nothing to a script.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Drops debug messages and those starting with "QStandardPaths:". Everything else goes to
        // standard error.
        if (type != QtDebugMsg && !text.startsWith(QStringLiteral("QStandardPaths:")))
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    // Static because QGuiApplication needs argc and argv to stay valid for its whole lifetime.
    static int argc = 1;
    static char name[] = "kq7cli";
    static char* argv[] = {name, nullptr};
    // Callers keep the result for the whole command and make it before Home, so Qt is running when
    // labels are drawn.
    return std::make_unique<QGuiApplication>(argc, argv);
}

// A loaded layout document together with the facts its loading reported: the QSO and footer line
// counts and the labels per page.
struct LoadedLayout {
    labels::LayoutDocument doc;
    labels::AfterLoadOrSaveResult facts;
};

// --layout wins over the folder's last layout path. An empty path, a path that is not a regular
// file, or a failed load each throw Failure.
std::unique_ptr<LoadedLayout> loadLayout(Home& home, const CliArguments& args,
                                         CliUserInterface& ui) {
    const std::string path =
        args.has("layout") ? args.value("layout") : home.dm().lastLayoutPath().string();
    if (path.empty()) throw Failure{"no layout: give one with --layout"};
    if (!fs::is_regular_file(path)) throw Failure{"cannot read the layout " + path};
    auto layout = std::make_unique<LoadedLayout>();
    if (!layout->doc.load(path, ui, &layout->facts))
        throw Failure{"cannot load the layout " + path};
    return layout;
}

// The main window loads the last layout at start and takes its line counts
// into the settings; a fill here does the same, so labels get the lines the
// layout prints.
void takeLayoutCounts(Home& home, const CliArguments& args, CliUserInterface& ui,
                      printqueue::FillState& state) {
    const std::string path =
        args.has("layout") ? args.value("layout") : home.dm().lastLayoutPath().string();
    // Without --layout, a missing or unreadable last layout is skipped quietly and the settings
    // keep their counts. A bad --layout goes on to loadLayout, which throws Failure.
    if (!args.has("layout") && (path.empty() || !fs::is_regular_file(path))) return;
    const auto layout = loadLayout(home, args, ui);
    home.settings().qsoLinesPerLabel = layout->facts.counts.qsoLines;
    home.settings().footerLinesPerLabel = layout->facts.counts.footerLines;
    // At least 1, so a layout that reports 0 labels per page still counts as 1.
    state.labelsPerPage = std::max(1, layout->facts.labelsPerPage);
}

int newLog(const CliArguments& args, CliUserInterface& ui) {
    // All required options are read before the folder is opened, so a missing one is a usage error
    // before anything is touched.
    const std::string adif = args.required("adif");
    const std::string name = args.required("name");
    const std::string call = asciiUpper(args.required("call"));
    Home home(args.required("home"), ui);
    if (!fs::is_regular_file(adif)) throw Failure{"cannot read the ADIF file " + adif};
    const std::string folder = home.settings().logFolder;
    if (convert::NewLogConversion::logExists(folder, name) && !args.has("overwrite"))
        throw Failure{"the log " + name + " exists in " + folder + " (--overwrite replaces it)"};
    // The conversion takes duplicates, log folder, temporary folder and ADIF comment tag from the
    // folder's settings.
    convert::ConversionSettings conversion;
    conversion.importDupes = home.settings().importDuplicates;
    conversion.logPath = folder;
    conversion.tmpPath = home.settings().tempFolder;
    conversion.adifCommentTag = home.settings().adifCommentTag;
    convert::ConversionEngine engine(ui, conversion);
    convert::NewLogConversion run(engine);
    const std::string logPath = convert::NewLogConversion::logPathFor(folder, name);
    // While qsosToWrite is 0 the ticker shows reading, then writing. For example, 300 of 1200 read
    // gives "Reading 25%", and an unknown total gives "...". The ticker holds engine by reference
    // and is cleared right after the run.
    ui.setTicker([&engine] {
        const auto percent = [](auto done, auto all) {
            return all > 0 ? std::to_string(done * 100 / all) + "%" : std::string("...");
        };
        return engine.qsosToWrite > 0 ? "Writing " + percent(engine.qsosWritten, engine.qsosToWrite)
                                     : "Reading " + percent(engine.qsosRead, engine.qsosToRead);
    });
    // An empty result means no log was made. Its reason comes from lastError, or else the default
    // text below.
    const std::string result = run.run(adif, logPath, call);
    ui.setTicker({});
    ui.progressEnd();
    // Problems counted by the engine are reported with the error log's name, but the command still
    // succeeds when a log was made.
    if (engine.errorCount > 0)
        std::fprintf(stderr, "%ld problem(s), see %s\n", static_cast<long>(engine.errorCount),
                     engine.errorLogFileName.c_str());
    if (result.empty()) {
        std::string why = run.lastError();
        if (why.empty()) why = "the file holds no valid QSO";
        throw Failure{"no log was made: " + why};
    }
    std::printf("log %s made from %s\n", logs::LogFiles::logName(result).c_str(), adif.c_str());
    return kOk;
}

int fill(const CliArguments& args, CliUserInterface& ui) {
    // The order defaults to call. It decides both the log's display order and the search's keys.
    const std::string orderText = args.value("order", "call");
    logs::DisplayOrder order;
    if (orderText == "call")
        order = logs::DisplayOrder::Call;
    else if (orderText == "date")
        order = logs::DisplayOrder::Date;
    else if (orderText == "manager")
        order = logs::DisplayOrder::Manager;
    else
        throw UsageError{"--order is call, date or manager, not '" + orderText + "'"};
    logs::SearchOptions options;
    if (args.has("qsl-sent-filter")) {
        // The letter is upper-cased before the check, so "y" is accepted as "Y".
        const std::string x = asciiUpper(args.value("qsl-sent-filter"));
        if (x.size() != 1 || std::string("YNBDI!").find(x[0]) == std::string::npos)
            throw UsageError{"--qsl-sent-filter is one of Y N B D I !"};
        options.qslSent = x[0];
    }
    options.markedOnly = args.has("marked");
    // The fields start wiped for today's date, and only the options given then replace their
    // parts.
    logs::SearchFields fields = logs::SearchFields::wiped(core::DateTime::today());
    fields.callFrom = asciiUpper(args.value("call-from"));
    fields.callTo = asciiUpper(args.value("call-to"));
    fields.band = args.value("band");
    fields.mode = asciiUpper(args.value("mode"));
    if (args.has("date-from")) fields.dateFrom = parseDate("date-from", args.value("date-from"));
    if (args.has("date-to")) {
        fields.dateTo = parseDate("date-to", args.value("date-to"));
        // 23 * 60 + 59 = 1439 minutes sets the end to the last minute of the day, so QSOs on the
        // --date-to day are included.
        fields.timeTo = 23 * 60 + 59;
    }
    // The log name is read before Qt and the folder are started, so a missing --log is a usage
    // error first.
    const std::string logName = args.required("log");
    const auto gui = startGui();
    Home home(args.required("home"), ui);
    auto session = openLog(home, logName, order);
    printqueue::PrintQueue& queue = home.queue();

    core::Settings& settings = home.settings();
    const bool useManagerDB = settings.useManagerDatabase;
    // The search runs with the manager database switched off in the settings. The stored choice is
    // put back right after, before the fill.
    settings.useManagerDatabase = false;
    const logs::SearchOutcome outcome =
        logs::LogSearch::run(order, fields, options, {session.get()});
    settings.useManagerDatabase = useManagerDB;

    // The fill gets the search's order as a number, its begin and end keys, and whether the match
    // was exact, so it walks the records that the search found.
    printqueue::SearchState search{static_cast<int>(order), outcome.request.beginKey,
                                   outcome.request.endKey, outcome.exactMatch};
    printqueue::FillState state;
    // With askToContinue off the continue dialog is not needed, and printing marks this as a fill
    // for labels.
    state.askToContinue = false;
    state.printing = true;
    // The layout's line counts go into the settings before FillCommands is built, so labels get
    // the lines the layout prints.
    takeLayoutCounts(home, args, ui, state);
    printqueue::FillStatistics stats;
    NoContinueDialog dialog;
    QuietHost host;
    SessionTarget target(*session);
    // Labels and shadow records are counted before and after the fill, and the differences are
    // what was made and placed.
    const int labelsBefore = queue.countLabels();
    const long qsosBefore = countShadowRecords(queue.shadowFile().path());
    // The failure mark is cleared, so the exit code reflects only errors shown during the fill.
    ui.reset();
    printqueue::FillCommands commands(queue, settings, ui, dialog, state, search, stats, host);
    ui.setTicker([&queue] {
        return "Filling: " + std::to_string(queue.table().physicalRecordCount()) + " labels";
    });
    commands.fillFromActiveLog(&target);
    ui.setTicker({});
    ui.progressEnd();
    const int labelsAfter = queue.countLabels();
    const long qsosAfter = countShadowRecords(queue.shadowFile().path());
    std::printf("labels made: %d\nQSOs placed: %ld\nlabels in queue: %d\n",
                labelsAfter - labelsBefore, qsosAfter - qsosBefore, labelsAfter);
    // The fill exits with 1 when an error message was shown, even though the counts are still
    // printed.
    return ui.failed() ? kFailed : kOk;
}

int exportAdif(const CliArguments& args, CliUserInterface& ui) {
    const std::string out = args.required("out");
    Home home(args.required("home"), ui);
    printqueue::PrintQueue& queue = home.queue();
    std::error_code ec;
    // Refuses to export the shadow file onto itself. The error_code keeps a missing path from
    // throwing; the check only applies when the output already exists.
    if (fs::exists(out, ec) && fs::equivalent(out, queue.shadowFile().path(), ec))
        throw Failure{"the shadow file " + out + " cannot be its own export"};
    // Checked before the export, because the message depends on whether there was a shadow file to
    // copy.
    const bool hadShadow = fs::exists(queue.shadowFile().path());
    try {
        // Records are appended to an existing file unless --overwrite is given.
        queue.shadowFile().exportAdifShadowFile(out, !args.has("overwrite"));
    } catch (const std::exception& e) {
        // The queue is kept when its records did not reach the file.
        throw Failure{e.what()};
    }
    if (hadShadow)
        std::printf("exported to %s\n", out.c_str());
    else
        std::printf("the print queue holds no QSO to export\n");
    // The queue is emptied only after the export returned without an exception.
    if (args.has("empty-queue")) {
        queue.emptyQueue();
        std::printf("print queue emptied\n");
    }
    return kOk;
}

// One to five digits, so stoi cannot overflow. "0" is refused as below 1, and "-3", "" and
// "123456" are refused as not digits.
int parsePositive(const std::string& option, const std::string& text) {
    const bool digits =
        !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
    const int v = digits ? std::stoi(text) : 0;
    if (v < 1) throw UsageError{"--" + option + " needs a number from 1, not '" + text + "'"};
    return v;
}

int print(const CliArguments& args, CliUserInterface& ui) {
    const std::string pdf = args.required("pdf");
    // first = 0 means all sheets. start = 1 begins on the sheet's first position.
    int start = 1, first = 0, last = 0;
    if (args.has("start")) start = parsePositive("start", args.value("start"));
    if (args.has("pages")) {
        const std::string range = args.value("pages");
        // "2-5" gives sheets 2 to 5. "5" has no dash, and "-3" has an empty start, so both are
        // refused.
        const auto dash = range.find('-');
        if (dash == std::string::npos) throw UsageError{"--pages needs a range A-B"};
        first = parsePositive("pages", range.substr(0, dash));
        last = parsePositive("pages", range.substr(dash + 1));
        if (last < first) throw UsageError{"--pages: " + range + " ends before it starts"};
    }
    const auto gui = startGui();
    Home home(args.required("home"), ui);
    auto layout = loadLayout(home, args, ui);
    printqueue::PrintQueue& queue = home.queue();
    const int labels = queue.countLabels();
    // An empty queue fails before the PDF file is made.
    if (labels <= 0) throw Failure{"the print queue is empty"};
    labels::PageSettings& page = layout->doc.layout.Page;
    labels::PrintOptionsModel options(labels, page);
    if (start > 1) {
        // A start position is refused when the layout does not allow one or when it lies beyond
        // the positions of one sheet.
        if (!options.startEnabled() || start > options.perSheet())
            throw Failure{"--start " + std::to_string(start) + ": a sheet of this layout has " +
                          std::to_string(options.perSheet()) + " label position(s)"};
        options.setStartAt(start);
    }
    if (first > 0) {
        // The range is checked against the sheets the labels fill. For example, 3 sheets and
        // --pages 2-4 is refused.
        if (last > options.pageMaximum())
            throw Failure{"--pages: the labels fill " + std::to_string(options.pageMaximum()) +
                          " sheet(s)"};
        options.setAllPages(false);
        options.setFirstPage(first);
        options.setLastPage(last);
    }
    options.setReverse(args.has("reverse"));
    // The choices are written into the layout's page settings, which the printer then reads.
    options.apply(page);
    const std::string pdfPrinter(core::PrinterCalibration::kPdfPrinter);
    // --no-calibration uses a default Calibration. Otherwise the PDF output's stored corrections
    // are read from the folder's ini.
    const core::Calibration calibration =
        args.has("no-calibration") ? core::Calibration{}
                                   : core::PrinterCalibration(home.dm().ini()).read(pdfPrinter);
    // The corrections are printed only when they change the positions.
    if (!calibration.isIdentity())
        std::printf("corrections of %s: %s\n", pdfPrinter.c_str(),
                    core::PrinterCalibration::format(calibration).c_str());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf.c_str()));
    ui.reset();
    const labels::PrintResult result =
        render::QueuePrinter::print(printer, queue, layout->doc.layout, ui, true, {calibration});
    if (result.status != labels::PrintStatus::Done)
        throw Failure{"printing to " + pdf + " failed" +
                      (result.error.empty() ? std::string() : ": " + result.error)};
    std::printf("labels printed: %d\nsheets: %d\n", result.labels, result.pages);
    // --keep resets the page's print options and leaves the queue as it is. Otherwise afterPrint
    // removes the printed labels, and the new count is printed only when it reports that it did.
    if (args.has("keep")) {
        labels::PrintJob::resetPrintOptions(page);
    } else if (labels::PrintJob::afterPrint(queue, page, home.settings(), ui)) {
        std::printf("printed labels removed, labels in queue: %d\n", queue.countLabels());
    }
    return kOk;
}

int queueStatus(const CliArguments& args, CliUserInterface& ui) {
    const auto gui = startGui();
    Home home(args.required("home"), ui);
    auto layout = loadLayout(home, args, ui);
    printqueue::PrintQueue& queue = home.queue();
    labels::QueueStatusInput in;
    in.labels = queue.countLabels();
    // The status text uses the layout's labels per sheet, start position and line counts, together
    // with the queue's count and the queue order from the settings.
    in.perSheet = layout->doc.layout.Page.labelsPerSheet();
    in.startAt = layout->doc.layout.Page.StartAt;
    in.qsoLines = layout->facts.counts.qsoLines;
    in.footerLines = layout->facts.counts.footerLines;
    in.layoutFile = layout->doc.fileName;
    in.indexOnKQPQ = home.settings().printQueueOrder;
    std::string text = labels::QueueStatusText::make(in);
    // Removes every carriage return, so "a\r\nb" prints as "a\nb".
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    std::printf("%s\n", text.c_str());
    return kOk;
}

int stats(const CliArguments& args, CliUserInterface& ui) {
    const std::string logName = args.required("log");
    const auto gui = startGui();
    Home home(args.required("home"), ui);
    auto session = openLog(home, logName, logs::DisplayOrder::Call);
    printqueue::PrintQueue& queue = home.queue();
    core::Settings& settings = home.settings();
    printqueue::FillState state;
    // The filler runs over the whole log from its first record, with no continue question. The
    // counters it fills feed the report.
    state.printRun = false;
    state.askToContinue = false;
    takeLayoutCounts(home, args, ui, state);
    printqueue::SearchState search;
    printqueue::FillStatistics counters;
    NoContinueDialog dialog;
    printqueue::PrintQueueFiller filler(queue, settings, ui, dialog, state, search, counters);
    printqueue::FillInput input;
    input.log = session->table();
    // Positions the log on its first record before the filler reads it.
    input.log->first();
    input.ownCall = session->call();
    input.footerLines = session->footerLines();
    ui.reset();
    const printqueue::FillResult result = filler.fillPrintQueue(input);
    // The run fails when the filler reports Failed or when any error message was shown during it.
    if (result == printqueue::FillResult::Failed || ui.failed())
        throw Failure{"the statistics run of " + logName + " failed"};
    // The report names only the file part of the last layout path.
    const std::string layout = fs::path(settings.lastLayoutFile).filename().string();
    for (const auto& line : printqueue::StatisticsReport::lines(
             counters, session->name(), session->call(), settings.qsoLinesPerLabel, layout))
        std::printf("%s\n", line.c_str());
    return kOk;
}

int calibrate(const CliArguments& args, CliUserInterface& ui) {
    std::string printer = args.required("printer");
    // "pdf" in any case stands for the PDF output's name. Every other name is checked as it is
    // given.
    if (asciiLower(printer) == "pdf") printer = core::PrinterCalibration::kPdfPrinter;
    if (const auto why = core::PrinterCalibration::checkPrinterName(printer); !why.empty())
        throw UsageError{why};
    // Pairs each option with its member of Calibration, so that parsing and assigning run over the
    // same four entries.
    struct Value {
        const char* option;
        double core::Calibration::*member;
    };
    const Value values[] = {{"offset-x", &core::Calibration::offsetX},
                            {"offset-y", &core::Calibration::offsetY},
                            {"scale-x", &core::Calibration::scaleX},
                            {"scale-y", &core::Calibration::scaleY}};
    // The keys are the pointers of values' option texts, not the texts themselves. Later lookups
    // pass the same entries' pointers, which is what lets them find the keys.
    std::map<const char*, double> given;
    for (const Value& v : values) {
        if (!args.has(v.option)) continue;
        // All numbers are parsed before the folder is opened, so a bad number is a usage error
        // first.
        double number = 0;
        if (!core::PrinterCalibration::parseNumber(args.value(v.option), number))
            throw UsageError{"--" + std::string(v.option) + " needs a number such as 1.5, not '" +
                             args.value(v.option) + "'"};
        given[v.option] = number;
    }
    Home home(args.required("home"), ui);
    core::PrinterCalibration store(home.dm().ini());
    if (store.unreadable(printer))
        std::fprintf(stderr, "the stored corrections of %s (%s) cannot be read and do not apply\n",
                     printer.c_str(), store.stored(printer).c_str());
    core::Calibration c = store.read(printer);
    // Only the members given are replaced, and the others keep their stored values. The whole set
    // is checked against the allowed ranges before it is written. With no value given, nothing is
    // written and the stored values are only printed.
    if (!given.empty()) {
        for (const Value& v : values)
            if (given.count(v.option)) c.*v.member = given[v.option];
        if (const auto why = core::PrinterCalibration::check(c); !why.empty())
            throw UsageError{why};
        store.write(printer, c);
    }
    using core::PrinterCalibration;
    std::printf(
        "printer: %s\noffset across: %s mm\noffset down: %s mm\n"
        "scale across: %s %%\nscale down: %s %%\n",
        printer.c_str(), PrinterCalibration::number(c.offsetX).c_str(),
        PrinterCalibration::number(c.offsetY).c_str(), PrinterCalibration::number(c.scaleX).c_str(),
        PrinterCalibration::number(c.scaleY).c_str());
    return kOk;
}

// ---------------------------------------------------------------- convert

convert::LogFormat parseFormat(const std::string& option, const std::string& text) {
    // The short names are tried first in any case. Otherwise one to three digits are looked up by
    // format number, for example "12". Anything else is a usage error.
    const std::string t = asciiLower(text);
    static const std::map<std::string, convert::LogFormat> kShort = {
        {"adif", convert::LogFormat::Adif},
        {"xml", convert::LogFormat::Xml},
        {"cabrillo", convert::LogFormat::Cabrillo},
        {"kq", convert::LogFormat::OwnLog}};
    if (const auto it = kShort.find(t); it != kShort.end()) return it->second;
    const bool digits = !t.empty() && t.size() < 4 && std::all_of(t.begin(), t.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    const convert::FormatEntry* e = digits ? convert::FormatList::find(std::stoi(t)) : nullptr;
    if (!e) throw UsageError{"--" + option + ": no log format '" + text + "' (see kq7cli formats)"};
    return e->format;
}

// An own log named by its descriptor path or its bare name in the log folder.
std::string ownLogPath(const std::string& logFolder, const std::string& nameOrPath) {
    // A name without '/' is taken as a bare log name and becomes its descriptor path in the log
    // folder. Any name with '/' is used as it is.
    if (nameOrPath.find('/') == std::string::npos)
        return logs::LogFiles::descriptorPath(logFolder, nameOrPath);
    return nameOrPath;
}

// Joins the lines with "\n" between them and no trailing newline. An empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

void setUpOutput(Home& home, const CliArguments& args, convert::ConversionWizard& wizard,
                 convert::LogFormat to) {
    const std::string out = args.required("out");
    const std::string logFolder = home.settings().logFolder;
    // KQ logs go only to the log folder. A path with '/' must have the log folder as its parent,
    // with both sides made canonical, and the output file is the log name plus ".kq7".
    if (to == convert::LogFormat::OwnLog) {
        const fs::path path(out);
        if (out.find('/') != std::string::npos &&
            fs::weakly_canonical(path.parent_path()) != fs::weakly_canonical(logFolder))
            throw UsageError{"--out: KQ logs are written to the log folder " + logFolder +
                             "; give the log's bare name"};
        const std::string name = logs::LogFiles::logName(out);
        if (name.empty()) throw UsageError{"--out: no log name in '" + out + "'"};
        wizard.setOutputFileName(name + ".kq7");
        return;
    }
    // For this format the output is a folder, so --out itself is that folder.
    const bool folderOnly = to == convert::LogFormat::LogSearchApplet;
    const fs::path path(out);
    // For example, "--out log.adi" has no parent and is written in the current folder.
    const std::string folder = folderOnly               ? out
                               : path.has_parent_path() ? path.parent_path().string()
                                                        : fs::current_path().string();
    if (!fs::is_directory(folder)) throw Failure{folder + ": the output folder does not exist"};
    // The folder must be writable before anything is converted.
    if (::access(folder.c_str(), W_OK) != 0)
        throw Failure{folder + ": the output folder cannot be written"};
    if (!folderOnly) {
        // The output file must end in the extension of its format.
        if (!convert::FormatList::hasExtension(out, to))
            throw UsageError{"--out: a file of " + convert::FormatList::describe(to) +
                             " ends in ." + std::string(convert::FormatList::find(to)->extension)};
        wizard.setOutputFileName(path.filename().string());
    }
    // The command line said where; the folder is checked above.
    wizard.setReplaceAgreed(true);
    // The checked folder becomes the wizard's output folder. A refusal throws Failure.
    if (!wizard.leaveOutputFolder(folder))
        throw Failure{folder + ": the output folder does not exist"};
}

int convertLogs(const CliArguments& args, CliUserInterface& ui) {
    const bool macro = args.has("macro");
    if (macro) {
        // A macro holds the whole conversion, so any other conversion option or input file is a
        // usage error.
        for (const char* other :
             {"from", "to", "out", "spec", "call", "write-mode", "date-from", "date-to",
              "only-unsent", "strip-exchange", "standard-reports", "save-macro"})
            if (args.has(other)) throw UsageError{"--macro takes no --" + std::string(other)};
        if (!args.positional().empty()) throw UsageError{"--macro takes no input files"};
    }
    convert::LogFormat from{}, to{};
    // Overwrite is the default, but an output that already exists still needs --write-mode given
    // explicitly.
    convert::WriteMode mode = convert::WriteMode::Overwrite;
    if (!macro) {
        from = parseFormat("from", args.required("from"));
        to = parseFormat("to", args.required("to"));
        if (!convert::FormatList::find(from)->readable)
            throw UsageError{convert::FormatList::describe(from) + " is not an input format"};
        if (!convert::FormatList::find(to)->writable)
            throw UsageError{convert::FormatList::describe(to) + " is not an output format"};
        if (args.positional().empty()) throw UsageError{"no input file given"};
        const std::string m = args.value("write-mode", "overwrite");
        if (m == "update")
            mode = convert::WriteMode::UpdateFromSource;
        else if (m == "keep")
            mode = convert::WriteMode::NoUpdateFromSource;
        else if (m != "overwrite")
            throw UsageError{"--write-mode is update, keep or overwrite, not '" + m + "'"};
        // The dates are parsed here only to check them. The wizard later takes the option texts
        // themselves.
        for (const char* option : {"date-from", "date-to"})
            if (args.has(option)) parseDate(option, args.value(option));
    }

    Home home(args.required("home"), ui);
    convert::ConversionSettings conversion;
    conversion.importDupes = home.settings().importDuplicates;
    conversion.logPath = home.settings().logFolder;
    conversion.tmpPath = home.settings().tempFolder;
    conversion.adifCommentTag = home.settings().adifCommentTag;
    convert::ConversionEngine engine(ui, conversion);
    convert::ConversionWizard wizard(engine, home.dm().ini(), home.settings(), ui);
    wizard.open();
    // Each protocol line is flushed at once, so a caller that reads standard output sees the lines
    // as they come.
    wizard.onProtocolLine = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    ui.setTicker([&engine] {
        const auto percent = [](auto done, auto all) {
            return all > 0 ? std::to_string(done * 100 / all) + "%" : std::string("...");
        };
        return engine.qsosToWrite > 0 ? "Writing " + percent(engine.qsosWritten, engine.qsosToWrite)
                                      : "Reading " + percent(engine.qsosRead, engine.qsosToRead);
    });
    // Clears the ticker and closes the progress line on every way out of the function, including
    // exceptions. It is declared after engine, so it runs while engine still exists.
    struct TickerOff {
        CliUserInterface& ui;
        ~TickerOff() {
            ui.setTicker({});
            ui.progressEnd();
        }
    } tickerOff{ui};

    convert::ConversionWizard::RunResult result;
    if (macro) {
        result = wizard.performMacro(args.value("macro"), true);
    } else {
        wizard.setOutputFormat(to);
        wizard.setInputFormat(from);
        if (args.has("spec")) wizard.setSpecificationName(args.value("spec"));
        // The input is a copy, because an own log's bare name is replaced by its descriptor path.
        for (std::string input : args.positional()) {
            if (from == convert::LogFormat::OwnLog)
                input = ownLogPath(home.settings().logFolder, input);
            if (!fs::is_regular_file(input)) throw Failure{input + ": no such file"};
            if (!convert::FormatList::hasExtension(input, from))
                throw Failure{input + ": not a file of " + convert::FormatList::describe(from) +
                              " (its files end in ." +
                              std::string(convert::FormatList::find(from)->extension) + ")"};
            const std::size_t listed = wizard.inputs().size();
            if (!wizard.addInputLog(input)) {
                // A false result with no error means the same file was added again, so it is
                // skipped. An error has already been shown on standard error, and it stops the
                // conversion.
                if (wizard.lastError().empty()) continue;  // the same file again: listed once
                throw Failure{"nothing was written"};  // the reason is on standard error already
            }
            // Only an input that was newly listed is checked for holding no QSO.
            if (wizard.inputs().size() > listed && wizard.inputs().back().spec.qsoCount == 0)
                throw Failure{input + ": no QSO of " + convert::FormatList::describe(from) +
                              " found in it"};
        }
        setUpOutput(home, args, wizard, to);
        // An existing output needs --write-mode given explicitly, even though overwrite is the
        // default.
        if (wizard.outputExists() && !args.has("write-mode"))
            throw UsageError{wizard.outputPath() +
                             " exists: say --write-mode update, keep or overwrite"};
        if (args.has("call"))
            wizard.setOutputCall(args.value("call"));
        else
            wizard.takeOutputCall();
        // When the output format uses the own call, a call of at most two characters, such as ""
        // or "DL", is refused.
        if (wizard.callUsed() && wizard.outputCall().size() <= 2)
            throw UsageError{convert::FormatList::describe(to) +
                             " needs the own call: give --call CALL"};
        wizard.writeMode = mode;
        wizard.dateFrom = args.value("date-from");
        wizard.dateTo = args.value("date-to");
        wizard.onlyUnsentQsos = args.has("only-unsent");
        wizard.removeContestExchanges = args.has("strip-exchange");
        wizard.standardReports = args.has("standard-reports");
        // An output log that is open elsewhere is refused before converting.
        if (wizard.outputLogOpen())
            throw Failure{wizard.outputPath() + ": the log is open; close it first"};
        if (convert::FormatList::hasFieldPage(to)) wizard.loadExportOptions();
        // The macro is saved from the settings made above, before the conversion runs.
        if (args.has("save-macro")) wizard.saveMacroAs(args.value("save-macro"));
        result = wizard.convert(true);
    }
    // The sums and the error log's name are printed even when the run failed, before the checks
    // below.
    if (!wizard.inputSum().empty()) std::printf("%s\n", wizard.inputSum().c_str());
    if (!wizard.outputSum().empty()) std::printf("%s\n", wizard.outputSum().c_str());
    if (wizard.errorLogWritten()) std::printf("Error log: %s\n", wizard.errorLogFileName().c_str());
    std::fflush(stdout);
    // Failed inputs are checked first, then a write error, then an output with no QSO. Each is a
    // failure with exit code 1.
    if (!result.failed.empty()) throw Failure{joined(result.failed) + "\nnothing was written"};
    if (!result.writeError.empty()) throw Failure{result.writeError};
    if (!result.written) throw Failure{"no QSO passed: nothing was written"};
    return kOk;
}

int listFormats(const CliArguments&, CliUserInterface&) {
    // One line per format: a two-wide number, a five-wide extension, 'r' or '-' and 'w' or '-',
    // then the name.
    for (const auto& e : convert::FormatList::all())
        std::printf("%2d  %-5s  %c%c  %s\n", convert::formatNumber(e.format),
                    std::string(e.extension).c_str(), e.readable ? 'r' : '-',
                    e.writable ? 'w' : '-', std::string(e.name).c_str());
    return kOk;
}

// The options a command accepts, the function that runs it, and whether it takes words that are
// not options.
struct Command {
    std::set<std::string> valued;
    std::set<std::string> flags;
    std::function<int(const CliArguments&, CliUserInterface&)> run;
    bool positional = false;  // takes words that are not options (input files)
};

const std::map<std::string, Command>& commands() {
    // Built once on first use. Only convert accepts positional words, and formats takes no options
    // at all.
    static const std::map<std::string, Command> table = {
        {"new-log", {{"home", "adif", "name", "call"}, {"overwrite"}, newLog}},
        {"fill",
         {{"home", "log", "call-from", "call-to", "band", "mode", "qsl-sent-filter", "order",
           "date-from", "date-to", "layout"},
          {"marked"},
          fill}},
        {"print",
         {{"home", "layout", "pdf", "start", "pages"},
          {"reverse", "keep", "no-calibration"},
          print}},
        {"queue-status", {{"home", "layout"}, {}, queueStatus}},
        {"export-adif", {{"home", "out"}, {"overwrite", "empty-queue"}, exportAdif}},
        {"stats", {{"home", "log", "layout"}, {}, stats}},
        {"calibrate",
         {{"home", "printer", "offset-x", "offset-y", "scale-x", "scale-y"}, {}, calibrate}},
        {"convert",
         {{"home", "from", "spec", "to", "out", "call", "write-mode", "date-from", "date-to",
           "save-macro", "macro"},
          {"only-unsent", "strip-exchange", "standard-reports"},
          convertLogs,
          true}},
        {"formats", {{}, {}, listFormats}},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    // Without any words the program help goes to standard error with exit code 2.
    if (words.empty()) {
        std::fputs(kProgramHelp, stderr);
        return kUsage;
    }
    const std::string name = words.front();
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(kProgramHelp, stdout);
        return kOk;
    }
    const auto it = commands().find(name);
    if (it == commands().end()) {
        std::fprintf(stderr, "kq7cli: unknown command '%s'\n\n%s", name.c_str(), kProgramHelp);
        return kUsage;
    }
    words.erase(words.begin());
    // "--help" anywhere after the command name shows that command's help before any parsing, even
    // when it stands where a value would be.
    if (std::find(words.begin(), words.end(), "--help") != words.end()) {
        std::fputs(kCommandHelp.at(name).c_str(), stdout);
        return kOk;
    }
    CliUserInterface ui;
    try {
        // Parsing happens inside the try, so a malformed option becomes a UsageError with the
        // command's help.
        const CliArguments args(words, it->second.valued, it->second.flags,
                                it->second.positional);
        // The command's own return value becomes the exit code.
        return it->second.run(args, ui);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kq7cli %s: %s\n\n%s", name.c_str(), e.message.c_str(),
                     kCommandHelp.at(name).c_str());
        return kUsage;
    } catch (const Failure& e) {
        std::fprintf(stderr, "kq7cli %s: %s\n", name.c_str(), e.message.c_str());
        return kFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kq7cli %s: %s\n", name.c_str(), e.what());
        return kFailed;
    }
}
