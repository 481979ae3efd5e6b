// The manager database without windows: lookups as the manager field runs
// them on every cursor move, and filling an entire log with managers, on a
// generated database of 100,000 entries and a log of 200,000 QSOs; a text
// import of a 100,000-line manager list and the export of the database.
//
//   bench_managers [folder]   (default /tmp/kq-bench-managers; made anew)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerListExport.h"
#include "managers/ManagerListImport.h"
#include "managers/ManagerLogFill.h"

using Clock = std::chrono::steady_clock;
using kq::dbase::Table;

namespace {

// Milliseconds since from on the steady clock, kept as a double so that lookups well under one
// millisecond keep their fraction.
double ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Draws n in [0, stations) and builds "Q", n % 10, "X", n. For example, n = 12345 gives
// "Q5X12345". Equal draws give equal calls, so the log's calls and the lookups meet calls that the
// database holds.
std::string callOf(std::mt19937& random, int stations) {
    const int n = static_cast<int>(random() % stations);
    return "Q" + std::to_string(n % 10) + "X" + std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp/kq-bench-managers";
    // The folder is emptied and made anew, so every run starts from an empty manager database and
    // a fresh log.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    constexpr int kEntries = 100000, kStations = 60000, kQsos = 200000, kLookups = 20000;

    kq::core::Settings settings;
    settings.managerFolder = folder.string();
    kq::core::ScriptedUserInterface ui;
    kq::managers::ManagerDatabase db(settings, ui);
    // The database must be open before table() is used to append the entries.
    db.openManagerDatabase();
    // The fixed seed gives every run the same sequence of calls and years, so figures compare from
    // run to run.
    std::mt19937 random(7);
    auto start = Clock::now();
    for (int i = 0; i < kEntries; ++i) {
        db.table()->append();
        db.table()->setField("CALL", callOf(random, kStations));
        db.table()->setField("MGR", "M" + std::to_string(i));
        // DATEFROM is set only when i % 3 is not zero, which is two entries in three, with a year
        // from 1995 to 2024. The rest keep the field empty.
        if (i % 3) db.table()->setField("DATEFROM", std::to_string(1995 + random() % 30));
        db.table()->post();
    }
    std::printf("manager entries appended: %d in %.0f ms\n", kEntries, ms(start));

    const std::string logPath = (folder / "log.dbf").string();
    // The log has CALL, DATE and an empty QMGR for the fill to write, with a tag on CALL that the
    // log is opened with.
    Table::create(
        logPath,
        {kq::dbase::FieldDef::character("CALL", 16), kq::dbase::FieldDef::character("DATE", 8),
         kq::dbase::FieldDef::character("QMGR", 16)},
        {kq::dbase::TagDef::field("CALL")});
    kq::dbase::OpenOptions o;
    o.fileName = logPath;
    o.activeTag = "CALL";
    // The log is filled through an exclusive table inside the block. That table is destroyed at
    // the block's end, before the same options reopen it shared.
    o.exclusive = true;
    {
        Table log(o);
        log.deferAppends(true);
        for (int i = 0; i < kQsos; ++i) {
            log.append();
            log.setField(0, callOf(random, kStations * 2));  // half without entries
            // Dates are the year plus "0615". For example, a draw of 12 gives "20020615".
            log.setField(1, std::to_string(1990 + random() % 35) + "0615");
            log.post();
        }
    }
    // This shared table is the one the lookups and the fill work on.
    o.exclusive = false;
    Table log(o);

    std::vector<double> times;
    start = Clock::now();
    // Each lookup is timed alone for the median and maximum. The whole loop is timed for the mean,
    // which also holds the cost of storing each time.
    for (int i = 0; i < kLookups; ++i) {
        const auto one = Clock::now();
        db.lookupManager(callOf(random, kStations), "20100615", "");
        times.push_back(ms(one));
    }
    const double total = ms(start);
    // After sorting, the median is the middle element and the maximum is the last. The mean and
    // median are printed in microseconds, which is milliseconds times 1000.
    std::sort(times.begin(), times.end());
    std::printf("lookups: %d, mean %.1f us, median %.1f us, max %.2f ms\n", kLookups,
                total * 1000 / kLookups, times[times.size() / 2] * 1000, times.back());

    kq::managers::ManagerLogFill fill(db, ui);
    start = Clock::now();
    // The callback writes the manager it is given into QMGR of t's current record and returns true
    // each time.
    const auto result = fill.fill(log, [](Table& t, const std::string& manager) {
        t.edit();
        t.setField("QMGR", manager);
        t.post();
        return true;
    });
    const double fillMs = ms(start);
    // The rate is taken over every QSO of the log, not only over those that got a manager.
    std::printf("fill entire log: %d QSOs, %lld filled in %.0f ms (%.0f QSOs/s)\n", kQsos,
                static_cast<long long>(result.filled), fillMs, kQsos * 1000.0 / fillMs);

    // A published list of 100,000 lines, imported twice: first every line a
    // new entry, then every line an update of one.
    constexpr int kListLines = 100000;
    const std::string listPath = (folder / "manager.txt").string();
    {
        // The list is written in binary with explicit "\r\n" line ends. Each line holds the call,
        // "N" with the line number, a year for two lines in three, and two empty fields, separated
        // by semicolons.
        std::ofstream list(listPath, std::ios::binary);
        for (int i = 0; i < kListLines; ++i)
            list << callOf(random, kStations * 2) << ";N" << i << ";"
                 << (i % 3 ? std::to_string(1995 + random() % 30) : std::string()) << ";;\r\n";
    }
    // Each pass gets a fresh importer on the same file. The second pass therefore finds every call
    // that the first pass added.
    for (const char* pass : {"new entries", "updates"}) {
        kq::managers::ManagerListImport import(db, ui);
        start = Clock::now();
        const auto imported = import.importText(listPath);
        const double importMs = ms(start);
        std::printf(
            "text import (%s): %d lines, %ld appended, %ld updated in %.0f ms (%.0f "
            "lines/s)\n",
            pass, kListLines, imported.appended, imported.updated, importMs,
            kListLines * 1000.0 / importMs);
    }
    kq::managers::ManagerListExport exporter(db, ui);
    start = Clock::now();
    // The export writes to the path of the imported list, replacing the file that the import read.
    const auto exported = exporter.exportText(listPath, kq::managers::ManagerListFormat::Semicolon);
    std::printf("text export: %ld entries in %.0f ms\n", exported.written, ms(start));

    std::filesystem::remove_all(folder);
    return 0;
}
