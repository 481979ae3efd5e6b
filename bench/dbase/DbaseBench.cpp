// Table engine benchmark: a log table of 1,000,000 QSOs with tags CALL and
// DATETIME. Prints append throughput, exact-seek latency, a range scan of
// 10,000 keys, updates of indexed fields and the peak memory.
// usage: bench_dbase [records] [folder]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dbase/Table.h"

using namespace kq::dbase;
using Clock = std::chrono::steady_clock;

namespace {

// Wall seconds elapsed since a steady-clock mark; steady_clock is not moved by changes to the
// system time, so intervals never run backwards.
double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of this process (user + system); the machine is shared, so
// wall time alone overstates the engine's cost when others are busy.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time are summed separately as seconds and microseconds, e.g. 1 s 600000 us
    // plus 0 s 500000 us gives 1 + 1.1 = 2.1 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Peak resident set in KiB from the VmHWM line of /proc/self/status; atol skips the blanks after
// the label and stops at the unit. Returns -1 when no such line is read.
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::vector<FieldDef> logFields() {
    // Eighteen fields, seventeen character and one logical; CALL, DATE and TIME, the fields the
    // two tags in main are built on, are the three given the extra true argument.
    return {FieldDef::character("CALL", 16, true), FieldDef::character("DATE", 8, true),
            FieldDef::character("TIME", 4, true),  FieldDef::character("BAND", 6),
            FieldDef::character("MODE", 8),        FieldDef::character("SUBM", 12),
            FieldDef::character("RSTS", 6),        FieldDef::character("RSTR", 6),
            FieldDef::character("QSLS", 1),        FieldDef::character("QSLR", 1),
            FieldDef::character("QMGR", 16),       FieldDef::character("DATS", 8),
            FieldDef::character("DATR", 8),        FieldDef::character("COMM", 60),
            FieldDef::character("FREQ", 12),       FieldDef::character("DXCC", 6),
            FieldDef::character("XBND", 2),        FieldDef::logical("MARK")};
}

std::string randomCall(std::mt19937& rng) {
    static const char* prefixes[] = {"DL", "G",  "K", "W", "JA", "VK", "OH", "SM",
                                     "PA", "ON", "F", "I", "EA", "UA", "9A", "HB9"};
    // A prefix, one digit and one to three letters, e.g. "HB9" + "4" + "XYZ" = "HB94XYZ", at most
    // seven characters inside the 16-character CALL field.
    std::string call = prefixes[rng() % 16];
    call += static_cast<char>('0' + rng() % 10);
    const int letters = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng() % 26);
    return call;
}

// QSO n of the log: one every 40 seconds from 1 January 2000 on.
void dateTimeOf(long n, char* date, char* time) {
    // Three QSOs per two minutes is one per 40 seconds, truncated to the minute: n = 3000 gives
    // 2000 minutes, day 1 and minute 560, so "20000102" and "0920". Neighbours can share a minute:
    // n = 0 and n = 1 both give 0000.
    long minutes = n * 2 / 3;
    long day = minutes / 1440;
    int year = 2000, month = 1, dom = 1;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (true) {
        // Whole months are taken off the day count; every fourth year gets 29 February, which
        // holds for all years 2000 to 2099.
        int ml = lengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
        if (day < ml) break;
        day -= ml;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    dom += static_cast<int>(day);
    // The modulos keep each number within its printed width, so the text fits the 9- and 5-byte
    // buffers with the terminator.
    std::snprintf(date, 9, "%04d%02d%02d", year % 10000, month % 100, dom % 100);
    std::snprintf(time, 5, "%02d%02d", static_cast<int>((minutes % 1440) / 60) % 100,
                  static_cast<int>(minutes % 60));
}

}  // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::string folder =
        argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "kq_dbase_bench").string();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/benchlog.dbf";
    std::mt19937 rng(42);
    static const char* bands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    static const char* modes[] = {"CW", "SSB", "RTTY", "FT8"};

    // Two tags, CALL on a field and DATETIME on the expression DATE+TIME; the append loop keeps
    // both up to date.
    Table::create(path, logFields(),
                  {TagDef::field("CALL"), TagDef::onExpression("DATETIME", "DATE+TIME")});
    std::vector<std::string> calls;
    // Each generated call is kept so the seeks can look up keys that were written.
    calls.reserve(static_cast<std::size_t>(records));
    auto start = Clock::now();
    double cpu = cpuSeconds();
    {
        OpenOptions o;
        o.fileName = path;
        o.activeTag = "CALL";
        o.exclusive = true;
        Table t(o);
        char date[9], time[5];
        for (long i = 0; i < records; ++i) {
            calls.push_back(randomCall(rng));
            dateTimeOf(i, date, time);
            t.append();
            t.setField("CALL", calls.back());
            t.setField("DATE", date);
            t.setField("TIME", time);
            t.setField("BAND", bands[i % 6]);
            t.setField("MODE", modes[i % 4]);
            t.setField("RSTS", "599");
            t.setField("RSTR", "599");
            t.setField("QSLS", "N");
            t.setField("QSLR", "N");
            t.post();
        }
        // Taken before close, so writing the index back on close is reported on its own below.
        const double appendSeconds = seconds(start);
        const double appendCpu = cpuSeconds() - cpu;
        std::printf(
            "append %ld QSOs, tags CALL and DATETIME maintained: %.2f s, %.0f records/s"
            " (cpu %.2f s, %.0f records per cpu second)\n",
            records, appendSeconds, records / appendSeconds, appendCpu, records / appendCpu);
        auto closing = Clock::now();
        t.close();
        std::printf("close (index written back): %.3f s\n", seconds(closing));
    }
    std::printf("files: %s %.1f MiB, index %.1f MiB\n", path.c_str(),
                std::filesystem::file_size(path) / 1048576.0,
                std::filesystem::file_size(Table::indexPathFor(path)) / 1048576.0);

    OpenOptions o;
    o.fileName = path;
    o.activeTag = "CALL";
    auto opening = Clock::now();
    Table t(o);
    std::printf("open: %.3f s, %u records\n", seconds(opening), t.recordCount());

    // Random exact seeks.
    const int seeks = 100000;
    std::vector<double> micros;
    micros.reserve(seeks);
    int found = 0;
    for (int i = 0; i < seeks; ++i) {
        // Keys come from the appended calls, so each names a written record; a call may appear
        // more than once.
        const std::string& call = calls[rng() % calls.size()];
        auto s = Clock::now();
        found += t.findKey(call) ? 1 : 0;
        // Only findKey lies inside the timed span; push_back follows the second clock reading.
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
    }
    // Sorted samples give percentiles by index: of 100,000, the median is element 50,000, p90
    // element 90,000 and p99 element 99,000.
    std::sort(micros.begin(), micros.end());
    std::printf("%d exact seeks (%d found): median %.2f us, p90 %.2f us, p99 %.2f us\n", seeks,
                found, micros[micros.size() / 2], micros[micros.size() * 9 / 10],
                micros[micros.size() * 99 / 100]);

    // A range of 10,000 keys in date order.
    t.setActiveTag("DATETIME");
    char fromDate[9], fromTime[5], toDate[9], toTime[5];
    // The scan starts at the middle QSO: with 1,000,000 records, from QSO 500,000 to the minute of
    // QSO 509,999.
    const long first = records / 2;
    dateTimeOf(first, fromDate, fromTime);
    dateTimeOf(first + 9999, toDate, toTime);
    auto scanning = Clock::now();
    // Bounds are the eight-digit date followed by the four-digit time, twelve characters.
    t.setRange(std::string(fromDate) + fromTime, std::string(toDate) + toTime);
    long scanned = 0;
    for (t.first(); !t.eof(); t.next()) {
        // Every appended call is non-empty, so this counts each record the range visits while
        // forcing one field read per record.
        if (!t.fieldText("CALL").empty()) ++scanned;
    }
    const double scanSeconds = seconds(scanning);
    std::printf("range scan: %ld keys in %.2f ms (%.2f us per record)\n", scanned,
                scanSeconds * 1000, scanSeconds * 1e6 / std::max(1L, scanned));
    // The range is dropped before the active tag goes back to CALL.
    t.cancelRange();

    // Updates of indexed fields: a new call and a new time.
    t.setActiveTag("CALL");
    const int updates = 100000;
    auto updating = Clock::now();
    cpu = cpuSeconds();
    for (int i = 0; i < updates; ++i) {
        // Record numbers start at 1: rng() % records gives 0 to records - 1, shifted to 1 to
        // records.
        t.gotoRecord(1 + static_cast<std::uint32_t>(rng() % static_cast<unsigned long>(records)));
        t.edit();
        t.setField("CALL", randomCall(rng));
        char time[5];
        // A number below 2400 in four digits, e.g. 37 becomes "0037"; with CALL and TIME both
        // changed, each post touches fields of both tags.
        std::snprintf(time, sizeof time, "%04u", static_cast<unsigned>(rng() % 2400));
        t.setField("TIME", time);
        t.post();
    }
    // flush is inside the timed span, so writing the changes out counts toward the update rate.
    t.flush();
    const double updateSeconds = seconds(updating);
    const double updateCpu = cpuSeconds() - cpu;
    std::printf(
        "%d updates of CALL and TIME: %.2f s, %.0f updates/s (cpu %.2f s, %.0f per cpu second)\n",
        updates, updateSeconds, updates / updateSeconds, updateCpu, updates / updateCpu);
    // What repairing a damaged or out-of-step index at open costs.
    t.close();
    {
        OpenOptions exclusive = o;
        exclusive.exclusive = true;
        Table owner(exclusive);
        auto rebuilding = Clock::now();
        owner.regenerateIndexes();
        std::printf("index rebuild of both tags: %.2f s\n", seconds(rebuilding));
    }
    // A missing VmHWM line makes peakKiB -1, printed as a negative size.
    std::printf("peak memory (VmHWM): %.1f MiB\n", peakKiB() / 1024.0);
    Table::deleteTable(path);
    return 0;
}
