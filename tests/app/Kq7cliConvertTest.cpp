// kq7cli convert as a process, and the wizard window driven through the
// same conversions: both must write the same bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConversionEngine.h"
#include "convert/ConversionWizard.h"
#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/convert/ConversionWizardDialog.h"

using kq::test::TempFolder;
using kq::ui::ConversionWizardDialog;
namespace fs = std::filesystem;

namespace {

// The sample ADIF log in the source tree. The outputs below expect it to hold 320 QSOs.
const QString kSample = QStringLiteral(KQ_SOURCE_DIR "/data/tmp/sample.adi");

// Where two files first differ (-1 when they are equal), so that a failure
// does not print a whole table.
long firstDifference(const fs::path& a, const fs::path& b) {
    std::string x = kq::test::readFile(a), y = kq::test::readFile(b);
    // An index holds the modification time of its table (bytes 72 to 87),
    // by which a stale index is told; two writes never share it.
    if (a.extension() == ".mdx" && x.size() > 96 && y.size() > 96) {
        x.replace(72, 16, 16, '\0');
        y.replace(72, 16, 16, '\0');
    }
    if (x == y) return -1;
    std::size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    return static_cast<long>(i);
}

struct CliResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs kq7cli with DISPLAY removed, so it must work without a display, and allows it up to 120 s.
// A timeout returns exitCode -1 with empty output, and an abnormal end also gives -1.
CliResult kq7cli(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KQ_BINARY_DIR "/bin/kq7cli"), arguments);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Each test gets a fresh temporary folder with a home folder in it, which every convert call names
// as its program folder.
class ConvertCliTest : public ::testing::Test {
  protected:
    TempFolder tmp;
    fs::path home() const { return tmp.path() / "home"; }
    void SetUp() override { fs::create_directories(home()); }
    // The three prepends are made in reverse, so the command line starts "convert --home <home>"
    // followed by the test's arguments.
    CliResult convert(QStringList arguments) {
        arguments.prepend(QString::fromStdString(home().string()));
        arguments.prepend("--home");
        arguments.prepend("convert");
        return kq7cli(arguments);
    }
    // KQ logs written by a conversion land in the home folder's logs folder.
    std::string log(const std::string& file) const { return (home() / "logs" / file).string(); }
};

// "formats" lists each format's number, short name, read/write flags and title. Each wrong command
// line must exit 2 with its message on stderr, even though the home folder "x" does not exist.
TEST(ConvertCliUsage, FormatsAndWrongUsage) {
    const CliResult formats = kq7cli({"formats"});
    EXPECT_EQ(formats.exitCode, 0);
    EXPECT_NE(formats.out.find("42  kq7    rw  KQ Logs (Version 7)"), std::string::npos)
        << formats.out;
    EXPECT_NE(formats.out.find("43  ASC    r-  SPRINT (*.ASC Files)"), std::string::npos);
    struct Case {
        QStringList arguments;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{"convert", "--home", "x", "--from", "adif", "--to", "kq", "--out", "a"}, "no input file"},
        {{"convert", "--home", "x", "--from", "morse", "--to", "kq", "--out", "a", "i.adi"},
         "no log format 'morse'"},
        {{"convert", "--home", "x", "--from", "46", "--to", "kq", "--out", "a", "i.xml"},
         "XML (format 46) is not an input format"},
        {{"convert", "--home", "x", "--from", "adif", "--to", "3", "--out", "a", "i.adi"},
         "is not an output format"},
        {{"convert", "--home", "x", "--macro", "m.kqm", "--from", "adif"},
         "--macro takes no --from"},
        {{"convert", "--home", "x", "--from", "adif", "--to", "kq", "--out", "a", "--write-mode",
          "merge", "i.adi"},
         "update, keep or overwrite"},
    };
    for (const auto& c : cases) {
        const CliResult r = kq7cli(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
}

TEST_F(ConvertCliTest, AdifToOwnLogAndBack) {
    CliResult r =
        convert({"--from", "adif", "--to", "kq", "--out", "sample", "--call", "q9lum", kSample});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Reading: sample.adi\nWriting: sample.kq7\nFinished.\n320 QSOs read OK of 320\n"
              "320 QSOs written\n");
    // The call given in lower case is stored upper-cased in the log's descriptor.
    EXPECT_EQ(kq::logs::LogFiles::readDescriptor(log("sample.kq7")).call, "Q9LUM");

    // Named by its bare name or its descriptor; the call comes from the log.
    const std::string adi = (tmp.path() / "back.adi").string();
    r = convert({"--from", "kq", "--to", "adif", "--out", QString::fromStdString(adi), "sample"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = kq::test::readFile(adi);
    // Each ADIF record ends with <eor>, so the markers are counted to get the number of records
    // exported.
    std::size_t records = 0;
    for (std::size_t at = text.find("<eor>"); at != std::string::npos;
         at = text.find("<eor>", at + 1))
        ++records;
    EXPECT_EQ(records, 320u);
    const std::string xml = (tmp.path() / "back.xml").string();
    // The numeric format 42 names the same KQ log format as "kq", and here the input is the
    // descriptor's full path.
    r = convert({"--from", "42", "--to", "xml", "--out", QString::fromStdString(xml),
                 QString::fromStdString(log("sample.kq7"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(kq::test::readFile(xml).find("<MYCALL>Q9LUM</MYCALL>"), std::string::npos);

    // An existing output is replaced only when the write mode says so; a
    // 2019 range updates the log and keeps its other QSOs.
    r = convert({"--from", "adif", "--to", "kq", "--out", "sample", kSample});
    // The log already exists and no write mode is given, so the run is refused as a usage error
    // naming the option.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--write-mode"), std::string::npos);
    r = convert({"--from", "adif", "--to", "kq", "--out", "sample", "--write-mode", "keep",
                 "--date-from", "20190101", "--date-to", "20190131", kSample});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // In keep mode the existing log is read before the new input is merged into it.
    EXPECT_NE(r.out.find("Reading: sample.kq7\nReading: sample.adi\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("320 QSOs written"), std::string::npos) << r.out;

    // QSOs with problems are left out and listed in the error log, whose
    // path is printed.
    const std::string bad =
        tmp.write("bad.adi",
                  "<eoh>\r\n<call:5>K1ABC <qso_date:8>20030105 <time_on:4>1200 <band:3>20m "
                  "<mode:2>CW <eor>\r\n<call:5>K1ABC <qso_date:8>20031305 <time_on:4>1200 "
                  "<band:3>20m <mode:2>CW <eor>\r\n");
    // The second record's month is 13. It is left out, and the first record is still written.
    r = convert({"--from", "adif", "--to", "adif", "--out",
                 QString::fromStdString((tmp.path() / "fixed.adi").string()),
                 QString::fromStdString(bad)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The error log goes into the home folder's tmp folder, named after the output file with
    // _error.txt added.
    const std::string errorLog = (home() / "tmp" / "fixed_error.txt").string();
    EXPECT_NE(r.out.find("1 QSOs read OK of 2         1 read errors.\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Error log: " + errorLog), std::string::npos) << r.out;
    EXPECT_NE(kq::test::readFile(errorLog).find("wrong date"), std::string::npos);
}

// Each bad input must end with exit code 1 and a message naming the file and the reason. The
// existing output must stay untouched even with --write-mode overwrite.
TEST_F(ConvertCliTest, BadInputIsNamedAndReplacesNothing) {
    const std::string out = (tmp.path() / "out.adi").string();
    kq::test::writeFile(out, "the old export");
    const std::string sample = kq::test::readFile(kSample.toStdString());
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"empty.adi", "", "no QSO of ADIF"},
        {"binary.adi", std::string("\x00\x01\xff\xfe<\x02\x00", 7) + std::string(300, '\x7f'),
         "no QSO of ADIF"},
        {"notes.adi", "Shopping list: coax, connectors\r\n", "no QSO of ADIF"},
        {"cut.adi", sample.substr(0, 1500), "ends inside a QSO record"},
        {"wrong.txt", sample, "its files end in .adi"},
    };
    for (const auto& c : cases) {
        const std::string input = tmp.write(c.name, c.bytes);
        const CliResult r =
            convert({"--from", "adif", "--to", "adif", "--write-mode", "overwrite", "--out",
                     QString::fromStdString(out), QString::fromStdString(input)});
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.name), std::string::npos) << r.err;
        EXPECT_EQ(kq::test::readFile(out), "the old export");
    }

    // Formats in the list whose reader or writer this version lacks.
    CliResult r =
        convert({"--from", "4", "--to", "adif", "--out", QString::fromStdString(out),
                 "--write-mode", "overwrite", QString::fromStdString(tmp.write("c.RES", "x"))});
    // Format 4 appears in the list, but reading it fails with exit code 1 and a message naming the
    // format.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("c.RES: CT contest logger (*.RES Files) (format 4) cannot be read"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(kq::test::readFile(out), "the old export");

    // An output folder that does not exist, or (unless root) cannot be written.
    r = convert({"--from", "adif", "--to", "adif", "--out",
                 QString::fromStdString((tmp.path() / "nowhere/out.adi").string()), kSample});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere: the output folder does not exist"), std::string::npos) << r.err;
    // Root ignores permission bits, so the read-only folder case is run only for other users.
    if (geteuid() != 0) {
        fs::create_directories(tmp.path() / "locked");
        // Read and execute without write: the folder can be entered but no file can be created in
        // it.
        fs::permissions(tmp.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        r = convert({"--from", "adif", "--to", "adif", "--out",
                     QString::fromStdString((tmp.path() / "locked/out.adi").string()), kSample});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
    }

    // A log held open (by a log window of a running KQ) is never written over.
    ASSERT_EQ(convert({"--from", "adif", "--to", "kq", "--out", "held", "--call", "Q9LUM", kSample})
                  .exitCode,
              0);
    // The table bytes are saved to prove the refused overwrite changed nothing.
    const std::string before = kq::test::readFile(log("held.dbf"));
    kq::dbase::OpenOptions o;
    o.fileName = log("held.dbf");
    // Holding the table open in this process makes the log count as open for the kq7cli run below.
    kq::dbase::Table window(o);
    r = convert(
        {"--from", "adif", "--to", "kq", "--out", "held", "--write-mode", "overwrite", kSample});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("held.kq7: the log is open"), std::string::npos) << r.err;
    EXPECT_EQ(kq::test::readFile(log("held.dbf")), before);
}

// Counts the matches of word in text. Searching again from at + 1 also counts overlapping matches,
// which cannot occur for the words used here.
std::size_t countOf(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(ConvertCliTest, AdifToTextCabrilloAndLogSearch) {
    struct Case {
        const char* to;
        const char* out;
        std::size_t lines;  // CR LF in the output (all files for 40)
    };
    const std::vector<Case> cases = {
        {"19", "bydate.txt", 320}, {"20", "bycall.txt", 320}, {"27", "contest.LOG", 320 + 15},
        {"40", "web", 320},        {"47", "plain.log", 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const fs::path out = tmp.path() / c.out;
        // Format 40 writes into a folder that must already exist. The files go into a subfolder
        // named after the call, and all of them are counted.
        if (std::string(c.to) == "40") fs::create_directories(out);
        const CliResult r = convert({"--from", "45", "--to", c.to, "--call", "Q9LUM", "--out",
                                     QString::fromStdString(out.string()), kSample});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("320 QSOs written"), std::string::npos) << r.out;
        std::size_t lines = 0;
        if (fs::is_directory(out)) {
            int files = 0;
            for (const auto& f : fs::directory_iterator(out / "Q9LUM")) {
                ++files;
                lines += countOf(kq::test::readFile(f.path()), "\r\n");
            }
            // The web export splits the 320 QSOs over 36 files.
            EXPECT_EQ(files, 36);
        } else {
            lines = countOf(kq::test::readFile(out), "\r\n");
        }
        EXPECT_EQ(lines, c.lines);
    }
    // With date and time: one date line per day of the log, before its QSOs.
    const fs::path dated = tmp.path() / "dated.log";
    ASSERT_EQ(convert({"--from", "45", "--to", "48", "--out",
                       QString::fromStdString(dated.string()), kSample})
                  .exitCode,
              0);
    const std::string text = kq::test::readFile(dated);
    // The file opens with a date line for the first day of the log.
    EXPECT_EQ(text.substr(0, 13), "DATE 190103\r\n");
    // Every line that is not a date line is a QSO line, so the difference must be the 320 QSOs.
    EXPECT_EQ(countOf(text, "\r\n") - countOf(text, "DATE "), 320u);

    // KQ reads its Cabrillo file back: every QSO whose mode Cabrillo holds
    // and whose band or frequency it could write (a 60m QSO outside KQ's
    // 60m range gets no frequency text).
    const std::string cabrillo = kq::test::readFile(tmp.path() / "contest.LOG");
    const std::size_t readable =
        320 - countOf(cabrillo, " DG ") - countOf(cabrillo, "QSO:       FM ") -
        countOf(cabrillo, "QSO:       CW ") - countOf(cabrillo, "QSO:       PH ") -
        countOf(cabrillo, "QSO:       AM ") - countOf(cabrillo, "QSO:       RY ");
    // The lower bound makes sure the read-back check below covers a real share of the log.
    EXPECT_GT(readable, 150u);
    const fs::path back = tmp.path() / "back.adi";
    const CliResult r =
        convert({"--from", "27", "--to", "45", "--out", QString::fromStdString(back.string()),
                 QString::fromStdString((tmp.path() / "contest.LOG").string())});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The Cabrillo reader must accept exactly the QSOs counted as readable out of the 320 lines.
    EXPECT_NE(r.out.find(std::to_string(readable) + " QSOs read OK of 320"), std::string::npos)
        << r.out;
}

// A disk that fills up while the export is written: the earlier export
// stays and the message names the file. Needs a mount namespace.
TEST_F(ConvertCliTest, FullDiskKeepsTheEarlierExport) {
    const fs::path disk = tmp.path() / "disk";
    fs::create_directories(disk);
    const std::string out = (disk / "out.txt").string();
    // In a private mount namespace, a 12 KiB tmpfs is mounted over the folder, or the script exits
    // 77. The script then writes the old export, runs the conversion with its stderr in a file on
    // that disk, and prints the exit code, the output file and the error text.
    const std::string script = "mount -t tmpfs -o size=12k tmpfs " + disk.string() +
                               " || exit 77; printf 'the old export' > " + out + "; " +
                               KQ_BINARY_DIR "/bin/kq7cli convert --home " + home().string() +
                               " --from 45 --to 19 --write-mode overwrite --out " + out + " " +
                               kSample.toStdString() + " >/dev/null 2>" + disk.string() +
                               "/err; echo \"exit $?\"; cat " + out + "; echo; cat " +
                               disk.string() + "/err";
    QProcess p;
    p.start("unshare", {"-m", "sh", "-c", QString::fromStdString(script)});
    // A timeout, exit code 77 or an abnormal end means this machine cannot set up the small disk,
    // so the test is skipped rather than failed.
    if (!p.waitForFinished(120000) || p.exitCode() == 77 || p.exitStatus() != QProcess::NormalExit)
        GTEST_SKIP() << "no mount namespace with a small tmpfs here";
    const std::string result = p.readAllStandardOutput().toStdString();
    // No output at all means the script never ran.
    if (result.empty()) GTEST_SKIP() << "unshare is not available";
    // 22 characters cover "exit 1\n" (7) and "the old export\n" (15): the conversion failed and
    // the earlier file still holds its old text.
    EXPECT_EQ(result.substr(0, 22), "exit 1\nthe old export\n") << result;
    EXPECT_NE(result.find(out + ": write error"), std::string::npos) << result;
}

// The first conversion also saves a macro, which is then performed twice. Each run must print the
// same reading and writing lines and rewrite the same bytes.
TEST_F(ConvertCliTest, MacroSavedAndPerformedTwice) {
    const std::string out = (tmp.path() / "weekly.adi").string();
    const std::string macro = (tmp.path() / "weekly.kqm").string();
    CliResult r = convert({"--from", "adif", "--to", "adif", "--out", QString::fromStdString(out),
                           "--save-macro", QString::fromStdString(macro), kSample});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string first = kq::test::readFile(out);
    for (int run = 0; run < 2; ++run) {
        // The output is removed before each run, so a match proves the macro wrote it again and
        // did not just leave the old file.
        fs::remove(out);
        r = convert({"--macro", QString::fromStdString(macro)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Only the part before "Finished." is compared, so the counts after it are not part of the
        // check.
        EXPECT_EQ(r.out.substr(0, r.out.find("Finished.")),
                  "Reading: sample.adi\nWriting: weekly.adi\n");
        EXPECT_EQ(kq::test::readFile(out), first) << run;
    }
}

// The wizard window of a second program folder, driven like a user.
class WizardWindow {
  public:
    // Builds a data module in its own temporary home, with printers reported as installed. After
    // create(), it reads the log and temp folders from the module's settings for the engine, and
    // joins the wizard to the engine, the ini file, the settings and the scripted user interface.
    WizardWindow() {
        kq::test::qtApp();
        kq::core::DataModule::Operations ops;
        ops.printersInstalled = [] { return true; };
        dm = std::make_unique<kq::core::DataModule>(home.path(), ui, ops);
        dm->create();
        kq::convert::ConversionSettings s;
        s.logPath = dm->settings.logFolder;
        s.tmpPath = dm->settings.tempFolder;
        engine = std::make_unique<kq::convert::ConversionEngine>(ui, s);
        wizard =
            std::make_unique<kq::convert::ConversionWizard>(*engine, dm->ini(), dm->settings, ui);
    }

    // Input files of one format into one output; the dialog's last page.
    ConversionWizardDialog::Page convert(int from, const QStringList& inputs, int to,
                                         const QString& folder, const QString& file,
                                         const QString& call = {}) {
        // Pages through the dialog as a user would: the input format, the files, the output
        // format, folder, name and call, then the start. It returns the page where the dialog ends
        // and keeps the written log name and the protocol lines.
        ConversionWizardDialog d(*wizard);
        d.next();  // Import/Export Logs
        EXPECT_EQ(d.page(), ConversionWizardDialog::Input);
        d.inputFormatBox()->setCurrentIndex(d.inputFormatBox()->findData(from));
        // The chooser is replaced by a function returning the given files, so addLog adds them
        // without a file dialog.
        d.setInputChooser([&] { return inputs; });
        d.addLog();
        d.next();
        EXPECT_EQ(d.page(), ConversionWizardDialog::Output);
        d.outputFormatBox()->setCurrentIndex(d.outputFormatBox()->findData(to));
        // An empty folder keeps the dialog's default output folder.
        if (!folder.isEmpty()) d.folderEdit()->setText(folder);
        d.fileNameEdit()->setText(file);
        if (!call.isEmpty()) d.callEdit()->setText(call);
        d.startConversion();
        // When a Fields page appears after the first start, a second start carries on with the
        // conversion.
        if (d.page() == ConversionWizardDialog::Fields) d.startConversion();
        EXPECT_TRUE(d.finishButton()->isEnabled());
        // The name of the KQ log written. The later exports to files expect it to be empty.
        written = d.writtenLog();
        protocol.clear();
        for (int i = 0; i < d.protocolList()->count(); ++i)
            protocol << d.protocolList()->item(i)->text();
        return d.page();
    }

    TempFolder home;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<kq::core::DataModule> dm;
    std::unique_ptr<kq::convert::ConversionEngine> engine;
    std::unique_ptr<kq::convert::ConversionWizard> wizard;
    std::string written;
    QStringList protocol;
};

// kq7cli and the wizard window each import the sample into a KQ log in their own home and export
// it. The logs must match byte for byte, except for the index's stamp, and the exports must match
// exactly.
TEST_F(ConvertCliTest, WizardWritesWhatKq7cliWrites) {
    ASSERT_EQ(
        convert({"--from", "adif", "--to", "kq", "--out", "sample", "--call", "Q9LUM", kSample})
            .exitCode,
        0);
    const std::string cliAdi = (tmp.path() / "cli.adi").string();
    const std::string cliXml = (tmp.path() / "cli.xml").string();
    ASSERT_EQ(
        convert({"--from", "kq", "--to", "adif", "--out", QString::fromStdString(cliAdi), "sample"})
            .exitCode,
        0);
    ASSERT_EQ(
        convert({"--from", "kq", "--to", "xml", "--out", QString::fromStdString(cliXml), "sample"})
            .exitCode,
        0);

    WizardWindow w;
    // This is the same conversion the first kq7cli run made, from the same sample with the same
    // call.
    EXPECT_EQ(w.convert(45, {kSample}, 42, {}, "sample", "Q9LUM"),
              ConversionWizardDialog::Protocol);
    EXPECT_EQ(w.written, "sample");
    EXPECT_EQ(w.protocol, (QStringList{"Reading: sample.adi", "Writing: sample.kq7", "Finished."}));
    const fs::path guiLogs = w.dm->settings.logFolder;
    for (const char* file : {"sample.dbf", "sample.mdx", "sample.kq7"})
        EXPECT_EQ(firstDifference(guiLogs / file, log(file)), -1) << file;

    const QString out = QString::fromStdString(w.home.str());
    const QString descriptor = QString::fromStdString((guiLogs / "sample.kq7").string());
    // The wizard names its own log by its descriptor path and writes the export into its home
    // folder.
    EXPECT_EQ(w.convert(42, {descriptor}, 45, out, "gui.adi"), ConversionWizardDialog::Protocol);
    EXPECT_TRUE(w.written.empty());
    EXPECT_EQ(kq::test::readFile(w.home / "gui.adi"), kq::test::readFile(cliAdi));
    EXPECT_EQ(w.convert(42, {descriptor}, 46, out, "gui.xml"), ConversionWizardDialog::Protocol);
    EXPECT_EQ(kq::test::readFile(w.home / "gui.xml"), kq::test::readFile(cliXml));
}

}  // namespace
