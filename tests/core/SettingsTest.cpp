/*
 * Tests Settings, which loads program options from kq7.ini in the program folder. Settings falls
 * back to defaults for missing or bad values, creates missing working folders, and writes keys
 * back at start-up and at shutdown. The Loaded helper seeds the ini text, builds Settings on the
 * folder and calls load with a fixed date, so each test starts from one known file.
 * writeStartUpKeys and writeAtShutdown are then checked against the exact file bytes or the
 * section lines they leave.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "support/TempFolder.h"

using kq::core::DateTime;
using kq::core::IniFile;
using kq::core::Settings;
using kq::test::readFile;
using kq::test::TempFolder;
using kq::test::writeFile;

namespace {

// The fixed date handed to load, so date defaults such as the QSL dates compare against a known
// value.
const DateTime kToday{2026, 12, 12};
using Strings = std::vector<std::string>;

// Loads the program folder's kq7.ini, which may be seeded with text first.
struct Loaded {
    // home is declared first so the folder exists before ini and settings are built from its path,
    // since members are initialized in declaration order.
    TempFolder home;
    IniFile ini{home / "kq7.ini"};
    Settings settings{home.path()};

    // Empty text writes no file, which is the first-start case. load runs in the constructor, so
    // each Loaded is ready to inspect.
    explicit Loaded(const std::string& iniText = {}) {
        if (!iniText.empty()) writeFile(home / "kq7.ini", iniText);
        settings.load(ini, kToday);
    }
};

// The search resumes after the inserted text, so text that itself contains `from` is not replaced
// again. For example, replacing "@HOME@" by "/t/@HOME@" makes one pass and stops.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(SettingsTest, FirstStartWritesTheStartEntriesAndFolders) {
    Loaded l;
    l.settings.writeStartUpKeys(l.ini);
    // Byte for byte what a start in an empty program folder leaves behind.
    const std::string expected =
        replaceAll(readFile(std::string(KQ_TEST_DATA_DIR) + "/core/first-start-kq7.ini"), "@HOME@",
                   l.home.path().string());
    EXPECT_EQ(readFile(l.home / "kq7.ini"), expected);
    // After the first start, each of these working folders must exist as a directory.
    for (const char* folder : {"logs", "layouts", "manager", "tmp", "user"})
        EXPECT_TRUE(std::filesystem::is_directory(l.home / folder)) << folder;

    const Settings& s = l.settings;
    // Each default pick list begins with an empty entry before the bands or modes.
    EXPECT_EQ(s.bandPickList,
              (Strings{"", "160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"}));
    EXPECT_EQ(s.modePickList, (Strings{"", "SSB", "CW", "RTTY"}));
    EXPECT_EQ(s.frequencyList, Settings::defaultFrequencyList());
    EXPECT_EQ(s.tempFolder, (l.home / "tmp").string());
    // The output log folder defaults to tmp with a trailing slash, while tempFolder has none.
    EXPECT_EQ(s.outputLogFolder, (l.home / "tmp").string() + "/");
    EXPECT_EQ(s.printQueueFile, (l.home / "kq7pq.dbf").string());
    EXPECT_EQ(s.qslSentDate, kToday);
    EXPECT_EQ(s.qslReceivedDate, kToday);
    EXPECT_EQ(s.lastLayoutFile, "sample.kqd");
    EXPECT_EQ(s.dateFormats.dateSeparator, '-');
}

// A stored log folder is taken as is and not created. Folders without a stored key, such as
// layouts, are still created.
TEST(SettingsTest, StoredFoldersAreKeptAndNotCreated) {
    Loaded l("[System]\r\nKQLogPath=/somewhere/else\r\n");
    EXPECT_EQ(l.settings.logFolder, "/somewhere/else");
    EXPECT_FALSE(std::filesystem::exists(l.home / "logs"));
    EXPECT_TRUE(std::filesystem::exists(l.home / "layouts"));
    EXPECT_EQ(l.ini.readString("System", "KQLogPath", ""), "/somewhere/else");
    // An existing file gets no first-start entries, only FreqFormats.
    EXPECT_FALSE(l.ini.sectionExists("DateFormats"));
    EXPECT_TRUE(l.ini.sectionExists("FreqFormats"));
}

TEST(SettingsTest, MissingPickListKeysReadTheirDefaults) {
    // Keys 1 and 29 switched on add 2190m at the front and SAT at the end. In the mode section,
    // 1=0 drops SSB and 32=1 adds FSK441, while 33=1 adds nothing.
    Loaded l(
        "[BandComboBox2]\r\n1=1\r\n3=0\r\n29=1\r\n30=1\r\n"
        "[ModeComboBox]\r\n1=0\r\n32=1\r\n33=1\r\n");
    // 2 missing: offered; 4 missing: not offered; key 30 is never read.
    EXPECT_EQ(l.settings.bandPickList, (Strings{"", "2190m", "160m", "40m", "30m", "20m", "17m",
                                                "15m", "12m", "10m", "SAT"}));
    EXPECT_EQ(l.settings.modePickList, (Strings{"", "CW", "RTTY", "FSK441"}));
}

TEST(SettingsTest, OlderBandSectionIsConvertedAndErased) {
    // Traced: old 1=1 lands on new key 2 (160m), old 2=0 on key 3 and old 3=1 on key 5 (40m). Old
    // 27=1 lands on key 29 (SAT), and keys 1 and 4 are written as 0.
    Loaded l("[BandComboBox]\r\n1=1\r\n2=0\r\n3=1\r\n27=1\r\n");
    const Strings expectedKeys{"1=0", "2=1", "3=0", "4=0", "5=1"};
    Strings bands = l.ini.readSection("BandComboBox2");
    // ASSERT stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(bands.size(), 29u);
    EXPECT_EQ(Strings(bands.begin(), bands.begin() + 5), expectedKeys);
    EXPECT_EQ(bands[28], "29=1");
    EXPECT_FALSE(l.ini.sectionExists("BandComboBox"));
    EXPECT_EQ(l.settings.bandPickList, (Strings{"", "160m", "40m", "SAT"}));
}

TEST(SettingsTest, ManagerDatabaseOffHoldsForOneRunOnly) {
    // UseManagerDB=0 holds for this loaded run, but writeStartUpKeys stores 1 again, so the next
    // load sees it switched on. LastKQD is kept unchanged.
    Loaded l("[System]\r\nUseManagerDB=0\r\nLastKQD=/x/my.kqd\r\n");
    EXPECT_FALSE(l.settings.useManagerDatabase);
    l.settings.writeStartUpKeys(l.ini);
    EXPECT_EQ(l.ini.readString("System", "UseManagerDB", ""), "1");
    EXPECT_EQ(l.ini.readString("System", "LastKQD", ""), "/x/my.kqd");
    Settings next(l.home.path());
    next.load(l.ini, kToday);
    EXPECT_TRUE(next.useManagerDatabase);
}

TEST(SettingsTest, DateFormatsSectionGivesNamesAndSeparators) {
    Loaded l(
        "[DateFormats]\r\nShort3=Mrz\r\nLong3=M\xE4rz\r\nShort4=\r\nDateSeparator=.x\r\n"
        "TimeSeparator=\r\n");
    const auto& f = l.settings.dateFormats;
    // Short3 and Long3 set index 2: month keys count from 1 while the arrays count from 0. The
    // non-ASCII byte is kept as stored.
    EXPECT_EQ(f.shortMonthNames[2], "Mrz");
    EXPECT_EQ(f.longMonthNames[2], "M\xE4rz");
    EXPECT_EQ(f.shortMonthNames[3], "Apr");  // empty keeps the default
    EXPECT_EQ(f.dateSeparator, '.');         // first character counts
    EXPECT_EQ(f.timeSeparator, ':');         // empty keeps the default
}

TEST(SettingsTest, BadValuesFallBackToDefaults) {
    struct Case {
        const char* section;
        const char* line;
        std::function<std::string(const Settings&)> value;
        std::string expected;
    };
    // num reads int fields and numeric casts enum-like fields such as the dock position to int.
    // text returns string fields. Together they let one table compare every field as a string.
    auto num = [](int Settings::*field) {
        return [field](const Settings& s) { return std::to_string(s.*field); };
    };
    auto numeric = [](auto Settings::*field) {
        return [field](const Settings& s) { return std::to_string(static_cast<int>(s.*field)); };
    };
    auto text = [](std::string Settings::*field) {
        return [field](const Settings& s) { return s.*field; };
    };
    // Bad values fall back to defaults rather than being clamped. The dBase level keeps 7 but
    // turns 3 and 8 into 4, MDIDock 9 gives 0, SlashedZero 1000 gives 216 and PriRows 40 gives 6.
    // A QSL mark takes the upper-cased first character when that mark is accepted, else the
    // default: Y for sent, - for received.
    const Case cases[] = {
        {"System", "BDEDBaseLevel=7", num(&Settings::dbaseLevel), "7"},
        {"System", "BDEDBaseLevel=3", num(&Settings::dbaseLevel), "4"},
        {"System", "BDEDBaseLevel=8", num(&Settings::dbaseLevel), "4"},
        {"System", "MDIDock=abc", numeric(&Settings::statusToolbarDock), "0"},
        {"System", "MDIDock=3", numeric(&Settings::statusToolbarDock), "3"},
        {"System", "MDIDock=9", numeric(&Settings::statusToolbarDock), "0"},
        {"System", "SlashedZero=232", num(&Settings::slashedZeroCode), "232"},
        {"System", "SlashedZero=1000", num(&Settings::slashedZeroCode), "216"},
        {"System", "LogGridSetup=-1", num(&Settings::logGridColumnSet), "0"},
        {"Print", "QSLrFlag=x", text(&Settings::qslReceivedMark), "-"},
        {"Print", "QSLrFlag=Bureau", text(&Settings::qslReceivedMark), "B"},
        {"Print", "QSLsFlag=d", text(&Settings::qslSentMark), "D"},
        {"Print", "QSLsFlag=Z", text(&Settings::qslSentMark), "Y"},
        {"Print", "QSLsFlag=", text(&Settings::qslSentMark), "Y"},
        {"Print", "PriRows=40", num(&Settings::qsoLinesPerLabel), "6"},
        {"Print", "LabelDateFormat=", text(&Settings::labelDateFormat), "yyyy-mm-dd"},
        {"Sort", "SortTyp=0", num(&Settings::qsoOrderOnLabel), "3"},
        {"Sort", "PageConf=-2", num(&Settings::askEveryPages), "1"},
        {"Sort", "PageConf=0", num(&Settings::askEveryPages), "0"},
        {"Convert", "WriteMode=7", numeric(&Settings::writeMode), "2"},
    };
    for (const auto& c : cases) {
        // A junk line before the section and another after it force load to skip lines it cannot
        // parse.
        Loaded l("garbage line\r\n[" + std::string(c.section) + "]\r\n" + c.line + "\r\nnoise\r\n");
        EXPECT_EQ(c.value(l.settings), c.expected) << c.line;
    }
}

TEST(SettingsTest, QslDatesStartEmptyWhenSwitchedOff) {
    // QSLsDate=0 leaves the sent date empty, while QSLrDate=1 starts the received date at today.
    Loaded l("[System]\r\nQSLsDate=0\r\nQSLrDate=1\r\n");
    EXPECT_FALSE(l.settings.qslSentDate.has_value());
    EXPECT_EQ(l.settings.qslReceivedDate, kToday);
}

// Writing into an empty file shows exactly which keys shutdown writes, and in what order.
TEST(SettingsTest, ShutdownWritesItsKeysInOrder) {
    TempFolder home;
    IniFile ini(home / "kq7.ini");
    Settings s(home.path());
    s.lastLayoutFile = "/l/a.kqd";
    s.logGridColumnSet = 2;
    s.statusToolbarDock = kq::core::DockPosition::Bottom;
    s.maximizeLogWindows = true;
    s.qslSentDate.reset();
    s.qslReceivedDate = kToday;
    s.newLayoutFolder = "/new/layouts";
    s.queueAdifExportFile = "/x/e.adi";
    s.newUserFolder = "/new/user";
    s.qslSentMark = "B";
    s.qslReceivedMark = "-";
    s.printQueueOrder = 1;
    s.writeAtShutdown(ini);
    // LastPQ is the print queue path derived from the folder. The Bottom dock is written as 1, and
    // an empty sent date as QSLsDate=0.
    EXPECT_EQ(
        ini.readSection("System"),
        (Strings{"LastKQD=/l/a.kqd", "LastPQ=" + (home / "kq7pq.dbf").string(), "LogGridSetup=2",
                 "MDIDock=1", "Maximize=1", "QSLsDate=0", "QSLrDate=1", "KQLayoutPath=/new/layouts",
                 "KQADIFExportPath=/x/e.adi", "KQUserPath=/new/user"}));
    EXPECT_EQ(ini.readSection("Print"), (Strings{"QSLsFlag=B", "QSLrFlag=-"}));
    EXPECT_EQ(ini.readSection("Sort"), (Strings{"IndexOnKQPQ=1"}));
}

}  // namespace
