// F2 over a generated log: 100,000 QSOs of 30,000 stations, default
// confirmation rules, 6 QSO lines per label, with the log updates and the
// ADIF shadow file; then a statistics run over 1,000,000 QSOs.
// Usage: bench_fill [QSOs for F2] [stations] [QSOs for the statistics run] [folder]
// A folder given is kept afterwards (for profiling the logs again).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueFiller.h"

namespace fs = std::filesystem;
using namespace kq;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Processor time of this process (user + system): the figure that does not
// depend on what else the shared machine runs.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss is in KiB on Linux, so dividing by 1024 gives whole MiB, truncated.
long peakMemoryMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Deterministic call for station n: n % 10 picks the prefix, the tens digit is the digit and n /
// 100 gives three base-26 letters, lowest first. Example n = 1234: "F", "3", then 12, 0, 0 give
// "F3MAA". Calls are distinct only for n below 10 x 10 x 26^3 = 175,760.
std::string stationCall(int n) {
    static const char* const kPrefixes[] = {"DL", "W", "K", "G", "F", "EA", "JA", "UA", "VK", "I"};
    std::string call = kPrefixes[n % 10];
    call += static_cast<char>('0' + (n / 10) % 10);
    int rest = n / 100;
    for (int i = 0; i < 3; ++i) {
        call += static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    return call;
}

// QSOs in random station order; bands and modes from the common ones.
void generateLog(const std::string& folder, const std::string& name, int qsos, int stations) {
    // Exits the whole program when the log table cannot be created.
    if (!logs::LogFiles::createLogTable(folder, name)) {
        std::fprintf(stderr, "cannot create the log in %s\n", folder.c_str());
        std::exit(1);
    }
    dbase::OpenOptions o;
    o.fileName = logs::LogFiles::tablePath(folder, name);
    o.exclusive = true;
    dbase::Table log(o);
    // Fixed seed 7, so the same arguments give the same log each run.
    std::mt19937 rng(7);
    static const char* const kBands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "10m"};
    static const char* const kModes[] = {"SSB", "CW", "RTTY"};
    char buf[16];
    for (int i = 0; i < qsos; ++i) {
        // The first stations QSOs take stations 0, 1, 2 ... in turn, so each station has at least
        // one QSO when qsos >= stations; the rest pick stations at random.
        const int station = i < stations ? i : static_cast<int>(rng() % stations);
        log.append();
        log.setField("CALL", stationCall(station));
        std::snprintf(buf, sizeof buf, "2024%02u%02u", 1 + rng() % 12, 1 + rng() % 28);
        log.setField("DATE", buf);
        std::snprintf(buf, sizeof buf, "%02u%02u", rng() % 24, rng() % 60);
        log.setField("TIME", buf);
        log.setField("BAND", kBands[rng() % 8]);
        log.setField("MODE", kModes[rng() % 3]);
        log.setField("RSTS", "59");
        log.setField("RSTR", "59");
        // About one QSO in ten is marked QSL sent.
        log.setField("QSLS", rng() % 10 == 0 ? "Y" : "N");
        log.setField("QSLR", "N");
        // Stations whose number is a multiple of 7 get a manager, the call of station n + 1.
        if (station % 7 == 0) log.setField("QMGR", stationCall(station + 1));
        log.post();
    }
}

// Timing of one fill; placed is set only for a print run, from the shadow file.
struct Run {
    double seconds = 0;
    double cpu = 0;
    long placed = 0;
};

Run fillOnce(const std::string& folder, const std::string& logName, bool printRun,
             printqueue::FillStatistics& stats) {
    core::Settings settings(folder);
    settings.printQueueFile = folder + "/kq7pq.dbf";
    settings.tempFolder = folder;
    settings.frequencyList = core::Settings::defaultFrequencyList();
    settings.qslSentDate = core::DateTime{2024, 12, 1};
    settings.askEveryPages = 0;
    core::ScriptedUserInterface ui;
    // Answers Yes to every continue question so the fill never stops for input.
    struct NoDialog : printqueue::ContinueDialog {
        printqueue::ContinueChoice ask(const std::string&, bool&) override {
            return printqueue::ContinueChoice::Yes;
        }
    } dialog;
    printqueue::PrintQueue queue(settings, ui);
    if (!queue.openPrintQueue()) std::exit(1);
    dbase::OpenOptions o;
    o.fileName = logs::LogFiles::tablePath(folder, logName);
    o.activeTag = "CALL";
    dbase::Table log(o);
    // The log is put on its first record in CALL order before the filler takes it.
    log.first();
    printqueue::FillState state;
    state.printRun = printRun;
    printqueue::SearchState search;
    printqueue::PrintQueueFiller filler(queue, settings, ui, dialog, state, search, stats);
    printqueue::FillInput in;
    in.log = &log;
    in.ownCall = "Q9LUM";
    in.footerLines = {"Tnx for the QSO", "73"};
    // The clocks start after the queue and log are open, so only fillPrintQueue is timed.
    const auto start = Clock::now();
    const double cpuStart = cpuSeconds();
    const printqueue::FillResult result = filler.fillPrintQueue(in);
    Run run;
    run.seconds = seconds(start);
    run.cpu = cpuSeconds() - cpuStart;
    // Any result other than Completed, or any message the scripted interface recorded, ends the
    // benchmark with exit code 1 and the first message.
    if (result != printqueue::FillResult::Completed || !ui.shown.empty()) {
        std::fprintf(stderr, "fill ended with %d: %s\n", static_cast<int>(result),
                     ui.shown.empty() ? "" : ui.shown.front().text.c_str());
        std::exit(1);
    }
    if (printRun) {
        // Every placed QSO has one line in the shadow file (after 3 header lines).
        std::FILE* f = std::fopen(queue.shadowFile().path().c_str(), "rb");
        int c;
        long lines = 0;
        while (f && (c = std::fgetc(f)) != EOF)
            if (c == '\n') ++lines;
        if (f) std::fclose(f);
        // Three header lines are subtracted, e.g. a shadow file of 100,003 lines counts 100,000
        // placed QSOs.
        run.placed = lines - 3;
        std::printf("labels in queue: %d\n", queue.labelsInQueue());
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int fillQsos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int stations = argc > 2 ? std::atoi(argv[2]) : 30000;
    const int statQsos = argc > 3 ? std::atoi(argv[3]) : 1000000;
    // A folder argument means keep; otherwise a temp folder named with the process id is used and
    // removed at the end.
    const bool keep = argc > 4;
    const fs::path folder =
        keep ? fs::path(argv[4])
             : fs::temp_directory_path() / ("kq-bench-fill-" + std::to_string(getpid()));
    fs::create_directories(folder);

    auto start = Clock::now();
    generateLog(folder.string(), "fill", fillQsos, stations);
    std::printf("generated %d QSOs of %d stations in %.2f s\n", fillQsos, stations, seconds(start));
    // One statistics object serves both runs; it is reset before the second so its totals cover
    // only the statistics log.
    printqueue::FillStatistics stats;
    const Run f2 = fillOnce(folder.string(), "fill", true, stats);
    std::printf(
        "F2: %ld QSOs placed of %d in %.2f s (%.2f s processor) = %.0f QSOs placed/s, %.0f per "
        "processor second (target >= 20000)\n",
        f2.placed, fillQsos, f2.seconds, f2.cpu, f2.placed / f2.seconds, f2.placed / f2.cpu);

    start = Clock::now();
    // Three stations per ten QSOs, e.g. 1,000,000 QSOs of 300,000 stations.
    generateLog(folder.string(), "stats", statQsos, statQsos * 3 / 10);
    std::printf("generated %d QSOs in %.2f s\n", statQsos, seconds(start));
    stats.reset();
    // Second run with printRun false: placed stays 0 and the figures come from stats.
    const Run st = fillOnce(folder.string(), "stats", false, stats);
    std::printf(
        "statistics run: %ld QSOs, %ld labels needed in %.2f s (%.2f s processor; target <= 3 s)\n",
        stats.LogSize, stats.LabelsNeeded, st.seconds, st.cpu);
    std::printf("peak memory: %ld MB\n", peakMemoryMb());
    std::error_code ec;
    // Removal errors go to ec and are ignored.
    if (!keep) fs::remove_all(folder, ec);
    return 0;
}
