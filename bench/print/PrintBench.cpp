// Prints a queue of generated labels with the sample layout into a PDF file,
// end to end (queue walk, rendering, PDF writing, printed marks), and
// reports labels per second, CPU time and the PDF's size per label.
// Usage: bench_print [labels] [work folder]; figures go to stdout.

#include <sys/resource.h>

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "labels/KqdFile.h"
#include "printqueue/PrintQueue.h"
#include "render/QueuePrinter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// User plus system CPU time of this process, with the seconds and microseconds summed into
// seconds. Only differences between two calls are used.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Appends count queue records and counts the labels. Record i gets a right-aligned six-wide
// sequence number and a call built from i. For example, i = 27 gives "DL7BBA".
void fillQueue(kq::printqueue::PrintQueue& queue, int count) {
    static const char* bands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    static const char* modes[] = {"SSB", "CW", "FT8", "RTTY"};
    auto& t = queue.table();
    for (int i = 1; i <= count; ++i) {
        char seq[16], call[16];
        std::snprintf(seq, sizeof seq, "%6d", i);
        std::snprintf(call, sizeof call, "DL%d%c%c%c", i % 10, 'A' + i % 26, 'A' + i / 26 % 26,
                      'A' + i / 676 % 26);
        t.append();
        t.setField("INDEXD", seq);
        t.setField("INDEXB", call);
        t.setField("HISCALL", call);
        t.setField("MYCALL", "OE3XYZ");
        // Every fifth label carries a manager line.
        t.setField("MANAGER", i % 5 == 0 ? "via: DJ9XY" : "");
        t.setField("NUMQSOS", std::to_string(1 + i % 4));
        for (int line = 0; line <= i % 4; ++line) {
            const std::string p(1, static_cast<char>('A' + line));
            t.setField(p + "_DATE", "2024-03-1" + std::to_string(line));
            t.setField(p + "_TIME", "1412");
            t.setField(p + "_BAND", bands[(i + line) % 6]);
            t.setField(p + "_MODE", modes[(i + line) % 4]);
            t.setField(p + "_RSTS", "59");
        }
        t.post();
    }
    // The count is taken after the last post. Its result is not kept here.
    queue.countLabels();
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 leaves an already set QT_QPA_PLATFORM as it is.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // A label count that is not a number becomes 0 through atoi.
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "kq-bench-print";
    fs::remove_all(dir);
    fs::create_directories(dir);

    kq::core::Settings settings(dir);
    settings.printQueueFile = (dir / "kq7pq.dbf").string();
    settings.tempFolder = dir.string();
    kq::core::ScriptedUserInterface ui;
    auto queue = std::make_unique<kq::printqueue::PrintQueue>(settings, ui);
    if (!queue->openPrintQueue()) return 1;
    fillQueue(*queue, count);
    // The layout path is the KQ_SOURCE_DIR string joined at compile time with the sample's
    // relative path.
    const auto layout = kq::labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");

    const fs::path pdf = dir / "labels.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));

    // Only the print call is timed. Filling the queue and loading the layout are outside both the
    // wall and CPU figures.
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    const auto r = kq::render::QueuePrinter::print(printer, *queue, layout, ui, true);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    // A run that did not finish prints its error and exits with 1 before any figures.
    if (r.status != kq::labels::PrintStatus::Done) {
        std::cerr << "print failed: " << r.error << "\n";
        return 1;
    }
    const auto size = fs::file_size(pdf);
    std::printf("labels %d, pages %d, marked %d\n", r.labels, r.pages, r.marked);
    std::printf("wall %.2f s = %.0f labels/s; CPU %.2f s = %.0f labels/s\n", wall,
                r.labels / wall, cpu, r.labels / cpu);
    std::printf("PDF %.1f KiB = %.2f KiB per label\n", size / 1024.0, size / 1024.0 / r.labels);
    // The queue is destroyed before its folder is removed.
    queue.reset();
    // Setting KQ_BENCH_KEEP to any value keeps the work folder and the PDF.
    if (!std::getenv("KQ_BENCH_KEEP")) fs::remove_all(dir);
    return 0;
}
