// kq7cli run as a process on a fresh program folder: the sample ADIF into a
// log, the print queue filled, printed to PDF, exported; usage and failures.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "dbase/Table.h"
#include "support/TempFolder.h"

using kq::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Result of one child process. A default-constructed value is what run returns on a timeout:
// exitCode -1 and empty output. exitCode is also -1 when the process crashed.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the program and waits for it to end. The environment is inherited, but DISPLAY and
// WAYLAND_DISPLAY are removed, which leaves the child no X11 or Wayland display to connect to. A
// non-empty runtime path becomes XDG_RUNTIME_DIR.
CliRun run(const QString& program, const QStringList& arguments, const fs::path& runtime = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (!runtime.empty()) env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // The wait is 120000 ms, two minutes. If it runs out, the child is killed and waited for
    // again, so it has ended before p is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // After a crash, QProcess reports CrashExit, and the exit code then means nothing, so -1 is
    // returned instead. Both output channels are read only after the process has finished.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// The kq7cli path comes from the compile-time KQ_BINARY_DIR.
CliRun kq7cli(const QStringList& arguments, const fs::path& runtime = {}) {
    return run(QStringLiteral(KQ_BINARY_DIR "/bin/kq7cli"), arguments, runtime);
}

// Gets the integer after the first occurrence of label, for example 30 from "labels made:  30"
// (atoi skips the spaces). Returns -1 when the label is absent and 0 when no digits follow it.
int numberAfter(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    if (at == std::string::npos) return -1;
    return std::atoi(text.c_str() + at + label.size());
}

// Opens a dBase table read-only and walks it from first to eof. Each record becomes a map from
// each requested field name to its text, and the rows keep table order.
std::vector<std::map<std::string, std::string>> readTable(const fs::path& file,
                                                          const std::vector<std::string>& fields) {
    kq::dbase::OpenOptions o;
    o.fileName = file.string();
    o.readOnly = true;
    kq::dbase::Table t(o);
    std::vector<std::map<std::string, std::string>> rows;
    for (t.first(); !t.eof(); t.next()) {
        auto& row = rows.emplace_back();
        for (const auto& f : fields) row[f] = t.fieldText(f);
    }
    return rows;
}

// call, date and time of each QSO record of an ADIF file written by KQ.
std::vector<std::string> adifQsoKeys(const fs::path& file) {
    const std::string text = kq::test::readFile(file);
    // Matches only KQ's own spacing and tag order: call, then a typed qso_date of 8 digits, then a
    // 4-digit time_on. Each match gives a key such as "Q9XYZ 20240101 1234". Tag names may be in
    // either case.
    static const QRegularExpression re(
        QStringLiteral("<call:\\d+>(\\S+) <qso_date:8:d>(\\d{8}) <time_on:4>(\\d{4})"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> keys;
    // Latin-1 decoding maps each byte to one character, so no input byte can fail to convert.
    auto it = re.globalMatch(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    while (it.hasNext()) {
        const auto m = it.next();
        keys.push_back((m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(3)).toStdString());
    }
    return keys;
}

// Each test gets its own TempFolder. The home folder holds layouts/sample.kqd, and the runtime
// folder is passed to the child as XDG_RUNTIME_DIR.
class Kq7cliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home() / "layouts");
        fs::create_directories(runtime());
        // Limits the runtime folder to its owner (0700), the mode the XDG base directory rules ask
        // of XDG_RUNTIME_DIR.
        fs::permissions(runtime(), fs::perms::owner_all);
        fs::copy_file(KQ_SOURCE_DIR "/data/layouts/sample.kqd", home() / "layouts/sample.kqd");
    }
    fs::path home() const { return tmp.path() / "home"; }
    fs::path runtime() const { return tmp.path() / "runtime"; }
    QString homeArg() const { return QString::fromStdString(home().string()); }
    // Inserts "--home <home>" at positions 1 and 2, so arguments[0] must be the command word. For
    // example, {"stats","--log","sample"} becomes {"stats","--home",home,"--log","sample"}.
    CliRun cli(QStringList arguments) {
        arguments.insert(1, QStringLiteral("--home"));
        arguments.insert(2, homeArg());
        return kq7cli(arguments, runtime());
    }
    // Imports the sample ADIF into the log "sample" under the call q9xyz. The stats output later
    // shows that call as Q9XYZ.
    void makeSampleLog() {
        const CliRun r = cli({"new-log", "--adif", KQ_SOURCE_DIR "/data/tmp/sample.adi", "--name",
                              "sample", "--call", "q9xyz"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    TempFolder tmp;
};

// Runs kq7cli without the fixture, so no --home is added. Help exits 0, a wrong command line exits
// 2, and a failure while running exits 1.
TEST(Kq7cliUsage, ExitCodesAndHelp) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* text;  // expected in stdout (exit 0) or stderr
    };
    const std::vector<Case> cases = {
        {{}, 2, "usage: kq7cli COMMAND"},
        {{"--help"}, 0, "commands:"},
        {{"shred"}, 2, "unknown command 'shred'"},
        {{"fill", "--help"}, 0, "usage: kq7cli fill"},
        {{"print", "--help"}, 0, "--pages A-B"},
        {{"fill", "--home", "/nonexistent"}, 2, "option --log is required"},
        {{"stats", "--home", "x", "--log", "a", "--colour", "red"}, 2, "unknown option --colour"},
        {{"stats", "--home", "x", "--log"}, 2, "option --log needs a value"},
        {{"fill", "--home", "x", "--log", "a", "--order", "size"}, 2, "--order is call"},
        {{"fill", "--home", "x", "--log", "a", "--date-from", "2024-01-01"}, 2, "yyyymmdd"},
        {{"fill", "--home", "x", "--log", "a", "--qsl-sent-filter", "Q"}, 2, "Y N B D I !"},
        {{"print", "--home", "x", "--pdf", "o.pdf", "--pages", "3-1"}, 2, "ends before it starts"},
        {{"print", "--home", "x", "--pdf", "o.pdf", "--start", "0"}, 2, "--start needs a number"},
        {{"stats", "--home", "/nonexistent/kq", "--log", "a"}, 1, "does not exist"},
    };
    // Each case's text is looked for on stdout when the expected exit is 0, otherwise on stderr.
    for (const auto& c : cases) {
        const CliRun r = kq7cli(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, c.exitCode);
        const std::string& where = c.exitCode == 0 ? r.out : r.err;
        EXPECT_NE(where.find(c.text), std::string::npos) << where;
    }
}

// Walks the whole chain on one log: new-log, stats, fill, queue-status, print with and without
// --keep, then export-adif twice.
TEST_F(Kq7cliTest, SampleAdifToPdfOfLabels) {
    makeSampleLog();
    const fs::path log = home() / "logs/sample.dbf";
    // Snapshot of the fields a fill may change, to be compared row by row after the fill.
    const auto before = readTable(log, {"CALL", "DATE", "TIME", "QSLS", "DATS"});
    ASSERT_FALSE(before.empty());

    // The statistics run makes the same choices as the fill, writing nothing.
    const CliRun stats = cli({"stats", "--log", "sample"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    // rfind with position 0 can only match at 0, so this is a check that the output starts with
    // the heading.
    EXPECT_EQ(stats.out.rfind("KQ QSO Statistics\nLog:            sample\nCall:           Q9XYZ\n"
                              "Calculated for: 4 QSO lines on label design sample.kqd\n",
                              0),
              0u)
        << stats.out;
    // More than 24 labels means at least two sheets and a 25th queue entry (index 24), which the
    // page checks below depend on.
    const int needed = numberAfter(stats.out, "Labels needed:");
    ASSERT_GT(needed, 24);
    EXPECT_FALSE(fs::exists(home() / "tmp/KQADIFExport.adi"));

    const CliRun fill = cli({"fill", "--log", "sample"});
    ASSERT_EQ(fill.exitCode, 0) << fill.err;
    // The fill must make exactly as many labels as stats predicted.
    EXPECT_EQ(numberAfter(fill.out, "labels made:"), needed);
    const int placed = numberAfter(fill.out, "QSOs placed:");
    // placed may exceed needed, since one label can carry several QSOs.
    ASSERT_GE(placed, needed);

    // Exactly the placed QSOs (those of the shadow file) are marked sent today.
    const auto shadow = adifQsoKeys(home() / "tmp/KQADIFExport.adi");
    // The shadow ADIF file holds one record per placed QSO.
    ASSERT_EQ(static_cast<int>(shadow.size()), placed);
    const std::set<std::string> placedKeys(shadow.begin(), shadow.end());
    const auto after = readTable(log, {"CALL", "DATE", "TIME", "QSLS", "DATS"});
    ASSERT_EQ(after.size(), before.size());
    const auto today = kq::core::DateTime::today();
    char todayText[9];
    // Today as yyyymmdd: 8 digits plus the terminating null fill the 9-byte buffer. This is the
    // form compared against DATS.
    std::snprintf(todayText, sizeof todayText, "%04d%02d%02d", today.year, today.month, today.day);
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto& a = after[i];
        // Built like an adifQsoKeys key. TIME is cut to its first four characters because the
        // exported time_on has four digits.
        const bool wasPlaced = placedKeys.count(a.at("CALL") + ' ' + a.at("DATE") + ' ' +
                                                a.at("TIME").substr(0, 4)) > 0;
        SCOPED_TRACE(a.at("CALL"));
        // Rows are compared by index, which relies on the fill keeping the record order. The equal
        // sizes are asserted above.
        if (wasPlaced) {
            ++changed;
            EXPECT_EQ(a.at("QSLS"), "Y");
            EXPECT_EQ(a.at("DATS"), todayText);
        } else {
            EXPECT_EQ(a.at("QSLS"), before[i].at("QSLS"));
            EXPECT_EQ(a.at("DATS"), before[i].at("DATS"));
        }
    }
    // Compares the number of log rows that matched a shadow key with the number of shadow records.
    EXPECT_EQ(changed, placed);

    // One queue row per label, in the order the labels are printed.
    const auto queue = readTable(home() / "kq7pq.dbf", {"HISCALL"});
    ASSERT_EQ(static_cast<int>(queue.size()), needed);
    const CliRun status = cli({"queue-status"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    // Rounds up to whole sheets: 30 labels give (30 + 23) / 24 = 2 pages, and 24 labels give 1.
    const int sheets = (needed + 23) / 24;  // the sample layout holds 24 labels a sheet
    EXPECT_NE(status.out.find("There are " + std::to_string(needed) +
                              " labels = " + std::to_string(sheets) + " page(s)"),
              std::string::npos)
        << status.out;

    const fs::path pdf = tmp.path() / "labels.pdf";
    const QString pdfArg = QString::fromStdString(pdf.string());
    // --keep prints without removing the labels from the queue; the read at the end of this block
    // checks that.
    const CliRun print = cli({"print", "--pdf", pdfArg, "--keep"});
    ASSERT_EQ(print.exitCode, 0) << print.err;
    EXPECT_EQ(numberAfter(print.out, "labels printed:"), needed);
    // pdfinfo and pdftotext are run from PATH like any other program. If they are missing, the
    // output is empty and numberAfter gives -1.
    const CliRun info = run("pdfinfo", {pdfArg});
    EXPECT_EQ(numberAfter(info.out, "Pages:"), sheets);
    const auto pageText = [&](int page) {
        const QString n = QString::number(page);
        // Extracts page n alone (-f n -l n) with its layout kept, written to stdout ("-").
        return run("pdftotext", {"-f", n, "-l", n, "-layout", pdfArg, "-"}).out;
    };
    const std::string first = pageText(1), second = pageText(2);
    // Labels fill the pages in queue order, so the first three calls appear on page 1. Entry 24,
    // the 25th label, appears on page 2 and not on page 1.
    for (int i = 0; i < 3; ++i) EXPECT_NE(first.find(queue[i].at("HISCALL")), std::string::npos);
    EXPECT_EQ(first.find(queue[24].at("HISCALL")), std::string::npos);
    EXPECT_NE(second.find(queue[24].at("HISCALL")), std::string::npos);
    EXPECT_EQ(readTable(home() / "kq7pq.dbf", {"HISCALL"}).size(), queue.size());

    // Without --keep the printed labels leave the queue.
    ASSERT_EQ(cli({"print", "--pdf", pdfArg}).exitCode, 0);
    EXPECT_TRUE(readTable(home() / "kq7pq.dbf", {"HISCALL"}).empty());

    const fs::path out = tmp.path() / "export.adi";
    const QString outArg = QString::fromStdString(out.string());
    // Comparing whole vectors checks the order of the exported QSOs as well as their content.
    ASSERT_EQ(cli({"export-adif", "--out", outArg}).exitCode, 0);
    EXPECT_EQ(adifQsoKeys(out), shadow);
    // Appending again adds no line twice; --empty-queue drops the shadow file.
    ASSERT_EQ(cli({"export-adif", "--out", outArg, "--empty-queue"}).exitCode, 0);
    EXPECT_EQ(adifQsoKeys(out), shadow);
    EXPECT_FALSE(fs::exists(home() / "tmp/KQADIFExport.adi"));
}

TEST_F(Kq7cliTest, FillOfASearchedRangeOnly) {
    makeSampleLog();
    // A call range from "A" to "EZ". The loop below checks each queued call is at least "A" and
    // below "F"; by string order "EZ9ABC" passes and "F1ABC" would not.
    const CliRun fill = cli({"fill", "--log", "sample", "--call-from", "A", "--call-to", "EZ"});
    ASSERT_EQ(fill.exitCode, 0) << fill.err;
    const auto queue = readTable(home() / "kq7pq.dbf", {"HISCALL"});
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(numberAfter(fill.out, "labels made:"), static_cast<int>(queue.size()));
    for (const auto& row : queue) {
        EXPECT_GE(row.at("HISCALL"), "A");
        EXPECT_LT(row.at("HISCALL"), "F");
    }
}

// Runtime failures exit with 1 and a message on stderr, unlike the exit 2 for wrong arguments.
TEST_F(Kq7cliTest, FailuresAreReported) {
    makeSampleLog();
    struct Case {
        QStringList arguments;
        const char* text;
    };
    // The first case fails because makeSampleLog already made "sample". The empty-queue case holds
    // because no fill has run in this test.
    const std::vector<Case> cases = {
        {{"new-log", "--adif", KQ_SOURCE_DIR "/data/tmp/sample.adi", "--name", "sample", "--call",
          "Q9XYZ"},
         "exists"},
        {{"new-log", "--adif", "/nonexistent.adi", "--name", "other", "--call", "Q9XYZ"},
         "cannot read the ADIF file"},
        {{"fill", "--log", "nolog"}, "there is no log nolog"},
        {{"print", "--pdf", "x.pdf"}, "the print queue is empty"},
        {{"print", "--pdf", "x.pdf", "--layout", "/nonexistent.kqd"}, "cannot read the layout"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
    // A replaced log is made anew only when asked to.
    EXPECT_EQ(cli({"new-log", "--adif", KQ_SOURCE_DIR "/data/tmp/sample.adi", "--name", "sample",
                   "--call", "Q9XYZ", "--overwrite"})
                  .exitCode,
              0);
}

// The vertical centre, in points, of every word of a page's PDF text.
std::vector<double> wordCentresDown(const QString& pdf) {
    // pdftotext -bbox writes one element per word with its coordinates. The pattern relies on the
    // attribute order yMin, xMax, yMax, and takes the words of all pages in content-stream order
    // (-raw).
    const std::string html = run("pdftotext", {"-raw", "-bbox", pdf, "-"}).out;
    static const QRegularExpression re(
        QStringLiteral(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)")re"));
    std::vector<double> out;
    auto it = re.globalMatch(QString::fromStdString(html));
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back((m.captured(1).toDouble() + m.captured(2).toDouble()) / 2);
    }
    return out;
}

// Step by step, checks the calibration values kept for each printer in kq7.ini. It then compares a
// PDF printed with and without the PDF output's corrections.
TEST_F(Kq7cliTest, CalibrationOfEachPrinterIsKeptAndAppliedToThePdf) {
    // Each printer keeps its own corrections; values not given stay.
    struct Step {
        QStringList arguments;
        const char* shown;
    };
    // "pdf" and "PDF" both name the entry shown as "PDF file", and other names are kept as typed.
    // Values not given keep their earlier setting, or 0 mm and 100 % for a new printer such as
    // Canon_iP.
    const std::vector<Step> steps = {
        {{"calibrate", "--printer", "pdf", "--offset-y", "1.5"},
         "printer: PDF file\noffset across: 0 mm\noffset down: 1.5 mm\nscale across: 100 %\n"
         "scale down: 100 %\n"},
        {{"calibrate", "--printer", "HP_LaserJet", "--scale-y", "100.5", "--offset-x", "-0.25"},
         "printer: HP_LaserJet\noffset across: -0.25 mm\noffset down: 0 mm\n"
         "scale across: 100 %\nscale down: 100.5 %\n"},
        {{"calibrate", "--printer", "PDF"},
         "printer: PDF file\noffset across: 0 mm\noffset down: 1.5 mm\nscale across: 100 %\n"
         "scale down: 100 %\n"},
        {{"calibrate", "--printer", "HP_LaserJet", "--scale-x", "99.75"},
         "printer: HP_LaserJet\noffset across: -0.25 mm\noffset down: 0 mm\n"
         "scale across: 99.75 %\nscale down: 100.5 %\n"},
        {{"calibrate", "--printer", "Canon_iP"},
         "printer: Canon_iP\noffset across: 0 mm\noffset down: 0 mm\nscale across: 100 %\n"
         "scale down: 100 %\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.arguments.join(' ').toStdString());
        const CliRun r = cli(step.arguments);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, step.shown);
    }
    // kq7.ini lines end in CR LF. Each printer line holds offset across;offset down;scale
    // across;scale down, matching the order calibrate shows.
    const std::string ini = kq::test::readFile(home() / "kq7.ini");
    EXPECT_NE(ini.find("[PrinterCalibration]\r\nPDF file=0;1.5;100;100\r\n"
                       "HP_LaserJet=-0.25;0;99.75;100.5\r\n"),
              std::string::npos)
        << ini;

    // Wrong values are refused and change nothing.
    const std::vector<std::pair<QStringList, const char*>> wrong = {
        {{"calibrate", "--printer", "pdf", "--scale-y", "130"},
         "The scale down must lie from 80 to 120 %."},
        {{"calibrate", "--printer", "pdf", "--offset-x", "1,5"}, "--offset-x needs a number"},
        {{"calibrate", "--offset-x", "1"}, "option --printer is required"},
        {{"calibrate", "--printer", "a=b"}, "cannot be kept in the settings file"},
    };
    for (const auto& [arguments, text] : wrong) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun r = cli(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }
    // The settings file must be byte-identical after all refused calls.
    EXPECT_EQ(kq::test::readFile(home() / "kq7.ini"), ini);

    // print applies the PDF output's corrections, unless told not to.
    makeSampleLog();
    ASSERT_EQ(cli({"fill", "--log", "sample"}).exitCode, 0);
    // Kept to prove that printing with corrections leaves the layout file untouched.
    const std::string layoutBefore = kq::test::readFile(home() / "layouts/sample.kqd");
    const QString plain = QString::fromStdString((tmp.path() / "plain.pdf").string());
    const QString moved = QString::fromStdString((tmp.path() / "moved.pdf").string());
    const CliRun p1 = cli({"print", "--pdf", plain, "--keep", "--no-calibration"});
    ASSERT_EQ(p1.exitCode, 0) << p1.err;
    EXPECT_EQ(p1.out.find("corrections"), std::string::npos);
    const CliRun p2 = cli({"print", "--pdf", moved, "--keep"});
    ASSERT_EQ(p2.exitCode, 0) << p2.err;
    EXPECT_NE(p2.out.find("corrections of PDF file: 0;1.5;100;100"), std::string::npos) << p2.out;
    const auto a = wordCentresDown(plain), b = wordCentresDown(moved);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100u);
    // An offset of 1.5 mm down is 1.5 × 72 / 25.4 ≈ 4.25 points. Every word of the corrected PDF
    // must lie that much lower, within 0.05 pt, with words paired by their index.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i] - a[i], 1.5 * 72 / 25.4, 0.05);
    EXPECT_EQ(kq::test::readFile(home() / "layouts/sample.kqd"), layoutBefore);
}

}  // namespace
