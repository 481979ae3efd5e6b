// A log KQ made before its mode and band tables grew reads, searches, fills
// and prints exactly as it did then. tests/data/app/legacy/ holds the log
// (made by kq7cli new-log from legacy.adi, which is kept beside it) and what
// the KQ of that time made of it; a difference is written to
// <build>/legacy-actual/ for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/ConversionEngine.h"
#include "core/DateTime.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "logs/LogSearch.h"
#include "logs/LogSession.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kq::test::TempFolder;

namespace {

// Holds the legacy log files and the expected text files compared against.
const fs::path kLegacy = fs::path(KQ_TEST_DATA_DIR) / "app/legacy";

// Returns stdout followed by stderr as one string, not interleaved. The exit code is stored
// through exitCode, which must not be null.
std::string runProgram(const QString& program, const QStringList& arguments, int* exitCode) {
    const kq::test::ProcessRun r = kq::test::runProcess(program, arguments);
    *exitCode = r.exitCode;
    return r.out + r.err;
}

// Every record of a table as "FIELD=value" lines (empty fields left out).
std::string dumpTable(const fs::path& file, const std::string& today = {}) {
    kq::dbase::OpenOptions o;
    o.fileName = file.string();
    o.readOnly = true;
    kq::dbase::Table t(o);
    std::string out;
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        out += "#" + std::to_string(++n) + "\n";
        for (const auto& f : t.fields()) {
            // A logical field is written as "T" when true and as empty when false. The empty check
            // below then drops false logicals just like empty text.
            std::string v = f.type == kq::dbase::FieldType::Logical
                                ? (t.fieldBool(f.name) ? "T" : "")
                                : t.fieldText(f.name);
            if (v.empty()) continue;
            // Only a whole value equal to today's date is masked as "<today>", which keeps the
            // expected text free of the run date.
            if (!today.empty() && v == today) v = "<today>";
            out += f.name + "=" + v + "\n";
        }
    }
    return out;
}

// Compares byte for byte with the stored file. On a difference it writes the actual text to
// <build>/legacy-actual/<name> and records a non-fatal failure, so the test's later checks still
// run.
void expectAsBefore(const std::string& actual, const std::string& name) {
    const std::string before = kq::test::readFile(kLegacy / name);
    if (actual == before) return;
    const fs::path dir = fs::path(KQ_BINARY_DIR) / "legacy-actual";
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs from what KQ made of the log before; see "
                  << (dir / name).string();
}

class LegacyLogTest : public ::testing::Test {
  protected:
    // Copies the legacy log's .dbf, .mdx and .kq7 files into home/logs, and the sample layout into
    // home/layouts.
    void SetUp() override {
        fs::create_directories(home() / "logs");
        fs::create_directories(home() / "layouts");
        for (const char* ext : {".dbf", ".mdx", ".kq7"})
            fs::copy_file(kLegacy / (std::string("legacy") + ext),
                          home() / "logs" / (std::string("legacy") + ext));
        fs::copy_file(KQ_SOURCE_DIR "/data/layouts/sample.kqd", home() / "layouts/sample.kqd");
    }
    fs::path home() const { return tmp.path() / "home"; }
    // Adds --home in the same way as the other kq7cli test, so arguments[0] must be the command.
    std::string cli(QStringList arguments, int* exitCode) {
        arguments.insert(1, QStringLiteral("--home"));
        arguments.insert(2, QString::fromStdString(home().string()));
        return runProgram(QStringLiteral(KQ_BINARY_DIR "/bin/kq7cli"), arguments, exitCode);
    }
    static std::string todayText() {
        const auto d = kq::core::DateTime::today();
        char text[9];
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
        return text;
    }

    TempFolder tmp;
};

// The own-log reader hands every QSO to the engine again, which writes them
// into a new log of the same rows.
TEST_F(LegacyLogTest, ReadsAsBefore) {
    kq::core::ScriptedUserInterface ui;
    kq::convert::ConversionSettings settings;
    settings.logPath = (home() / "logs").string();
    settings.tmpPath = tmp.str();
    kq::convert::ConversionEngine engine(ui, settings);
    // Starts a conversion from KQ's own log format, before readLog and writeLog are used.
    engine.beginConversion(kq::convert::LogFormat::OwnLog, false);
    kq::convert::LogSpec in;
    in.fileName = (home() / "logs/legacy.kq7").string();
    in.format = kq::convert::LogFormat::OwnLog;
    in.dateFormat = "yyyymmdd";
    ASSERT_TRUE(engine.readLog(in)) << engine.lastError();
    kq::convert::LogSpec out = in;
    // Given without an extension; the written table is dumped further down as reread.dbf.
    out.fileName = (home() / "logs/reread").string();
    out.callSign = in.callSign;
    // The output spec is a copy of the input one, so the QSO count read from the input is reset to
    // 0 here.
    out.qsoCount = 0;
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    std::string actual = "call " + in.callSign + ", read " + std::to_string(engine.qsosRead) +
                         ", passed " + std::to_string(engine.qsosReadOk) + ", written " +
                         std::to_string(engine.qsosWritten) + "\n";
    if (engine.errorCount >= 0) {
        std::string errors = kq::test::readFile(engine.errorLogFileName);
        const std::string folder = home().string();
        // Replaces every occurrence of the temporary home path with "<home>", so the error log
        // compares the same from any folder.
        for (auto at = errors.find(folder); at != std::string::npos; at = errors.find(folder))
            errors.replace(at, folder.size(), "<home>");
        actual += errors;
    }
    actual += dumpTable(home() / "logs/reread.dbf");
    expectAsBefore(actual, "read.txt");
}

// The search toolbar's band and mode filters over the log in call order,
// with every band and mode name of the tables, old and new.
TEST_F(LegacyLogTest, SearchesAsBefore) {
    // Opens the log "legacy" shown in call order; broken() reports a failed open.
    kq::logs::LogSession session((home() / "logs").string(), "legacy",
                                 kq::logs::DisplayOrder::Call);
    ASSERT_FALSE(session.broken()) << session.openError();
    const std::vector<std::string> bands = {
        "2190m", "630m", "560m", "160m",  "80m",  "60m", "40m",   "30m", "20m",
        "17m",   "15m",  "12m",  "10m",   "8m",   "6m",  "5m",    "4m",  "2m",
        "1.25m", "70cm", "33cm", "23cm",  "13cm", "9cm", "6cm",   "3cm", "1.25cm",
        "1.25c", "6mm",  "4mm",  "2.5mm", "2mm",  "1mm", "submm", "SAT"};
    const std::vector<std::string> modes = {
        "SSB",  "CW",     "RTTY", "TOR",   "PKT",   "AM",    "FM",     "SSTV",    "ATV",   "PAC",
        "CLO",  "PAC2",   "GTOR", "FSK31", "PSK31", "PSK63", "PSK125", "MT63",    "MFSK8", "MFSK16",
        "HFSK", "MTTY",   "THRB", "ASCI",  "HELL",  "Q15",   "PCW",    "WSJT",    "FAX",   "JT44",
        "JT6M", "FSK441", "FT8",  "FT4",   "MFSK",  "PSK",   "JS8",    "DIGVOICE"};
    const auto shown = [&](const std::string& band, const std::string& mode) {
        kq::logs::SearchFields fields =
            kq::logs::SearchFields::wiped(kq::core::DateTime{2030, 1, 1});
        fields.band = band;
        fields.mode = mode;
        kq::logs::LogSearch::run(kq::logs::DisplayOrder::Call, fields, {}, {&session});
        auto& pager = session.pager();
        // Calls discover until it returns false, so all matching rows are loaded before rowCount
        // is read.
        while (pager.discover(1000)) {
        }
        std::string calls;
        for (std::int64_t i = 0; i < pager.rowCount(); ++i)
            calls += " " + pager.row(i)->fields[0] + "/" + pager.row(i)->fields[1];
        return calls;
    };
    std::string actual;
    for (const auto& b : bands) actual += "band " + b + ":" + shown(b, "") + "\n";
    for (const auto& m : modes) actual += "mode " + m + ":" + shown("", m) + "\n";
    // One band and mode combined, then no filter at all, which lists every row.
    actual += "20m SSB:" + shown("20m", "SSB") + "\n";
    actual += "all:" + shown("", "") + "\n";
    expectAsBefore(actual, "search.txt");
}

// Statistics, fill and print through kq7cli as the user runs them.
TEST_F(LegacyLogTest, FillsAndPrintsAsBefore) {
    // The order matters: the fill needs the log, and print needs the queue the fill made.
    int code = -1;
    std::string stats = cli({"stats", "--log", "legacy"}, &code);
    ASSERT_EQ(code, 0) << stats;
    expectAsBefore(stats, "stats.txt");

    std::string fill = cli({"fill", "--log", "legacy"}, &code);
    ASSERT_EQ(code, 0) << fill;
    fill += "--- queue\n" + dumpTable(home() / "kq7pq.dbf");
    // The log is dumped after the fill with today's date masked, as the fill writes the run day
    // into records.
    fill += "--- log after the fill\n" + dumpTable(home() / "logs/legacy.dbf", todayText());
    expectAsBefore(fill, "fill.txt");

    const QString pdf = QString::fromStdString((tmp.path() / "labels.pdf").string());
    const std::string print = cli({"print", "--pdf", pdf, "--keep"}, &code);
    ASSERT_EQ(code, 0) << print;
    const std::string text = runProgram("pdftotext", {"-layout", pdf, "-"}, &code);
    ASSERT_EQ(code, 0) << text;
    expectAsBefore(print + "--- labels\n" + text, "print.txt");
}

}  // namespace
