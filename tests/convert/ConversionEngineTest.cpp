/*
 * Tests drive ConversionEngine through its setters. beginConversion starts a fresh current record
 * laid out for the given format, and setters fill its fields. endRecord checks, filters and stores
 * the record against a LogSpec and writes error log lines. records(), makeCurrent and getField
 * then read stored records back. The fixture shares one scripted UI, one engine and one LogSpec
 * that tests change between records.
 */
#include <gtest/gtest.h>

#include "convert/ConversionEngine.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::ConversionRecord;
using kq::convert::LogSpec;

namespace {

class EngineTest : public ::testing::Test {
  protected:
    kq::core::ScriptedUserInterface ui;
    // Declared after ui, so ui is constructed before the engine that takes it; members initialise
    // in declaration order.
    ConversionEngine engine{ui, {}};
    LogSpec spec;

    // The date is always given in yyyymmdd form; band and mode default to 20m and SSB.
    void qso(const std::string& call, const std::string& date, const std::string& time,
             const std::string& band = "20m", const std::string& mode = "SSB") {
        engine.setCall(call);
        engine.setDate(date, "yyyymmdd");
        engine.setTime(time);
        engine.setBand(band);
        engine.setMode(mode);
    }
    // The stored records in list order.
    std::vector<std::string> stored() {
        // finish is called before the size and entries are read. Callers use the result mostly for
        // its count and read fields back through makeCurrent(i).
        auto& list = engine.records();
        list.finish();
        std::vector<std::string> r;
        for (std::size_t i = 0; i < list.size(); ++i) r.push_back(list.at(i));
        return r;
    }
};

TEST_F(EngineTest, RecordLayoutInBothOrders) {
    // In the own log layout the call comes first. In the ADIF layout date and time come first and
    // the call follows. Either way the empty record already holds the '|' separator and the "=NNN"
    // flags.
    engine.beginConversion(LogFormat::OwnLog, false);
    EXPECT_EQ(engine.current().text(), "|20            =NNN            ");
    qso("dl1qqx", "20030415", "1234");
    engine.setReportSent("59");
    engine.setReportReceived("57");
    engine.setQslSent("B");
    engine.setComment("hello");
    EXPECT_EQ(engine.current().text(), "DL1QQX|200304151234GA=BNN59    57    {13:hello}");

    engine.beginConversion(LogFormat::Adif, false);
    EXPECT_EQ(engine.current().text(), "20          |  =NNN            ");
    qso("dl1qqx", "20030415", "1234");
    // The mark sets the third flag, turning "=NNN" into "=NNY".
    engine.setMark("j");
    EXPECT_EQ(engine.current().text(), "200304151234DL1QQX|GA=NNY            ");
    // The key is the record text up to two characters past the separator.
    EXPECT_EQ(engine.current().key(), "200304151234DL1QQX|GA");
}

TEST_F(EngineTest, FieldSetterRules) {
    engine.beginConversion(LogFormat::Adif, false);
    // The call is stored upper-cased and padded to 16 characters when read back with false. "9:30"
    // is read back as 0930.
    engine.setCall("k1abc");
    engine.setCall("W2XYZ");  // the first call of a QSO wins
    engine.setTime("9:30");
    engine.setReportSent("599001");
    // The second report only covers the first two characters, so 599001 becomes 579001.
    engine.setReportSent("57");  // overwrites only the start of the slot
    engine.setQslSent("S");
    engine.setQslReceived("R");
    engine.setManager("via: qsl W3HNK direct");
    engine.setDxcc("23a");  // not all digits: ignored
    engine.setCrossBand("14");
    // A yymmdd date gains its century: 030501 reads as 20030501.
    engine.setQslSentDate("030501", "yymmdd");
    engine.setSubmode("  USB ");
    EXPECT_EQ(engine.getField("CALL", false, ""), "K1ABC           ");
    EXPECT_EQ(engine.getField("TIME", true, ""), "0930");
    engine.setDate("20030321", "yyyymmdd");
    EXPECT_EQ(engine.getField("DATE", true, "dd-mmm-yy"), "21-MAR-03");
    EXPECT_EQ(engine.getField("DATE", true, "dd.mm.yyyy"), "21.03.2003");
    EXPECT_EQ(engine.getField("RSTS", false, ""), "579001");
    EXPECT_EQ(engine.getField("QSLS", true, ""), "Y");
    EXPECT_EQ(engine.getField("QSLR", true, ""), "Y");
    EXPECT_EQ(engine.getField("QMGR", true, ""), "W3HNK");
    EXPECT_EQ(engine.getField("DXCC", true, ""), "");
    EXPECT_EQ(engine.getField("XBND", true, ""), "14");
    EXPECT_EQ(engine.getField("DATS", true, ""), "20030501");
    EXPECT_EQ(engine.getField("SUBM", true, ""), "USB");
    // The value comes first and the code second. The code matches without case, so "qsls" sets
    // QSLS.
    engine.setFieldByName("N", "qsls", "");
    engine.setFieldByName("x", "NOPE", "");  // unknown codes change nothing
    EXPECT_EQ(engine.getField("QSLS", true, ""), "N");
}

TEST_F(EngineTest, ManagerWordsAreRemoved) {
    // The words via, QSL, manager and a trailing HC are stripped. Values such as BURO, Direct,
    // CBA, homecall or HC alone leave the manager empty.
    const std::pair<const char*, const char*> cases[] = {
        {"via W3HNK", "W3HNK"}, {"QSL via: EA5KB", "EA5KB"},  {"BURO", ""},
        {"Direct", ""},         {"manager IK2ILH", "IK2ILH"}, {"CBA", ""},
        {"homecall", ""},       {"DL1QQX HC", "DL1QQX"},      {"HC", ""},
    };
    for (const auto& [value, expected] : cases) {
        engine.beginConversion(LogFormat::Adif, false);
        engine.setManager(value);
        EXPECT_EQ(engine.getField("QMGR", true, ""), expected) << value;
    }
}

// The band code is compared as a raw character. The tests only check which inputs share a code.
TEST_F(EngineTest, FrequencyRules) {
    struct Case {
        const char* band;  // set first, "" for none
        const char* freq;
        const char* stored;
        char code;
    };
    // "14,074.5" is stored as 14.074, while 7050 and 10120 are stored as given. SAT clears the
    // frequency but keeps a band set before it. "14.5A" stores nothing. A band set first wins over
    // the frequency: 40m with 14.074 gets the same code as 7050 alone.
    const Case cases[] = {
        {"", "14,074.5", "14.074", 'G'},
        {"", "7050", "7050", 'E'},
        {"", "10120", "10120", 'V'},
        {"", "10.120", "10.120", 'F'},
        {"", "SAT", "", ']'},
        {"20m", "SAT", "", 'G'},
        {"", "14.5A", "", ' '},
        {"", "0.1365", "0.1365", 'A'},
        {"40m", "14.074", "14.074", 'E'},
    };
    for (const auto& c : cases) {
        engine.beginConversion(LogFormat::Adif, false);
        engine.setBandInterpretation(0);
        if (*c.band) engine.setBand(c.band);
        engine.setFrequency(c.freq);
        EXPECT_EQ(engine.getField("FREQ", true, ""), c.stored) << c.freq;
        EXPECT_EQ(engine.current().bandCode(), c.code) << c.freq;
    }
}

TEST_F(EngineTest, ErrorLogLines) {
    engine.beginConversion(LogFormat::Adif, false);
    spec.fileName = "/home/ham/in.adi";
    qso("DL1QQX", "20030415", "");  // no time
    engine.endRecord(spec);
    qso("", "20030415", "1200");  // no call
    engine.endRecord(spec);
    qso("DL/1?X", "20031315", "2460", "13", "XYZ");
    engine.endRecord(spec);
    qso("K1ABC", "20030415", "1200");  // fine
    engine.endRecord(spec);
    // The first batch is discarded, and the record started by setCall("X") is dropped by the next
    // beginConversion. The expected log numbers the second batch from 1.
    engine.beginConversion(LogFormat::Adif, false);  // everything above is forgotten
    engine.setCall("X");
    // Four header lines come first. Each bad QSO then gets one line with fixed-width columns, and
    // every problem is followed by a space. The failing date shows only its first two characters,
    // and the clean fourth QSO writes no line.
    const std::vector<std::string> expected = {
        "KQ7 Error log for file: /home/ham/in.adi",
        "",
        "QSO # |Call            |Date    |Time|Band  |Mode        |Problem",
        "------+----------------+--------+----+------+------------+--------------------------",
        "     1|DL1QQX          |20030415|    |20m   |SSB         |wrong time ",
        "     2|                |20030415|1200|20m   |SSB         |wrong call ",
        "     3|DL/1?X          |20      |2460|13    |XYZ         |wrong call wrong date "
        "wrong time unknown band unknown mode ",
    };
    engine.beginConversion(LogFormat::Adif, false);
    qso("DL1QQX", "20030415", "");
    engine.endRecord(spec);
    qso("", "20030415", "1200");
    engine.endRecord(spec);
    qso("DL/1?X", "20031315", "2460", "13", "XYZ");
    engine.endRecord(spec);
    qso("K1ABC", "20030415", "1200");
    engine.endRecord(spec);
    EXPECT_EQ(engine.errorLog(), expected);
    // Three bad records give three errors. All four count as read, and only one as read OK.
    EXPECT_EQ(engine.errorCount, 3);
    EXPECT_EQ(engine.qsosRead, 4);
    EXPECT_EQ(engine.qsosReadOk, 1);
}

TEST_F(EngineTest, CallOrderRecordWithoutTimeIsOnlyWrongTime) {
    engine.beginConversion(LogFormat::OwnLog, false);
    qso("DL1QQX", "20030415", "");
    engine.endRecord(spec);
    ASSERT_EQ(engine.errorLog().size(), 5u);
    // Index 4 is the first line after the header. Column 58 is where the problem text starts: 7
    // for the number and bar, then 17 for the call, 9 for the date, 5 for the time, 7 for the band
    // and 13 for the mode.
    EXPECT_EQ(engine.errorLog()[4].substr(58), "wrong time ");
}

TEST_F(EngineTest, ReportNormalisation) {
    struct Case {
        const char* mode;
        const char* report;
        bool option2, option3;
        const char* expected;
    };
    // Here option2 is removeContestExchanges and option3 is standardReports. With removal, 599001
    // becomes 599, "599 12" becomes 599 and 5914 becomes 59, while R57, 57A and 59+20 are kept.
    // With standard reports, an empty or 339 CW report becomes 599 and an empty SSB report becomes
    // 59. "5/9" becomes 59 and 5NN becomes 5 with no option set.
    const Case cases[] = {
        {"CW", "599001", true, false, "599"},   {"CW", "599001", false, false, "599001"},
        {"CW", "5NN", false, false, "5"},       {"CW", "5NN", true, false, "5"},
        {"SSB", "R57", true, false, "R57"},     {"SSB", "57A", true, false, "57A"},
        {"CW", "579A", true, false, "579A"},    {"SSB", "59+20", true, false, "59+20"},
        {"SSB", "5914", true, false, "59"},     {"SSB", "", false, true, "59"},
        {"CW", "", false, true, "599"},         {"CW", "339", false, true, "599"},
        {"RTTY", "599 12", true, false, "599"}, {"FM", "5/9", false, false, "59"},
    };
    for (const auto& c : cases) {
        engine.beginConversion(LogFormat::Adif, false);
        spec.removeContestExchanges = c.option2;
        spec.standardReports = c.option3;
        qso("DL1QQX", "20030415", "1200", "20m", c.mode);
        engine.setReportSent(c.report);
        engine.endRecord(spec);
        auto records = stored();
        ASSERT_EQ(records.size(), 1u);
        // Normalising happens in endRecord, so the stored record must be made current again to
        // read the result.
        engine.makeCurrent(0);
        EXPECT_EQ(engine.getField("RSTS", true, ""), c.expected) << c.mode << " " << c.report;
        // Clearing the list lets the next case again find exactly one record.
        engine.records().clear();
    }
}

TEST_F(EngineTest, DateRangeAndNotSentFilter) {
    struct Case {
        const char* from;
        const char* to;
        bool option1;
        const char* date;
        const char* qslSent;
        bool kept;
    };
    // A bare year bounds the whole year: from 2003 drops 20021231 and to 2003 keeps 20031231.
    // onlyUnsentQsos drops records whose QSL sent flag is Y or B.
    const Case cases[] = {
        {"2003", "", false, "20030101", "N", true},
        {"2003", "", false, "20021231", "N", false},
        {"", "2003", false, "20031231", "N", true},
        {"", "2003", false, "20040101", "N", false},
        {"200305", "200306", false, "20030615", "N", true},
        {"", "", true, "20030101", "N", true},
        {"", "", true, "20030101", "Y", false},
        {"", "", true, "20030101", "B", false},
    };
    for (const auto& c : cases) {
        engine.beginConversion(LogFormat::Adif, false);
        spec.dateFrom = c.from;
        spec.dateTo = c.to;
        spec.onlyUnsentQsos = c.option1;
        qso("DL1QQX", c.date, "1200");
        engine.setQslSent(c.qslSent);
        engine.endRecord(spec);
        EXPECT_EQ(engine.qsosReadOk, c.kept ? 1 : 0) << c.date;
        EXPECT_EQ(engine.qsosRead, 1);
        // errorCount reads -1 here with no failing record, even though the filter dropped some.
        EXPECT_EQ(engine.errorCount, -1);  // filtered records are no errors
        engine.records().clear();
    }
}

TEST_F(EngineTest, DuplicatesAndTheKeyMergeOfInputs) {
    struct Case {
        kq::convert::WriteMode mode;
        bool importDupes;
        std::vector<std::string> expectedReports;  // RSTS of the stored records
    };
    // With UpdateFromSource, the second input's report 57 replaces 55. With NoUpdateFromSource the
    // first one stays. Overwrite keeps both. The K1ABC QSO is equal in both inputs, so it is
    // stored once unless importDupes is on under Overwrite.
    const Case cases[] = {
        {kq::convert::WriteMode::UpdateFromSource, false, {"57", "59"}},
        {kq::convert::WriteMode::NoUpdateFromSource, false, {"55", "59"}},
        {kq::convert::WriteMode::Overwrite, false, {"55", "57", "59"}},
        {kq::convert::WriteMode::Overwrite, true, {"55", "57", "59", "59"}},
    };
    for (const auto& c : cases) {
        // Set before beginConversion, as the other fields are.
        engine.settings().importDupes = c.importDupes;
        engine.beginConversion(LogFormat::Adif, false);
        engine.writeMode = c.mode;
        // logsRead tells the engine which input the following records come from.
        engine.logsRead = 1;
        qso("DL1QQX", "20030415", "1200");
        engine.setReportSent("55");
        engine.endRecord(spec);
        qso("K1ABC", "20030415", "1300");
        engine.setReportSent("59");
        engine.endRecord(spec);
        engine.logsRead = 2;  // the second input has the same DL1QQX QSO
        qso("DL1QQX", "20030415", "1200");
        engine.setReportSent("57");
        engine.endRecord(spec);
        qso("k1abc", "20030415", "1300");  // equal to the first input's record
        engine.setReportSent("59");
        engine.endRecord(spec);
        std::vector<std::string> reports;
        auto records = stored();
        for (std::size_t i = 0; i < records.size(); ++i) {
            engine.makeCurrent(i);
            reports.push_back(engine.getField("RSTS", true, ""));
        }
        // Sorted so the check does not depend on list order.
        std::sort(reports.begin(), reports.end());
        EXPECT_EQ(reports, c.expectedReports) << static_cast<int>(c.mode) << c.importDupes;
        engine.records().clear();
    }
}

TEST_F(EngineTest, RecordListSortsCaseInsensitivelyWithSeparatorFirst) {
    engine.beginConversion(LogFormat::OwnLog, false);
    // The calls go in unsorted and partly in lower case. The list is expected to come out in
    // sorted order.
    for (const char* call : {"DL1QQXA", "dl1qqx", "DL1QQ", "9A1A", "A1", "DL1QQX/P"}) {
        qso(call, "20030415", "1200");
        engine.endRecord(spec);
    }
    std::vector<std::string> calls;
    auto records = stored();
    for (std::size_t i = 0; i < records.size(); ++i) {
        engine.makeCurrent(i);
        calls.push_back(engine.getField("CALL", true, ""));
    }
    // In plain byte order '|' sorts after 'A' and '/', which would put DL1QQX after DL1QQXA. Here
    // the separator sorts first, so the shorter call comes first.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"9A1A", "A1", "DL1QQ", "DL1QQX", "DL1QQX/P", "DL1QQXA"}));
}

TEST_F(EngineTest, OverrideCommentAndTaggedValuesWithBraces) {
    spec.comment = "  from contest  ";
    spec.fileName = "/nonexistent/x.adi";
    spec.format = LogFormat::Adif;
    engine.beginConversion(LogFormat::Adif, false);
    // readLog takes the LogSpec comment before trying to open the file, so the override stays set
    // after the failure.
    EXPECT_FALSE(engine.readLog(spec));  // sets the override comment, then fails to open
    EXPECT_NE(engine.lastError().find("/nonexistent/x.adi"), std::string::npos);
    qso("DL1QQX", "20030415", "1200");
    engine.endRecord(spec);
    qso("K1ABC", "20030415", "1200");
    engine.setComment("own words");
    engine.setManager("A}{14:B");
    engine.endRecord(spec);
    auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    engine.makeCurrent(0);
    // Both records get the trimmed override comment, including the one given its own comment.
    EXPECT_EQ(engine.getField("COMM", true, ""), "from contest");
    engine.makeCurrent(1);
    EXPECT_EQ(engine.getField("COMM", true, ""), "from contest");
    // A value with braces and a colon reads back unchanged.
    EXPECT_EQ(engine.getField("QMGR", true, ""), "A}{14:B");
    EXPECT_EQ(engine.getField("FREQ", true, ""), "");
}

TEST_F(EngineTest, UnreadableFormatsFailCleanly) {
    // Each number is cast to LogFormat as is, and readLog must return false without throwing.
    for (int format : {1, 25, 36, 43, 99}) {
        LogSpec s;
        s.format = static_cast<LogFormat>(format);
        s.fileName = "/nonexistent";
        engine.beginConversion(LogFormat::Adif, false);
        EXPECT_FALSE(engine.readLog(s)) << format;
    }
    engine.beginConversion(LogFormat::Adif, false);
    qso("DL1QQX", "20030415", "1200");
    engine.endRecord(spec);
    const kq::test::TempFolder folder;
    LogSpec out;
    out.format = LogFormat::CtRes;  // read only: no writer
    out.fileName = folder.file("never.RES");
    // A read-only output format has no writer. writeLog returns false, and the stored records are
    // gone afterwards.
    EXPECT_FALSE(engine.writeLog(out));
    EXPECT_TRUE(engine.records().empty());
}

TEST_F(EngineTest, ProgressIsReportedEveryStep) {
    struct Case {
        int count;
        int expectedEvents;
    };
    // 100 records give 20 events, one per 5. 7000 records give 100, one per 70.
    for (const Case c : {Case{100, 20}, Case{7000, 100}}) {
        engine.beginConversion(LogFormat::Adif, true);
        LogSpec s;
        s.fileName = "/nonexistent";
        s.format = LogFormat::Adif;
        // Called on a missing file only to reset progress; qsoCount is set afterwards so it sizes
        // the steps.
        engine.readLog(s);  // resets the progress state
        s.qsoCount = c.count;
        ui.eventsProcessed = 0;
        for (int i = 0; i < c.count; ++i) {
            qso("DL1QQX", "20030415", "1200");
            engine.endRecord(s);
        }
        EXPECT_EQ(ui.eventsProcessed, c.expectedEvents) << c.count;
        EXPECT_EQ(engine.qsosToRead, c.count);
    }
}

}  // namespace
