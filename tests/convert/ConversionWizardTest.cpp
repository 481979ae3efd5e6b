// The conversion wizard without its window: the format list, the input
// list, write modes against an existing own log, date range, protocol,
// macros and export options.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "convert/ConversionEngine.h"
#include "convert/ConversionWizard.h"
#include "convert/FormatList.h"
#include "convert/LogMacro.h"
#include "core/IniFile.h"
#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::ConversionWizard;
using kq::convert::FormatList;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::convert::SpecificationKind;
using kq::convert::WriteMode;
using kq::logs::LogFiles;
using kq::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Defaults make rows() show "1200 N" for any QSO that sets only call and date.
struct AdifQso {
    std::string call, date, time = "1200", band = "20M", mode = "CW", qslSent = "N";
};

// Builds ADIF text: a title line, <EOH>, then per QSO six tags, each with the value's byte length,
// closed by <EOR> and CR LF.
std::string adif(const std::vector<AdifQso>& qsos) {
    auto tag = [](const char* name, const std::string& v) {
        return "<" + std::string(name) + ":" + std::to_string(v.size()) + ">" + v + " ";
    };
    std::string text = "test log\r\n<EOH>\r\n";
    for (const auto& q : qsos)
        text += tag("CALL", q.call) + tag("QSO_DATE", q.date) + tag("TIME_ON", q.time) +
                tag("BAND", q.band) + tag("MODE", q.mode) + tag("QSL_SENT", q.qslSent) +
                "<EOR>\r\n";
    return text;
}

// Every test gets its own temporary folder, settings, ini file and engine. Wizards made in a test
// share these, so state carries from one wizard to the next only through them and the files
// written.
class ConversionWizardTest : public ::testing::Test {
  protected:
    TempFolder dir;
    kq::core::ScriptedUserInterface ui;
    kq::core::Settings settings;
    std::unique_ptr<kq::core::IniFile> ini;
    std::unique_ptr<ConversionEngine> engine;

    void SetUp() override {
        // The five subfolders must exist before settings point at them; leaveOutputFolder rejects
        // a path that does not exist.
        for (const char* f : {"log", "tmp", "user", "in", "out"}) fs::create_directories(dir / f);
        settings.logFolder = dir.file("log");
        settings.tempFolder = dir.file("tmp");
        settings.userFolder = dir.file("user");
        // The trailing slash is kept in outputLogFolder, as outputPath shows: out/ plus abc.adi.
        settings.outputLogFolder = dir.file("out") + "/";
        ini = std::make_unique<kq::core::IniFile>(dir / "kq7.ini");
        kq::convert::ConversionSettings s;
        s.logPath = settings.logFolder;
        s.tmpPath = settings.tempFolder;
        engine = std::make_unique<ConversionEngine>(ui, s);
    }

    std::unique_ptr<ConversionWizard> wizard() {
        // Each call opens a new wizard over the same engine, ini and settings.
        auto w = std::make_unique<ConversionWizard>(*engine, *ini, settings, ui);
        w->open();
        return w;
    }

    std::string input(const std::string& name, const std::vector<AdifQso>& qsos) {
        return dir.write("in/" + name, adif(qsos));
    }

    // An own log "name" made from the QSOs through the wizard itself.
    void makeLog(const std::string& name, const std::vector<AdifQso>& qsos) {
        // A fatal ASSERT here returns only from this helper, so the calling test continues after a
        // failure.
        auto w = wizard();
        w->setInputFormat(LogFormat::Adif);
        // The seed file gets a "-seed" suffix so it cannot clash with a test's own input names.
        ASSERT_TRUE(w->addInputLog(input(name + "-seed.adi", qsos)));
        w->setOutputFormat(LogFormat::OwnLog);
        w->setOutputFileName(name + ".kq7");
        w->setOutputCall("Q9LUM");
        // Overwrite makes a fresh log even if one of that name exists, which lets tests call
        // makeLog again in a loop.
        w->writeMode = WriteMode::Overwrite;
        ASSERT_TRUE(w->convert().written);
    }

    // "CALL DATE TIME QSLS" of every row of a log in table order.
    std::vector<std::string> rows(const std::string& name) {
        kq::dbase::OpenOptions o;
        o.fileName = LogFiles::tablePath(settings.logFolder, name);
        o.readOnly = true;
        kq::dbase::Table t(o);
        std::vector<std::string> r;
        for (t.first(); !t.eof(); t.next())
            r.push_back(t.fieldText("CALL") + " " + t.fieldText("DATE") + " " +
                        t.fieldText("TIME") + " " + t.fieldText("QSLS"));
        // The rows are sorted before returning, so expected lists are written in text order.
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST(FormatListTest, TableOrdersAndFixedSpecifications) {
    const auto& all = FormatList::all();
    // All 38 entries have distinct numbers and extensions of at most five characters.
    ASSERT_EQ(all.size(), 38u);
    std::set<int> numbers;
    for (const auto& e : all) {
        numbers.insert(kq::convert::formatNumber(e.format));
        EXPECT_LE(e.extension.size(), 5u) << e.name;
    }
    EXPECT_EQ(numbers.size(), 38u);
    EXPECT_EQ(FormatList::find(LogFormat::SprintText), nullptr);  // 44 has no entry

    const auto inputs = FormatList::inputFormats();
    EXPECT_EQ(inputs.size(), 26u);
    EXPECT_EQ(inputs.front()->format, LogFormat::Adif);
    // Every neighbouring pair, including the first, must be in case-insensitive name order.
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        std::string a(inputs[i - 1]->name), b(inputs[i]->name);
        for (auto& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_LE(a, b);
    }

    std::vector<int> outputs;
    for (const auto* e : FormatList::outputFormats())
        outputs.push_back(kq::convert::formatNumber(e->format));
    // The output list keeps this exact order, not sorted by number or by name.
    EXPECT_EQ(outputs, (std::vector<int>{19, 20, 45, 27, 40, 42, 46, 47, 48}));

    const std::vector<std::pair<LogFormat, const char*>> fixed = {
        {LogFormat::LogDatabase, "Qlogdb"},
        {LogFormat::LogPlus, "LogPlus!"},
        {LogFormat::Toplog3, "Toplog"},
        {LogFormat::R25Log, "R25Log"},
        {LogFormat::KenwoodHamWindows, "Kenwood"}};
    for (const auto& [format, name] : fixed) {
        EXPECT_EQ(FormatList::find(format)->fixedSpecificationName, name);
        EXPECT_EQ(FormatList::find(format)->specification, SpecificationKind::Dbase);
    }
    EXPECT_EQ(FormatList::find(42)->name, "KQ Logs (Version 7)");
    // Only the last extension is replaced, so "My.Log" keeps its inner dot.
    EXPECT_EQ(FormatList::withExtension("/x/My.Log.adi", LogFormat::OwnLog), "/x/My.Log.kq7");
    EXPECT_TRUE(FormatList::hasExtension("a.ADI", LogFormat::Adif));
    // Without a dot, a name equal to the extension does not count as having it.
    EXPECT_FALSE(FormatList::hasExtension("adi", LogFormat::Adif));
}

TEST_F(ConversionWizardTest, InputListCountsTakesTheCallAndListsAFileOnce) {
    auto w = wizard();
    w->setInputFormat(LogFormat::Adif);
    const std::string a = input("first.adi", {{"K1ABC", "20030105"}, {"G4XYZ", "20030106"}});
    EXPECT_TRUE(w->addInputLog(a));
    // Adding the same path again, or one that differs only in case, is refused. The list keeps one
    // entry.
    EXPECT_FALSE(w->addInputLog(a));  // the same file again
    std::string upper = a;
    upper.replace(upper.find("first"), 5, "FIRST");
    EXPECT_FALSE(w->addInputLog(upper));  // paths compare without case
    ASSERT_EQ(w->inputs().size(), 1u);
    EXPECT_EQ(w->totalText(), "2 QSOs");
    // The output name comes from the first input, with the own log extension.
    EXPECT_EQ(w->outputFileName(), "first.kq7");
    EXPECT_EQ(ini->readString("ImportPath", "45", ""), dir.file("in") + "/");

    // A wrong extension is told and skipped; a SPRINT file cannot be counted.
    const std::string txt = dir.write("in/second.txt", adif({{"W1AW", "20030101"}}));
    // addChosenFiles returns how many files were added; a wrong extension adds none and shows the
    // message.
    EXPECT_EQ(w->addChosenFiles({txt}), 0);
    EXPECT_EQ(ui.texts().back(), "Wrong file extension: .txt\n\rChange it to: .adi");
    w->setInputFormat(LogFormat::Sprint);
    EXPECT_FALSE(w->addInputLog(dir.write("in/contest.asc", "QSO 1 K1ABC 599\r\n")));
    EXPECT_NE(ui.texts().back().find("SPRINT"), std::string::npos) << ui.texts().back();
    EXPECT_EQ(w->inputs().size(), 1u);

    // Analysing ticks a clean log and greys one with problems; both stay listed.
    EXPECT_TRUE(w->analyze(0));
    EXPECT_TRUE(w->inputs()[0].ticked);
    w->setInputFormat(LogFormat::Adif);
    // Both faults sit in one QSO, so they count as a single error. analyze still returns true and
    // greys the entry rather than removing it.
    ASSERT_TRUE(w->addInputLog(input("bad.adi", {{"K1ABC", "20030105"}, {"K1-ABC", "20031305"}})));
    EXPECT_TRUE(w->analyze(1));
    EXPECT_EQ(ui.texts().back(), "1 error(s)!");
    EXPECT_TRUE(w->inputs()[1].greyed);
    EXPECT_FALSE(w->inputs()[1].ticked);
    EXPECT_TRUE(w->inputs()[1].spec.analyzed);
    w->removeInput(1);

    // The call of an own log comes over to the output.
    makeLog("mine", {{"DL1AA", "20020101"}});
    auto w2 = wizard();
    w2->setInputFormat(LogFormat::OwnLog);
    // For own log input, the input folder is the log folder.
    EXPECT_EQ(w2->inputFolder(), settings.logFolder);
    ASSERT_TRUE(w2->addInputLog(LogFiles::descriptorPath(settings.logFolder, "mine")));
    // The output call is taken from the own log just added.
    EXPECT_EQ(w2->outputCall(), "Q9LUM");
    w2->removeInput(0);
    EXPECT_EQ(w2->totalQsos(), 0);
}

TEST_F(ConversionWizardTest, DateRangeDropsOtherYearsButTheUpdatedLogKeepsAll) {
    // The log being updated holds three QSOs, two of them outside the date range.
    makeLog("main", {{"OLD1", "20010101"}, {"OLD2", "20040101"}, {"SAME", "20030301"}});
    auto w = wizard();
    w->setInputFormat(LogFormat::Adif);
    ASSERT_TRUE(w->addInputLog(input("a.adi", {{"A2002", "20021231"}, {"A2003", "20030101"}})));
    ASSERT_TRUE(w->addInputLog(input("b.adi", {{"B2003", "20031231"},
                                               {"B2004", "20040101"},
                                               {"SAME", "20030301", "1200", "20M", "CW", "Y"}})));
    w->setOutputFormat(LogFormat::OwnLog);
    w->setOutputFileName("main");
    w->setOutputCall("Q9LUM");
    // The output log exists, so the wizard moves on to the write mode step.
    EXPECT_EQ(w->startFromOutputPage(), ConversionWizard::StartStep::WriteMode);
    w->dateFrom = "2003.01.01";
    w->dateTo = "2003.12.31";
    w->writeMode = WriteMode::UpdateFromSource;
    const auto result = w->convert();
    EXPECT_TRUE(result.written);
    // The date range drops A2002 and B2004 from the inputs only. OLD1 and OLD2 stay because they
    // are in the log being updated. SAME takes Y from the input under UpdateFromSource.
    EXPECT_EQ(rows("main"),
              (std::vector<std::string>{"A2003 20030101 1200 N", "B2003 20031231 1200 N",
                                        "OLD1 20010101 1200 N", "OLD2 20040101 1200 N",
                                        "SAME 20030301 1200 Y"}));
    EXPECT_EQ(w->protocol().front(), "Reading: main.kq7");
    // 8 counts the three log QSOs and five input QSOs; the two out of range are the read errors.
    EXPECT_EQ(w->inputSum(), "6 QSOs read OK of 8         2 read errors.");
    EXPECT_EQ(w->outputSum(), "5 QSOs written");
    EXPECT_EQ(w->protocol().back(), "Finished.");
    // The second-to-last line counts the one SAME QSO that was not written twice.
    EXPECT_EQ(w->protocol()[w->protocol().size() - 2], "         1 dupes ignored.");
    // A finished conversion empties the input list.
    EXPECT_TRUE(w->inputs().empty());
}

TEST_F(ConversionWizardTest, TheTwoUpdateModesAgainstAnExistingLog) {
    struct Case {
        WriteMode mode;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {WriteMode::NoUpdateFromSource, {"K1ABC 20030105 1200 N", "NEW1 20030107 1200 Y"}},
        {WriteMode::UpdateFromSource, {"K1ABC 20030105 1200 Y", "NEW1 20030107 1200 Y"}},
        {WriteMode::Overwrite, {"K1ABC 20030105 1200 Y", "NEW1 20030107 1200 Y"}},
    };
    // makeLog with Overwrite rebuilds main each time, so every mode starts from the same single
    // QSO with QSL N.
    for (const auto& c : cases) {
        makeLog("main", {{"K1ABC", "20030105"}});
        auto w = wizard();
        w->setInputFormat(LogFormat::Adif);
        ASSERT_TRUE(
            w->addInputLog(input("upd.adi", {{"K1ABC", "20030105", "1200", "20M", "CW", "Y"},
                                             {"NEW1", "20030107", "1200", "20M", "CW", "Y"}})));
        // No output format is set; the default own log format applies.
        w->setOutputFileName("main.kq7");
        w->setOutputCall("Q9LUM");
        w->writeMode = c.mode;
        ASSERT_TRUE(w->convert().written);
        // NoUpdateFromSource keeps N on the existing QSO, while both other modes take Y from the
        // input.
        EXPECT_EQ(rows("main"), c.rows) << static_cast<int>(c.mode);
    }
}

TEST_F(ConversionWizardTest, OutputRules) {
    auto w = wizard();
    EXPECT_EQ(w->outputFormat(), LogFormat::OwnLog);
    EXPECT_TRUE(w->outputFolderFixed());
    EXPECT_TRUE(w->startsConversion());
    w->setOutputFileName("abc");
    // A two-character call leaves start disabled; three characters enable it, and the call is
    // upper-cased.
    w->setOutputCall("Q9");
    EXPECT_FALSE(w->startEnabled());
    w->setOutputCall("q9x");
    EXPECT_EQ(w->outputCall(), "Q9X");
    EXPECT_TRUE(w->startEnabled());

    // Switching format changes the file name's extension. ADIF output needs no call, so an empty
    // call still allows start.
    w->setOutputFormat(LogFormat::Adif);
    EXPECT_EQ(w->outputFileName(), "abc.adi");
    EXPECT_FALSE(w->callUsed());
    w->setOutputCall("");
    EXPECT_TRUE(w->startEnabled());
    EXPECT_FALSE(w->leaveOutputFolder(dir.file("nowhere")));
    EXPECT_EQ(ui.texts().back(), "Path does not exist!");
    EXPECT_TRUE(w->leaveOutputFolder(dir.file("out")));
    EXPECT_EQ(w->outputPath(), dir.file("out") + "/abc.adi");

    // The replace question comes once; No returns to the file name.
    dir.write("out/abc.adi", "x");
    ui.answers = {kq::core::Answer::No};
    EXPECT_FALSE(w->leaveOutputFileName());
    EXPECT_EQ(ui.texts().back(),
              dir.file("out") + "/abc.adi exists already.\n\rYou want to replace it?");
    ui.answers = {kq::core::Answer::Yes};
    EXPECT_TRUE(w->leaveOutputFileName());
    // After Yes the question is not asked again: the count of shown messages stays the same.
    const auto asked = ui.shown.size();
    EXPECT_TRUE(w->leaveOutputFileName());
    EXPECT_EQ(ui.shown.size(), asked);

    w->setOutputFormat(LogFormat::LogSearchApplet);
    EXPECT_FALSE(w->outputFileNameUsed());
    // A format that uses no file name also clears it.
    EXPECT_EQ(w->outputFileName(), "");

    // An own log that a log window holds is never written over.
    makeLog("busy", {{"K1ABC", "20030105"}});
    w->setOutputFormat(LogFormat::OwnLog);
    w->setOutputFileName("busy.kq7");
    w->setOpenLogs({"busy.kq7"});
    EXPECT_FALSE(w->leaveOutputFileName());
    EXPECT_EQ(ui.texts().back(), ConversionWizard::kLogOpen);
    w->setOpenLogs({});
    {
        kq::dbase::OpenOptions o;
        o.fileName = LogFiles::tablePath(settings.logFolder, "busy");
        kq::dbase::Table held(o);
        // Opening the table keeps it held, and the wizard stays on the output page. Once held is
        // destroyed at the end of the block, the next call moves on.
        EXPECT_EQ(w->startFromOutputPage(), ConversionWizard::StartStep::Stay);
    }
    EXPECT_EQ(w->startFromOutputPage(), ConversionWizard::StartStep::WriteMode);
}

TEST_F(ConversionWizardTest, CabrilloOutputCarriesTheOwnCall) {
    auto w = wizard();
    w->setInputFormat(LogFormat::Adif);
    ASSERT_TRUE(w->addInputLog(input("a.adi", {{"K1ABC", "20030105"}})));
    w->setOutputFormat(LogFormat::Cabrillo);
    w->setOutputCall("Q9LUM");
    const auto r = w->convert();
    EXPECT_TRUE(r.written) << r.writeError;
    // The Cabrillo header line ends in CR LF.
    EXPECT_NE(kq::test::readFile(w->outputPath()).find("CALLSIGN: Q9LUM\r\n"), std::string::npos);
}

TEST_F(ConversionWizardTest, MacroKeepsCodesAndPerformsTheSameTwice) {
    LogSpec out;
    out.fileName = "/x/y.txt";
    out.format = LogFormat::TextByDate;
    out.delimiter = ';';
    out.qualifier = '"';
    kq::convert::LogMacro m;
    m.output = out;
    m.inputs.push_back(out);
    m.write(dir.file("user/m.kqm"));
    kq::core::IniFile file(dir / "user/m.kqm");
    // Delimiter and qualifier are stored as decimal character codes: 59 for ';' and 34 for '"'.
    EXPECT_EQ(file.readString("ExportLog", "Delimiter", ""), "59");
    EXPECT_EQ(file.readString("ExportLog", "Qualifier", ""), "34");
    EXPECT_EQ(file.readString("Common", "NumberLogs", ""), "1");
    const auto back = kq::convert::LogMacro::read(dir.file("user/m.kqm"));
    EXPECT_EQ(back.output.delimiter, ';');
    EXPECT_EQ(back.output.qualifier, '"');
    // The first macro never sets writeMode; it reads back as Overwrite.
    EXPECT_EQ(back.output.writeMode, WriteMode::Overwrite);
    kq::core::IniFile bare(dir / "user/bare.kqm");
    bare.writeString("ExportLog", "FileName", "/x/y.adi");
    const auto sparse = kq::convert::LogMacro::read(dir.file("user/bare.kqm"));
    // A macro with only a file name reads analyzed and specChecked as true, delimiter as 0 and no
    // inputs.
    EXPECT_TRUE(sparse.output.analyzed);  // the missing keys that read as true
    EXPECT_TRUE(sparse.output.specChecked);
    EXPECT_EQ(sparse.output.delimiter, 0);
    EXPECT_TRUE(sparse.inputs.empty());

    // A conversion to XML saved as a macro, then performed twice. The
    // fields come from the format's option file.
    kq::core::IniFile options(dir / "user/xml.kqeo");
    options.writeString("Fields", "CALL", "1");
    options.writeString("Fields", "DATE", "1");
    options.writeString("Fields", "BAND", "0");
    auto w = wizard();
    w->setInputFormat(LogFormat::Adif);
    ASSERT_TRUE(w->addInputLog(input("a.adi", {{"K1ABC", "20030105"}, {"G4XYZ", "20030106"}})));
    w->setOutputFormat(LogFormat::Xml);
    w->setOutputCall("Q9LUM");
    // The macro is saved before the conversion runs, from the wizard's current choices.
    w->saveMacroAs(dir.file("user/weekly.kqm"));
    // XML output goes on to the fields step, unlike own log output.
    ASSERT_EQ(w->startFromOutputPage(), ConversionWizard::StartStep::Fields);
    ASSERT_TRUE(w->convert().written);
    // The output is named after the first input, with the XML extension, in the output folder.
    const std::string first = kq::test::readFile(dir / "out/a.xml");
    EXPECT_NE(first.find("<CALL>G4XYZ</CALL>"), std::string::npos);
    EXPECT_EQ(first.find("<BAND>"), std::string::npos);
    // The names are the three .kqm files in the user folder, without extension and in sorted
    // order.
    EXPECT_EQ(w->macroNames(), (std::vector<std::string>{"bare", "m", "weekly"}));

    for (int run = 0; run < 2; ++run) {
        // The file is removed first, so equal content proves the macro wrote it again.
        fs::remove(dir / "out/a.xml");
        auto again = wizard();
        const auto r = again->performMacro(again->macroPath("weekly"));
        ASSERT_TRUE(r.written) << run;
        EXPECT_EQ(kq::test::readFile(dir / "out/a.xml"), first) << run;
        EXPECT_EQ(again->protocol(),
                  (std::vector<std::string>{"Reading: a.adi", "Writing: a.xml", "Finished."}));
    }
}

}  // namespace
