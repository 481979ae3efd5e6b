// Log windows without windows: opening a log to its first screen of rows,
// jumping the scroll bar, a call search across five logs and a band and mode
// filter, on generated logs of 1,000,000 and 5 x 200,000 QSOs.
//
//   bench_logs [folder]   (default /tmp/kq-bench-logs; logs are made once)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dbase/Table.h"
#include "logs/BandsAndModesUsed.h"
#include "logs/LogFiles.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"

using namespace kq::logs;
using Clock = std::chrono::steady_clock;

namespace {

// Rows read per screen, one grid page.
constexpr int kScreenRows = 40;
const char* kBands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
const char* kModes[] = {"SSB", "CW", "RTTY", "FM", "PSK31"};

double ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Current resident set in KiB from the VmRSS line of /proc/self/status; unlike a peak it can fall,
// so the difference of two readings shows memory held. Returns 0 when the line is missing.
long rssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A prefix, a digit and one to three letters, e.g. "S5" + "2" + "AB".
std::string callOf(std::mt19937& random) {
    static const char* prefixes[] = {"DL", "K",  "W",  "G",  "F",  "I",  "JA", "VK", "UA",  "Q",
                                     "OH", "SM", "PA", "ON", "EA", "4X", "9A", "S5", "HB9", "OK"};
    std::string call = prefixes[random() % 20];
    call += static_cast<char>('0' + random() % 10);
    const int letters = 1 + random() % 3;
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + random() % 26);
    return call;
}

void makeLog(const std::string& folder, const std::string& name, int qsos, unsigned seed) {
    // An existing descriptor means the log was made before, so it is reused and nothing is
    // generated.
    if (std::filesystem::exists(LogFiles::descriptorPath(folder, name))) return;
    const auto start = Clock::now();
    LogFiles::createLogTable(folder, name);
    LogFiles::createLogDescriptor(folder, name);
    LogFiles::appendDescriptorCall(LogFiles::descriptorPath(folder, name), "DL0BEN");
    kq::dbase::OpenOptions o;
    o.folder = folder;
    o.fileName = name + ".dbf";
    o.exclusive = true;
    o.expectedTags = LogFiles::creationTags();
    kq::dbase::Table t(o);
    std::mt19937 random(seed);
    char date[16], time[8];
    for (int i = 0; i < qsos; ++i) {
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1990 + static_cast<int>(random() % 36),
                      1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
        std::snprintf(time, sizeof time, "%02d%02d", static_cast<int>(random() % 24),
                      static_cast<int>(random() % 60));
        t.append();
        t.setField("CALL", callOf(random));
        t.setField("DATE", date);
        t.setField("TIME", time);
        t.setField("BAND", kBands[random() % 10]);
        t.setField("MODE", kModes[random() % 5]);
        t.setField("RSTS", "599");
        t.setField("RSTR", "599");
        t.setField("QSLS", random() % 2 ? "Y" : "N");
        t.setField("QSLR", "N");
        // One QSO in ten gets a manager call; the rest store an empty manager.
        t.setField("QMGR", random() % 10 == 0 ? callOf(random) : "");
        t.post();
    }
    // The manager tag is added once, after all QSOs are in.
    t.addTag(LogFiles::managerTag());
    std::printf("made %s (%d QSOs) in %.1f s\n", name.c_str(), qsos, ms(start) / 1000);
}

// Reads one screen of rows from a position, as the grid's paint does.
void screenAt(LogGridPager& pager, std::int64_t first) {
    // Stops at rowCount, so a screen starting near the end reads fewer than 40 rows; a row the
    // pager cannot give is reported and the loop goes on.
    for (std::int64_t r = first; r < first + kScreenRows && r < pager.rowCount(); ++r)
        if (!pager.row(r)) std::printf("  row %lld missing!\n", static_cast<long long>(r));
}

// Millisecond samples. percentile sorts values in place and takes index min(size - 1, size * p /
// 100): 200 samples at p = 99 give index 198, 50 samples at p = 50 give index 25.
struct Stats {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() { return percentile(50); }
    double percentile(int p) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, values.size() * p / 100)];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/kq-bench-logs";
    std::filesystem::create_directories(folder);
    // Each log has its own seed, big 1 and five1 to five5 11 to 15, so the logs differ from one
    // another but each is the same on every fresh build.
    makeLog(folder, "big", 1000000, 1);
    for (int i = 1; i <= 5; ++i) makeLog(folder, "five" + std::to_string(i), 200000, 10 + i);

    // Open to first screen, and the memory an open log adds.
    const long before = rssKiB();
    auto start = Clock::now();
    auto big = std::make_unique<LogSession>(folder, "big", DisplayOrder::Call);
    screenAt(big->pager(), 0);
    std::printf("open 1,000,000-QSO log to first screen: %.2f ms%s\n", ms(start),
                big->broken() ? (" BROKEN: " + big->openError()).c_str() : "");

    // What opening a log reads besides: its bands and modes, for the offer
    // to show them in the band and mode lists.
    for (const char* name : {"big", "five1"}) {
        start = Clock::now();
        // Timed for the big log and for one of the five small ones.
        const auto used = BandsAndModesUsed::read(folder, name);
        std::printf("bands and modes used by \"%s\" (%zu, %zu): %.0f ms\n", name, used.bands.size(),
                    used.modes.size(), ms(start));
    }

    // A search typed right after opening: the row of the QSO it lands on,
    // as the window asks for it (one learning slice when it is not known).
    auto searchAfterOpening = [&](const std::string& call) {
        // A new session for each search; the clock starts after it is opened, so the figure covers
        // the search, finding its row and reading one screen.
        LogSession fresh(folder, "big", DisplayOrder::Call);
        SearchFields fields;
        fields.callFrom = call;
        start = Clock::now();
        LogSearch::run(DisplayOrder::Call, fields, {}, {&fresh});
        std::int64_t at = fresh.pager().knownPositionOfCurrent();
        // kNotYet means the pager does not know the row yet; one discover slice of 5000 is tried
        // before asking again.
        if (at == LogGridPager::kNotYet) {
            fresh.pager().discover(5000);
            at = fresh.pager().knownPositionOfCurrent();
        }
        const bool known = at != LogGridPager::kNotYet;
        // std::max clamps a negative position to row 0 before the screen is read.
        screenAt(fresh.pager(), std::max<std::int64_t>(0, at));
        std::printf(
            "row of a searched QSO (%s) right after opening a 1,000,000-QSO log: %.1f ms%s\n",
            call.c_str(), ms(start), known ? "" : " (not known yet)");
        if (!known) {
            // When the slice did not give the row, positionOfCurrent is asked for it; the second
            // time printed includes this.
            at = fresh.pager().positionOfCurrent();
            screenAt(fresh.pager(), std::max<std::int64_t>(0, at));
            std::printf("  until the grid shows it (idle learning): %.0f ms\n", ms(start));
        }
        std::printf("  at row %lld\n", static_cast<long long>(at));
    };
    searchAfterOpening("W9");   // near the end of the order: the most to count
    searchAfterOpening("DL5");  // once more, the index's counts already learnt

    // The window learns the scroll positions while the user idles.
    start = Clock::now();
    // discover is called in slices until it returns false; the loop has no body.
    while (big->pager().discover(20000)) {
    }
    std::printf("learning all scroll positions (idle time, in slices): %.0f ms\n", ms(start));
    std::printf("memory added by the open log: %.1f MiB\n", (rssKiB() - before) / 1024.0);

    std::mt19937 random(7);
    Stats jumps;
    for (int i = 0; i < 200; ++i) {
        // Rows 0 to 999,999; screenAt stops at rowCount, so rows near the end read a partial
        // screen.
        const std::int64_t row = random() % 1000000;
        start = Clock::now();
        screenAt(big->pager(), row);
        jumps.add(ms(start));
    }
    std::printf(
        "scroll bar jump to a random row and its screen: median %.2f ms, 99th percentile %.2f ms, "
        "max %.2f ms\n",
        jumps.median(), jumps.percentile(99), jumps.max());
    std::printf("memory added by the open log after the jumps: %.1f MiB\n",
                (rssKiB() - before) / 1024.0);

    std::vector<std::unique_ptr<LogSession>> five;
    std::vector<LogSession*> sessions;
    for (int i = 1; i <= 5; ++i) {
        five.push_back(
            std::make_unique<LogSession>(folder, "five" + std::to_string(i), DisplayOrder::Call));
        // Each small log learns all its positions before the searches, so the search times leave
        // that learning out.
        while (five.back()->pager().discover(20000)) {
        }
        sessions.push_back(five.back().get());
    }
    Stats searches;
    std::mt19937 calls(12);  // the calls of five1: some exist, most in one log only
    for (int i = 0; i < 50; ++i) {
        SearchFields fields;
        fields.callFrom = callOf(calls);
        // Odd rounds drop the last character, e.g. "DL5AB" becomes "DL5A", so half the searches
        // are for a shorter text.
        if (i % 2) fields.callFrom.pop_back();  // a prefix: positions only
        start = Clock::now();
        LogSearch::run(DisplayOrder::Call, fields, {}, sessions);
        // Each search's time includes finding the current position and reading its screen in all
        // five logs.
        for (LogSession* s : sessions) {
            const std::int64_t at = s->pager().positionOfCurrent();
            screenAt(s->pager(), std::max<std::int64_t>(0, at));
        }
        searches.add(ms(start));
    }
    std::printf(
        "call search across five 200,000-QSO logs incl. screens: median %.2f ms, max %.2f ms\n",
        searches.median(), searches.max());

    Stats filters;
    for (int i = 0; i < 5; ++i) {
        SearchFields fields;
        // i * 2 takes every other band: 160m with SSB, 40m with CW, 20m with RTTY, 15m with FM and
        // 10m with PSK31.
        fields.band = kBands[i * 2];
        fields.mode = kModes[i];
        start = Clock::now();
        LogSearch::run(DisplayOrder::Call, fields, {}, {big.get()});
        // Only the first screen of filtered rows is read inside the timing.
        screenAt(big->pager(), 0);
        filters.add(ms(start));
    }
    std::printf(
        "band and mode filter on 1,000,000 QSOs to first screen: median %.2f ms, max %.2f ms\n",
        filters.median(), filters.max());
    start = Clock::now();
    // After the last filter, 10m with PSK31, the pager learns all positions; rowCount then gives
    // the filtered row count printed.
    while (big->pager().discover(20000)) {
    }
    std::printf("  counting all %lld filtered rows (idle time): %.0f ms\n",
                static_cast<long long>(big->pager().rowCount()), ms(start));
    return 0;
}
