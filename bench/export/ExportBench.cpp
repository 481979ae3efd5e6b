// Writes 1,000,000 generated QSOs in every text output of the conversion
// engine (ASCII by date and by call, Cabrillo, the log-search applet files,
// the log-search files) and reads the Cabrillo file back. The QSOs are put
// into the record list through the field setters, as a reader does; only
// the write (and the Cabrillo read) is timed.
// Usage: bench_export [QSOs] [work folder]; figures go to stdout.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "convert/ConversionEngine.h"
#include "core/ScriptedUserInterface.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kq::convert::LogFormat;

namespace {

// Feeds count generated QSOs through the engine's field setters, one endRecord each. The generator
// is seeded with 42 on every call, so each output format gets the same QSOs.
void fill(kq::convert::ConversionEngine& engine, long count) {
    static const char* prefixes[] = {"DL", "G", "F", "EA", "9A", "OH", "SM", "PA", "4X", "SP",
                                     "K",  "W", "N", "VE", "JA", "VK", "PY", "LU", "ZS", "UA"};
    static const char* bands[][2] = {{"160M", "1.830"}, {"80M", "3.550"},  {"40M", "7.020"},
                                     {"30M", "10.120"}, {"20M", "14.025"}, {"15M", "21.200"},
                                     {"10M", "28.400"}, {"6M", "50.110"},  {"2M", "144.300"}};
    static const char* modes[][2] = {{"SSB", "59"}, {"CW", "599"}, {"RTTY", "599"}, {"FM", "59"}};
    std::mt19937 rng(42);
    kq::convert::LogSpec in;
    in.fileName = "generated";
    for (long i = 0; i < count; ++i) {
        char call[16], date[16], time[8];
        // A prefix, one digit and three letters, e.g. "9A" + "3" + "XYZ"; days run 1 to 28 so
        // every month is valid, years 1995 to 2024.
        std::snprintf(call, sizeof call, "%s%d%c%c%c", prefixes[rng() % 20], int(rng() % 10),
                      char('A' + rng() % 26), char('A' + rng() % 26), char('A' + rng() % 26));
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1995 + int(rng() % 30),
                      1 + int(rng() % 12), 1 + int(rng() % 28));
        std::snprintf(time, sizeof time, "%02d%02d", int(rng() % 24), int(rng() % 60));
        const auto& band = bands[rng() % 9];
        const auto& mode = modes[rng() % 4];
        engine.setCall(call);
        engine.setDate(date, "yyyymmdd");
        engine.setTime(time);
        engine.setBand(band[0]);
        engine.setFrequency(band[1]);
        engine.setMode(mode[0]);
        engine.setReportSent(mode[1]);
        engine.setReportReceived(mode[1]);
        // The comment holds a semicolon and double quotes, the same characters as the delimiter
        // and qualifier set for the outputs below.
        engine.setComment("nice signal; \"QSB\"");
        engine.endRecord(in);
    }
}

// Wall seconds since t on the steady clock.
double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::stol(argv[1]) : 1000000;
    const fs::path work =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "kq-bench-export";
    // Clears any earlier run; "web" is made because the applet output is given the folder "web/",
    // not a file name.
    fs::remove_all(work);
    fs::create_directories(work / "web");

    kq::core::ScriptedUserInterface ui;
    kq::convert::ConversionSettings settings;
    settings.tmpPath = work.string();
    kq::convert::ConversionEngine engine(ui, settings);
    // Pairs each output format with the file or folder it is written to inside the work folder.
    struct Output {
        LogFormat format;
        const char* file;
    };
    const Output outputs[] = {
        {LogFormat::TextByDate, "bydate.txt"}, {LogFormat::TextByCall, "bycall.txt"},
        {LogFormat::Cabrillo, "contest.log"},  {LogFormat::LogSearchApplet, "web/"},
        {LogFormat::LogSearch, "search.log"},  {LogFormat::LogSearchWithDates, "dated.log"}};
    for (const auto& o : outputs) {
        // Each format starts a new conversion and refills the list; only writeLog is in the write
        // time, the fill time is printed beside it.
        engine.beginConversion(o.format, false);
        auto t = Clock::now();
        fill(engine, count);
        const double filled = since(t);
        kq::convert::LogSpec out;
        out.format = o.format;
        out.fileName = (work / o.file).string();
        out.callSign = "Q9LUM";
        out.dateFormat = "yyyymmdd";
        out.delimiter = ';';
        out.qualifier = '"';
        out.fields = {"CALL", "DATE", "TIME", "BAND", "MODE", "RSTS", "RSTR", "COMM", "FREQ"};
        t = Clock::now();
        const bool ok = engine.writeLog(out);
        // On failure the engine's lastError text is added to the line.
        std::cout << "format " << kq::convert::formatNumber(o.format) << ": " << engine.qsosWritten
                  << " QSOs written in " << since(t) << " s (filling the list " << filled << " s)"
                  << (ok ? "" : " FAILED: " + engine.lastError()) << "\n";
    }

    // A new conversion reads back contest.log, the Cabrillo file written in the loop above.
    engine.beginConversion(LogFormat::Adif, false);
    kq::convert::LogSpec cabrillo;
    cabrillo.format = LogFormat::Cabrillo;
    cabrillo.fileName = (work / "contest.log").string();
    const auto t = Clock::now();
    const bool read = engine.readLog(cabrillo);
    // Sets the QSOs read without error against the count in the spec after the read.
    std::cout << "Cabrillo read back: " << engine.qsosReadOk << " of " << cabrillo.qsoCount
              << " QSOs in " << since(t) << " s" << (read ? "" : " FAILED") << "\n";
    // The work folder is removed whether or not a step failed.
    fs::remove_all(work);
    return 0;
}
