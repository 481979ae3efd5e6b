// Imports a generated ADIF file of 1,000,000 QSOs (about 250 MB) into a new
// own log, end to end (read, validate, sort, write the indexed table), and
// times the independent ADIF parser of the interoperability test on the same
// file. Usage: bench_import [QSOs] [work folder]; figures go to stdout.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "convert/AdifWriter.h"
#include "convert/ConversionEngine.h"
#include "convert/NewLogConversion.h"
#include "core/ScriptedUserInterface.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One ADIF field: <NAME:length>value and a space, the length being the byte count of value; e.g.
// tag("BAND", "20M") gives "<BAND:3>20M ".
std::string tag(const char* name, const std::string& value) {
    return std::string("<") + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

// Realistic QSOs: many calls, every band and mode, managers, QSL states,
// some names and comments; about 250 bytes each.
void generate(const std::string& path, long count) {
    static const char* prefixes[] = {"DL", "G", "F", "EA", "I",  "OH", "SM", "PA", "OK", "SP",
                                     "K",  "W", "N", "VE", "JA", "VK", "PY", "LU", "ZS", "UA"};
    static const char* bands[][2] = {{"160M", "1.830"}, {"80M", "3.550"},  {"40M", "7.020"},
                                     {"30M", "10.120"}, {"20M", "14.025"}, {"17M", "18.080"},
                                     {"15M", "21.200"}, {"12M", "24.930"}, {"10M", "28.400"},
                                     {"6M", "50.110"},  {"2M", "144.300"}};
    static const char* modes[][2] = {
        {"SSB", "59"}, {"CW", "599"}, {"RTTY", "599"}, {"FM", "59"}, {"PSK31", "599"}};
    static const char* managers[] = {"W3HNK", "EA5KB", "IK2ILH", "OH2BH", "K2CM", "G3SWH"};
    static const char* comments[] = {"nice signal",    "QSB",     "first QSO on this band",
                                     "pse QSL direct", "contest", "long path"};
    // Fixed seed 42, so a given count always produces the same file.
    std::mt19937 rng(42);
    std::ofstream out(path, std::ios::binary);
    // The file starts with the ADIF header from AdifWriter; each record follows on its own line.
    out << kq::convert::AdifWriter::header();
    std::string line;
    for (long i = 0; i < count; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "%s%d%c%c%c", prefixes[rng() % 20], int(rng() % 10),
                      char('A' + rng() % 26), char('A' + rng() % 26), char('A' + rng() % 26));
        char date[16], time[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1995 + int(rng() % 30),
                      1 + int(rng() % 12), 1 + int(rng() % 28));
        // TIME_ON has six digits: hours, minutes and seconds.
        std::snprintf(time, sizeof time, "%02d%02d%02d", int(rng() % 24), int(rng() % 60),
                      int(rng() % 60));
        const auto& band = bands[rng() % 11];
        const auto& mode = modes[rng() % 5];
        line.clear();
        line += tag("CALL", call);
        line += tag("QSO_DATE", date);
        line += tag("TIME_ON", time);
        line += tag("BAND", band[0]);
        line += tag("FREQ", band[1]);
        line += tag("MODE", mode[0]);
        line += tag("RST_SENT", mode[1]);
        line += tag("RST_RCVD", mode[1]);
        // QSL_SENT is Y when rng() % 3 is 0, about one QSO in three; QSL_RCVD is Y about one in
        // four.
        line += tag("QSL_SENT", rng() % 3 ? "N" : "Y");
        line += tag("QSL_RCVD", rng() % 4 ? "N" : "Y");
        // About one QSO in five gets a manager; about half get a name.
        if (rng() % 5 == 0) line += tag("QSL_VIA", managers[rng() % 6]);
        line += tag("DXCC", std::to_string(1 + rng() % 500));
        line += tag("CQZ", std::to_string(1 + rng() % 40));
        line += tag("ITUZ", std::to_string(1 + rng() % 90));
        line += tag("GRIDSQUARE", "JO62QM");
        if (rng() % 2) line += tag("NAME", "Operator");
        line += tag("COMMENT", comments[rng() % 6]);
        // <EOR> closes the record; CR LF ends the line.
        line += "<EOR>\r\n";
        out << line;
    }
}

// CPU seconds of this process so far; wall time suffers when the machine
// is shared, CPU time much less.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss is in KiB on Linux; main divides by 1024 for MiB.
long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::stol(argv[1]) : 1000000;
    const fs::path work =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "kq-bench-import";
    // KQ_BENCH_KEEP=1 keeps the generated file between runs (for profiling).
    const bool keep = std::getenv("KQ_BENCH_KEEP") != nullptr;
    const std::string adif = (work / "bench.adi").string();
    // With KQ_BENCH_KEEP set and the file present, the work folder and its file stay; otherwise
    // the folder is emptied and recreated.
    if (!keep || !fs::exists(adif)) {
        fs::remove_all(work);
        fs::create_directories(work);
    }
    // The log folder is always cleared, so the import writes a new log each run.
    fs::remove_all(work / "log");
    fs::create_directories(work / "log");

    auto t0 = Clock::now();
    // Generation happens only when no file is there; its time is the gap between t0 and t1.
    if (!fs::exists(adif)) generate(adif, count);
    auto t1 = Clock::now();
    std::cout << "generated " << count << " QSOs, " << fs::file_size(adif) / (1024 * 1024)
              << " MB in " << std::chrono::duration<double>(t1 - t0).count() << " s\n";

    kq::core::ScriptedUserInterface ui;
    kq::convert::ConversionSettings settings;
    settings.logPath = (work / "log").string();
    settings.tmpPath = work.string();
    kq::convert::ConversionEngine engine(ui, settings);
    kq::convert::NewLogConversion conversion(engine);
    double readSeconds = 0;
    const double cpuStart = cpuSeconds();
    auto start = Clock::now();
    // The phase callback records the elapsed time when the Writing phase begins, so reading and
    // sorting is readSeconds and writing is the rest; if Writing is never reached, readSeconds
    // stays 0.
    std::string log =
        conversion.run(adif, (work / "log" / "bench").string(), "Q9LUM", [&](auto phase) {
            if (phase == kq::convert::NewLogConversion::Phase::Writing)
                readSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
    const double kqSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double kqCpu = cpuSeconds() - cpuStart;
    // An empty log name from run means the import failed; the error and times go to stderr with
    // exit code 1.
    if (log.empty()) {
        std::cerr << "import failed after " << kqSeconds << " s, CPU " << kqCpu
                  << " s (reading and sorting " << readSeconds << " s): " << conversion.lastError()
                  << "\n";
        return 1;
    }
    std::cout << "KQ import into a new log: " << kqSeconds << " s (reading and sorting "
              << readSeconds << " s, writing " << kqSeconds - readSeconds << " s), "
              << engine.qsosWritten << " QSOs written, CPU " << kqCpu << " s, peak memory "
              << peakKiB() / 1024 << " MiB\n";

    // KQ_SOURCE_DIR is a macro naming the source tree that holds the interoperability test and its
    // parse.js.
    const std::string parser = std::string(KQ_SOURCE_DIR) + "/tests/convert/interop";
    // Without the parser's node module the benchmark ends with status 0 and no ratio.
    if (!fs::exists(parser + "/node_modules/adif-parser-ts")) {
        std::cout << "independent parser not installed (scripts/install-deps.sh): no ratio\n";
        return 0;
    }
    auto n0 = Clock::now();
    // The parser runs as a node process with a 16384 MB heap limit; its wall time includes node's
    // start-up.
    std::string command = "node --max-old-space-size=16384 " + parser + "/parse.js --count " + adif;
    FILE* p = popen(command.c_str(), "r");
    char buf[256] = {};
    std::string reply;
    while (p && fgets(buf, sizeof buf, p)) reply += buf;
    // rc is -1 when popen failed, otherwise the status pclose returns.
    int rc = p ? pclose(p) : -1;
    const double nodeSeconds = std::chrono::duration<double>(Clock::now() - n0).count();
    // Only the first line of the parser's output is printed.
    std::cout << "independent parser (node, parse only): " << nodeSeconds << " s in all, reply \""
              << reply.substr(0, reply.find('\n')) << "\" (records, ms parsing), exit " << rc
              << "\n";
    // Above 1 means the import took longer than the parse alone.
    std::cout << "ratio KQ / independent parser: " << kqSeconds / nodeSeconds << "\n";
    // The work folder stays with KQ_BENCH_KEEP; the early returns above also leave it in place.
    if (!keep) fs::remove_all(work);
    return 0;
}
