// kq7cli: the main job of KQ without windows, over the same engines as the
// main window: a new log from ADIF, a fill of the print queue, the queue's
// ADIF export and the statistics of a log.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
#include "convert/NewLogConversion.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/TKQDM.h"
#include "logs/LogFiles.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"
#include "printqueue/FillCommands.h"
#include "printqueue/FillStatistics.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueFiller.h"
#include "printqueue/StatisticsReport.h"

namespace fs = std::filesystem;
using namespace kq;
using kq::app::CliArguments;
using kq::app::CliUserInterface;
using kq::app::UsageError;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct Failure {
    std::string message;
};

const char* const kProgramHelp =
    "usage: kq7cli COMMAND --home DIR [options]\n"
    "\n"
    "The main job of KQ without windows, on the program folder DIR.\n"
    "\n"
    "commands:\n"
    "  new-log       make a log from an ADIF file\n"
    "  fill          search a log and put its QSOs into the print queue (F2)\n"
    "  export-adif   export the print queue's ADIF shadow file\n"
    "  stats         the statistics report of a log\n"
    "\n"
    "kq7cli COMMAND --help tells the options of a command.\n"
    "exit codes: 0 success, 1 failure (reason on standard error), 2 wrong usage\n";

const std::map<std::string, std::string> kCommandHelp = {
    {"new-log",
     "usage: kq7cli new-log --home DIR --adif FILE --name NAME --call CALL [--overwrite]\n"
     "Makes the log NAME in the log folder from the QSOs of the ADIF file FILE,\n"
     "with CALL as its own call. An existing log is replaced only with --overwrite.\n"},
    {"fill",
     "usage: kq7cli fill --home DIR --log NAME [--call-from C] [--call-to C]\n"
     "         [--band B] [--mode M] [--qsl-sent-filter X] [--marked]\n"
     "         [--order call|date|manager] [--date-from yyyymmdd] [--date-to yyyymmdd]\n"
     "Searches the log as the log window does, then puts its QSOs into the print\n"
     "queue as F2 does, with the confirmation rules of the folder's kq7.ini.\n"
     "X is one of Y N B D I !. Prints the labels made and the QSOs placed.\n"},
    {"export-adif",
     "usage: kq7cli export-adif --home DIR --out FILE [--overwrite] [--empty-queue]\n"
     "Copies the print queue's QSOs (the ADIF shadow file) into FILE, appending\n"
     "new records to an existing FILE unless --overwrite; --empty-queue empties\n"
     "the print queue after a successful export.\n"},
    {"stats",
     "usage: kq7cli stats --home DIR --log NAME\n"
     "Prints the statistics report of the log: labels needed under the\n"
     "confirmation rules, QSOs per band and mode, stations per number of bands.\n"},
};

// The program folder with its settings, print queue and conversion engine.
class Home {
  public:
    Home(const std::string& folder, CliUserInterface& ui) : ui_(ui) {
        if (!fs::is_directory(folder))
            throw Failure{"program folder " + folder + " does not exist"};
        core::TKQDM::Operations ops;
        ops.PrintersInstalled = [] { return true; };
        ops.OpenPrintQueue = [this] { return openQueue(); };
        ops.LogFieldNames = [] { return logs::LogFiles::fieldNames(); };
        ops.LogFieldTitles = [] { return logs::LogFiles::fieldTitles(); };
        dm_ = std::make_unique<core::TKQDM>(fs::path(folder), ui, ops);
        dm_->create();
        if (!dm_->settingsLoaded())
            throw Failure{"cannot start in " + folder +
                          (dm_->engineError().empty() ? "" : ": " + dm_->engineError())};
    }
    ~Home() {
        if (queue_) queue_->ClosePrintQueue();
    }

    core::TKQDM& dm() { return *dm_; }
    core::Settings& settings() { return dm_->settings; }

    printqueue::PrintQueue& queue() {
        if (!queue_ && !openQueue()) throw Failure{"cannot open the print queue"};
        return *queue_;
    }

  private:
    bool openQueue() {
        if (!queue_) queue_ = std::make_unique<printqueue::PrintQueue>(dm_->settings, ui_);
        if (queue_->isOpen()) return true;
        return queue_->OpenPrintQueue();
    }

    CliUserInterface& ui_;
    std::unique_ptr<core::TKQDM> dm_;
    std::unique_ptr<printqueue::PrintQueue> queue_;
};

// A log session as the fill commands see a log window with no selection.
class SessionTarget : public printqueue::FillTarget {
  public:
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
    printqueue::ContinueChoice ask(const std::string&, bool&) override {
        return printqueue::ContinueChoice::Yes;
    }
};

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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

std::unique_ptr<logs::LogSession> openLog(Home& home, const std::string& name,
                                          logs::DisplayOrder order) {
    const std::string folder = home.settings().KQLogPath;
    const std::string bare = lower(logs::LogFiles::logName(name));
    if (!convert::NewLogConversion::logExists(folder, bare))
        throw Failure{"there is no log " + name + " in " + folder};
    auto session = std::make_unique<logs::LogSession>(folder, bare, order);
    if (session->broken() || !session->isOpen())
        throw Failure{"cannot open the log " + name + ": " + session->openError()};
    if (!session->notice().empty()) std::fprintf(stderr, "%s\n", session->notice().c_str());
    return session;
}

long countShadowRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    long n = 0;
    std::string line;
    while (std::getline(in, line))
        if (lower(line).find("<eor>") != std::string::npos) ++n;
    return n;
}

int newLog(const CliArguments& args, CliUserInterface& ui) {
    const std::string adif = args.required("adif");
    const std::string name = args.required("name");
    const std::string call = upper(args.required("call"));
    Home home(args.required("home"), ui);
    if (!fs::is_regular_file(adif)) throw Failure{"cannot read the ADIF file " + adif};
    const std::string folder = home.settings().KQLogPath;
    if (convert::NewLogConversion::logExists(folder, name) && !args.has("overwrite"))
        throw Failure{"the log " + name + " exists in " + folder + " (--overwrite replaces it)"};
    convert::ConversionSettings conversion;
    conversion.importDupes = home.settings().ImportDupes;
    conversion.logPath = folder;
    conversion.tmpPath = home.settings().KQTmpPath;
    conversion.adifCommentTag = home.settings().AdifComment;
    convert::ConversionEngine engine(ui, conversion);
    convert::NewLogConversion run(engine);
    const std::string logPath = convert::NewLogConversion::logPathFor(folder, name);
    const std::string result = run.run(adif, logPath, call);
    if (engine.ErrorCount > 0)
        std::fprintf(stderr, "%ld problem(s), see %s\n", static_cast<long>(engine.ErrorCount),
                     engine.ErrorLogFileName.c_str());
    if (result.empty()) {
        std::string why = run.lastError();
        if (why.empty()) why = "the file holds no valid QSO";
        throw Failure{"no log was made: " + why};
    }
    std::printf("log %s made from %s\n", logs::LogFiles::logName(result).c_str(), adif.c_str());
    return kOk;
}

int fill(const CliArguments& args, CliUserInterface& ui) {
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
        const std::string x = upper(args.value("qsl-sent-filter"));
        if (x.size() != 1 || std::string("YNBDI!").find(x[0]) == std::string::npos)
            throw UsageError{"--qsl-sent-filter is one of Y N B D I !"};
        options.qslSent = x[0];
    }
    options.markedOnly = args.has("marked");
    logs::SearchFields fields = logs::SearchFields::wiped(core::DateTime::today());
    fields.callFrom = upper(args.value("call-from"));
    fields.callTo = upper(args.value("call-to"));
    fields.band = args.value("band");
    fields.mode = upper(args.value("mode"));
    if (args.has("date-from")) fields.dateFrom = parseDate("date-from", args.value("date-from"));
    if (args.has("date-to")) {
        fields.dateTo = parseDate("date-to", args.value("date-to"));
        fields.timeTo = 23 * 60 + 59;
    }
    const std::string logName = args.required("log");
    Home home(args.required("home"), ui);
    auto session = openLog(home, logName, order);
    printqueue::PrintQueue& queue = home.queue();

    core::Settings& settings = home.settings();
    const bool useManagerDB = settings.UseManagerDB;
    settings.UseManagerDB = false;
    const logs::SearchOutcome outcome =
        logs::LogSearch::run(order, fields, options, {session.get()});
    settings.UseManagerDB = useManagerDB;

    printqueue::SearchState search{static_cast<int>(order), outcome.request.beginKey,
                                   outcome.request.endKey, outcome.exactMatch};
    printqueue::FillState state;
    state.ContinueAsk = false;
    state.Printing = true;
    printqueue::FillStatistics stats;
    NoContinueDialog dialog;
    QuietHost host;
    SessionTarget target(*session);
    const int labelsBefore = queue.CountLabels();
    const long qsosBefore = countShadowRecords(queue.shadowFile().path());
    ui.reset();
    printqueue::FillCommands commands(queue, settings, ui, dialog, state, search, stats, host);
    commands.F2ActionExecute(&target);
    const int labelsAfter = queue.CountLabels();
    const long qsosAfter = countShadowRecords(queue.shadowFile().path());
    std::printf("labels made: %d\nQSOs placed: %ld\nlabels in queue: %d\n",
                labelsAfter - labelsBefore, qsosAfter - qsosBefore, labelsAfter);
    return ui.failed() ? kFailed : kOk;
}

int exportAdif(const CliArguments& args, CliUserInterface& ui) {
    const std::string out = args.required("out");
    Home home(args.required("home"), ui);
    printqueue::PrintQueue& queue = home.queue();
    std::error_code ec;
    if (fs::exists(out, ec) && fs::equivalent(out, queue.shadowFile().path(), ec))
        throw Failure{"the shadow file " + out + " cannot be its own export"};
    const bool hadShadow = fs::exists(queue.shadowFile().path());
    try {
        queue.shadowFile().ExportAdifShadowFile(out, !args.has("overwrite"));
    } catch (const std::exception& e) {
        // The queue is kept when its records did not reach the file.
        throw Failure{e.what()};
    }
    if (hadShadow)
        std::printf("exported to %s\n", out.c_str());
    else
        std::printf("the print queue holds no QSO to export\n");
    if (args.has("empty-queue")) {
        queue.EmptyPrintQueue();
        std::printf("print queue emptied\n");
    }
    return kOk;
}

int stats(const CliArguments& args, CliUserInterface& ui) {
    const std::string logName = args.required("log");
    Home home(args.required("home"), ui);
    auto session = openLog(home, logName, logs::DisplayOrder::Call);
    printqueue::PrintQueue& queue = home.queue();
    core::Settings& settings = home.settings();
    printqueue::FillState state;
    state.PrintRun = false;
    state.ContinueAsk = false;
    printqueue::SearchState search;
    printqueue::FillStatistics counters;
    NoContinueDialog dialog;
    printqueue::PrintQueueFiller filler(queue, settings, ui, dialog, state, search, counters);
    printqueue::FillInput input;
    input.log = session->table();
    input.log->first();
    input.ownCall = session->call();
    input.footerLines = session->footerLines();
    ui.reset();
    const int result = filler.FillPrintQueue(input);
    if (result == printqueue::PrintQueueFiller::kFailed || ui.failed())
        throw Failure{"the statistics run of " + logName + " failed"};
    const std::string layout = fs::path(settings.LastKQD).filename().string();
    for (const auto& line : printqueue::StatisticsReport::lines(
             counters, session->name(), session->call(), settings.PriRows, layout))
        std::printf("%s\n", line.c_str());
    return kOk;
}

struct Command {
    std::set<std::string> valued;
    std::set<std::string> flags;
    std::function<int(const CliArguments&, CliUserInterface&)> run;
};

const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"new-log", {{"home", "adif", "name", "call"}, {"overwrite"}, newLog}},
        {"fill",
         {{"home", "log", "call-from", "call-to", "band", "mode", "qsl-sent-filter", "order",
           "date-from", "date-to"},
          {"marked"},
          fill}},
        {"export-adif", {{"home", "out"}, {"overwrite", "empty-queue"}, exportAdif}},
        {"stats", {{"home", "log"}, {}, stats}},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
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
    if (std::find(words.begin(), words.end(), "--help") != words.end()) {
        std::fputs(kCommandHelp.at(name).c_str(), stdout);
        return kOk;
    }
    CliUserInterface ui;
    try {
        const CliArguments args(words, it->second.valued, it->second.flags);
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
