/*
 * Tests that turn an ADIF file into a new indexed log through NewLogConversion, with a
 * ConversionEngine whose log and temporary paths point into a fresh TempFolder. The fixture's
 * newLog runs one conversion and keeps its error text for assertion messages, while rows reads a
 * log's table back as strings so tests can compare contents. The tests check the files and index
 * tags that result, an ADIF round trip through an exported file, the naming rules of logPathFor,
 * and that a failed write leaves an existing log as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/ConversionEngine.h"
#include "convert/NewLogConversion.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::convert::NewLogConversion;
using kq::logs::LogFiles;
using kq::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// KQ_SOURCE_DIR must be defined when the tests are compiled; the ADIF sample is read from data/tmp
// below it.
const std::string kSample = std::string(KQ_SOURCE_DIR) + "/data/tmp/sample.adi";

class NewLogTest : public ::testing::Test {
  protected:
    TempFolder folder;
    kq::core::ScriptedUserInterface ui;
    // Members are built in declaration order, so ui exists before engine is constructed from it.
    ConversionEngine engine{ui, {}};
    // Message of the last conversion run by newLog, streamed after assertions so a failed
    // conversion shows why.
    std::string lastError;

    // Both folders are made before the engine's paths point at them, so every log and temporary
    // report of a test lands inside its own TempFolder.
    void SetUp() override {
        fs::create_directories(folder.file("log"));
        fs::create_directories(folder.file("tmp"));
        engine.settings().logPath = folder.file("log");
        engine.settings().tmpPath = folder.file("tmp");
    }

    // Converts adif into a log under the log folder, named by logPathFor from name, with call as
    // own call, and returns what run returns; the tests expect the log's path on success and an
    // empty string on failure.
    std::string newLog(const std::string& adif, const std::string& name,
                       const std::string& call = "Q9LUM") {
        NewLogConversion conversion(engine);
        std::string path = conversion.run(
            adif, NewLogConversion::logPathFor(engine.settings().logPath, name), call);
        // Copied before the conversion object goes out of scope at the end of the method.
        lastError = conversion.lastError();
        return path;
    }

    // Every row of a log's table in physical order, fields joined by "|".
    std::vector<std::string> rows(const std::string& name) {
        // The table is opened read-only at the path LogFiles gives for the name, so reading never
        // changes the log under test.
        kq::dbase::OpenOptions o;
        o.fileName = LogFiles::tablePath(engine.settings().logPath, name);
        o.readOnly = true;
        kq::dbase::Table t(o);
        std::vector<std::string> r;
        for (t.first(); !t.eof(); t.next()) {
            std::string row;
            for (const auto& f : LogFiles::fieldNames())
                row +=
                    (f == "MARK" ? std::string(t.fieldBool("MARK") ? "T" : "F") : t.fieldText(f)) +
                    "|";
            r.push_back(row);
        }
        return r;
    }
};

TEST_F(NewLogTest, SampleBecomesAnIndexedLogWithItsCall) {
    const std::string path = newLog(kSample, "Sample.adi");
    // The returned path keeps the case of the name without its extension, while the files on disk
    // are lower case.
    EXPECT_EQ(path, folder.file("log") + "/Sample") << lastError;
    for (const char* f : {"sample.dbf", "sample.mdx", "sample.kq7"})
        EXPECT_TRUE(fs::exists(folder.file("log/") + f)) << f;
    // The staging folder named after the log must be gone once the conversion has finished.
    EXPECT_FALSE(fs::exists(folder.file("log/.kqnew-sample")));
    EXPECT_EQ(LogFiles::readDescriptor(folder.file("log/sample.kq7")).call, "Q9LUM");
    EXPECT_EQ(engine.errorCount, -1) << "the sample has no broken QSO";

    const auto all = rows("sample");
    // More than 250 rows, and exactly as many as the engine reports written.
    EXPECT_GT(all.size(), 250u);
    EXPECT_EQ(static_cast<int>(all.size()), engine.qsosWritten);

    kq::dbase::OpenOptions o;
    o.fileName = folder.file("log/sample.dbf");
    o.readOnly = true;
    kq::dbase::Table t(o);
    std::vector<std::string> tags;
    // Tag names are sorted so the check does not depend on the order tags() returns them in;
    // exactly three tags are expected.
    for (const auto& tag : t.tags()) tags.push_back(tag.name);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"CALL", "DATETIME", "QMGR"}));
    // In call order the first QSO has the smallest call.
    t.setActiveTag("CALL");
    t.first();
    std::string first = t.fieldText("CALL");
    // Every later row in CALL order must compare greater than or equal to the first one.
    for (t.next(); !t.eof(); t.next()) EXPECT_LE(first, t.fieldText("CALL"));
}

TEST_F(NewLogTest, RoundTripThroughAdifKeepsEveryQso) {
    // The sample becomes log 'first', which is read back as an own log, exported to ADIF and
    // converted again into 'second'.
    ASSERT_FALSE(newLog(kSample, "first").empty());

    LogSpec in;
    in.fileName = folder.file("log/first.kq7");
    in.format = LogFormat::OwnLog;
    // The conversion is begun with ADIF as output before the own log is read into the engine.
    engine.beginConversion(LogFormat::Adif, false);
    ASSERT_TRUE(engine.readLog(in));
    // Reading the own log fills callSign from the log's descriptor.
    EXPECT_EQ(in.callSign, "Q9LUM");
    LogSpec out;
    out.fileName = folder.file("export.adi");
    out.format = LogFormat::Adif;
    ASSERT_TRUE(engine.writeLog(out));

    ASSERT_FALSE(newLog(out.fileName, "second").empty());
    auto a = rows("first"), b = rows("second");
    // QSL_SENT R of the sample marks QSOs; ADIF exports carry no mark.
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](auto& r) { return r.ends_with("|T|"); }));
    // The export writes every QSL flag but "N" as Y, so "never" comes back as Y.
    for (auto* list : {&a, &b}) {
        for (auto& r : *list) {
            r.resize(r.size() - 2);  // drop MARK
            // Walks past eight '|' separators, so qsls points at the first character of the ninth
            // field; the one-character flags checked are at qsls and at qsls + 2, after the next
            // '|'.
            std::size_t qsls = 0;
            for (int field = 0; field < 8; ++field) qsls = r.find('|', qsls) + 1;
            // Both lists get the same rewrite, so only differences other than the export's flag
            // rewriting fail the comparison.
            for (std::size_t at : {qsls, qsls + 2})
                if (r[at] == '!') r[at] = 'Y';
        }
        // Sorting makes the comparison independent of the physical row order of the two tables.
        std::sort(list->begin(), list->end());
    }
    ASSERT_EQ(a.size(), b.size());
    // Compared row by row so a failure names the differing row.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(NewLogTest, NamesAndWhatIsReturned) {
    // logPathFor drops the folder of the name and everything from its first dot, so 'Mine.Log.adi'
    // gives 'Mine'; a name with nothing before its dot gives an empty path.
    EXPECT_EQ(NewLogConversion::logPathFor("/logs", "/home/x/Mine.Log.adi"), "/logs/Mine");
    EXPECT_EQ(NewLogConversion::logPathFor("/logs", "mylog.txt"), "/logs/mylog");
    EXPECT_EQ(NewLogConversion::logPathFor("/logs", ".hidden"), "");

    // A name from another folder still places the log in the log folder and keeps its case in the
    // returned path; the files are lower case, and logExists finds the log under 'MYLOG'.
    const std::string path = newLog(kSample, "/elsewhere/MyLOG.txt");
    EXPECT_EQ(path, folder.file("log") + "/MyLOG");
    EXPECT_TRUE(fs::exists(folder.file("log/mylog.dbf")));
    EXPECT_TRUE(NewLogConversion::logExists(folder.file("log"), "MYLOG"));

    // No valid QSO: nothing written and nothing returned.
    const std::string broken = folder.write("broken.adi", "<CALL:5>K1ABC <EOR>\r\nno log\r\n");
    EXPECT_EQ(newLog(broken, "broken"), "");
    EXPECT_FALSE(NewLogConversion::logExists(folder.file("log"), "broken"));
    // The conversion leaves its error report in the temporary folder, named after the log.
    EXPECT_TRUE(fs::exists(folder.file("tmp/broken_error.txt")));
    // An input that does not exist also returns an empty path.
    EXPECT_EQ(newLog(folder.file("missing.adi"), "missing"), "");
}

TEST_F(NewLogTest, FailedWriteLeavesTheExistingLog) {
    ASSERT_FALSE(newLog(kSample, "keep").empty());
    // The rows of 'keep' are the reference for what the failed second run must leave.
    const auto before = rows("keep");
    const std::string small = folder.write(
        "small.adi",
        "<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW <EOR>\n");
    // An empty own call cannot be stored in the descriptor, so the write fails
    // after the table was written.
    EXPECT_EQ(newLog(small, "keep", ""), "");
    // After the failed run the table rows, the own call in the descriptor and the absence of a
    // staging folder all show the earlier log untouched.
    EXPECT_EQ(rows("keep"), before);
    EXPECT_EQ(LogFiles::readDescriptor(folder.file("log/keep.kq7")).call, "Q9LUM");
    EXPECT_FALSE(fs::exists(folder.file("log/.kqnew-keep")));
}

TEST_F(NewLogTest, UnreadableOwnLogSaysSo) {
    LogSpec in;
    in.fileName = folder.file("log/nothere.kq7");
    in.format = LogFormat::OwnLog;
    engine.beginConversion(LogFormat::Adif, false);
    // A missing own log makes readLog return false and puts exactly one message, naming the file,
    // through the user interface.
    EXPECT_FALSE(engine.readLog(in));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Error opening " + in.fileName}));
}

}  // namespace
