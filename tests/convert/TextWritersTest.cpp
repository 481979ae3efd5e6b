// The ASCII, Cabrillo and log-search writers, and KQ reading its own
// Cabrillo files back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/CabrilloLog.h"
#include "convert/ConversionEngine.h"
#include "convert/TextLogWriter.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::convert::TextLogWriter;
using kq::test::readFile;
using kq::test::TempFolder;
namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::string>;

// Runs command through the shell and returns all it writes to standard output; if the pipe cannot
// be opened the result is empty, which is also how a missing python3 shows.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

class TextWritersTest : public ::testing::Test {
  protected:
    TempFolder folder;
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine{ui, {}};
    LogSpec in;

    // Temporary files of the writers go to this test's own folder.
    void SetUp() override { engine.settings().tmpPath = folder.str(); }

    // Starts a conversion towards output; in names the input for the records that qso ends with
    // it.
    void begin(LogFormat output) {
        engine.beginConversion(output, false);
        in.fileName = "input.adi";
    }

    // A QSO: call, date, time, band, mode, then further fields by code.
    void qso(const std::string& call, const std::string& date, const std::string& time,
             const std::string& band, const std::string& mode, const Values& more = {}) {
        // The five main fields are set in this order before the extra ones; more is a map, so
        // extra fields are set in code order, with any dates among them read as yyyymmdd.
        engine.setCall(call);
        engine.setDate(date, "yyyymmdd");
        engine.setTime(time);
        engine.setBand(band);
        engine.setMode(mode);
        for (const auto& [code, value] : more) engine.setFieldByName(value, code, "yyyymmdd");
        // endRecord adds the QSO to the engine's list, with in as its source.
        engine.endRecord(in);
    }

    // Defaults every test starts from: own call Q9LUM, yyyymmdd dates, ';' as delimiter and text
    // type 0; each test changes what it checks.
    LogSpec output(LogFormat format, const std::string& name) {
        LogSpec out;
        out.format = format;
        out.fileName = folder.file(name);
        out.callSign = "Q9LUM";
        out.dateFormat = "yyyymmdd";
        out.delimiter = ';';
        out.textType = 0;
        return out;
    }

    // The records of the engine's list, field by field.
    std::vector<Values> records(const std::vector<std::string>& codes) {
        std::vector<Values> list;
        // The list is finished before it is counted and walked, as the Cabrillo read-back does
        // with its own engine.
        engine.records().finish();
        for (std::size_t i = 0; i < engine.recordCount(); ++i) {
            engine.makeCurrent(i);
            Values v;
            // Each field is taken as the engine gives it as text, with dates as yyyymmdd, so
            // written and read-back lists compare the same way.
            for (const auto& code : codes) v[code] = engine.getField(code, true, "yyyymmdd");
            list.push_back(v);
        }
        return list;
    }
};

// Splits on CRLF only; text after the last CRLF is dropped, so a writer that ends a line
// differently shows as a missing line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> l;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        l.push_back(text.substr(start, end - start));
    return l;
}

// ---------------------------------------------------------------- ASCII

TEST_F(TextWritersTest, FixedWidthColumnsAndHeader) {
    begin(LogFormat::TextByDate);
    qso("DL1QQX", "20030415", "1234", "20m", "SSB", {{"COMM", "nice signal"}});
    qso("K1ABC", "20030416", "0000", "40m", "CW");
    LogSpec out = output(LogFormat::TextByDate, "fixed.txt");
    // Text type 1 with no delimiter gives fixed-width columns, and headerRows adds one row of
    // field codes.
    out.textType = 1;
    out.delimiter = 0;
    out.headerRows = 1;
    out.fields = {"COMM", "CALL", "DATE"};
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    const auto l = lines(readFile(out.fileName));
    ASSERT_EQ(l.size(), 3u);
    // The widths follow from the expected text: COMM takes 60 characters, CALL 16 and DATE 8, with
    // each value and header code padded with blanks; K1ABC's empty comment is 60 blanks.
    EXPECT_EQ(l[0], "COMM" + std::string(56, ' ') + "CALL" + std::string(12, ' ') + "DATE    ");
    EXPECT_EQ(l[1],
              "nice signal" + std::string(49, ' ') + "DL1QQX" + std::string(10, ' ') + "20030415");
    EXPECT_EQ(l[2], std::string(60, ' ') + "K1ABC" + std::string(11, ' ') + "20030416");
}

TEST_F(TextWritersTest, DelimitedWithAndWithoutQualifier) {
    struct Case {
        char qualifier;
        const char* expected;
    };
    // A qualifier inside a value is doubled; without a qualifier a value
    // holding the delimiter is put in double quotes, others stay bare.
    const std::vector<Case> cases = {
        {'"', "\"DL1QQX\";\"15.04.2003\";\"20m\";\"a;b \"\"c\"\"\";\"59\""},
        {'\'', "'DL1QQX';'15.04.2003';'20m';'a;b \"c\"';'59'"},
        {0, "DL1QQX;15.04.2003;20m;\"a;b \"\"c\"\"\";59"},
    };
    // With a double-quote qualifier every value is quoted and inner double quotes are doubled;
    // with a single-quote qualifier the double quotes inside stay as they are.
    for (const auto& c : cases) {
        begin(LogFormat::TextByDate);
        qso("DL1QQX", "20030415", "1234", "20m", "SSB", {{"COMM", "a;b \"c\""}, {"RSTS", "59"}});
        LogSpec out = output(LogFormat::TextByDate, "delimited.txt");
        // dd.mm.yyyy makes the date 15.04.2003 in every case.
        out.dateFormat = "dd.mm.yyyy";
        out.qualifier = c.qualifier;
        out.fields = {"CALL", "DATE", "BAND", "COMM", "RSTS"};
        ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
        EXPECT_EQ(readFile(out.fileName), std::string(c.expected) + "\r\n") << int(c.qualifier);
    }
    // Without a qualifier, a value beginning with a double quote is also quoted, with its quotes
    // doubled, while one with quotes only inside stays bare.
    EXPECT_EQ(TextLogWriter::quoted("\"quoted\" start", 0, ';'), "\"\"\"quoted\"\" start\"");
    EXPECT_EQ(TextLogWriter::quoted("in \"middle\"", 0, ';'), "in \"middle\"");
}

TEST_F(TextWritersTest, FrequencyInMhzReplacesTheBandWhereKnown) {
    // bandOrMhz 0 writes the band; 1 writes FREQ in MHz where a QSO has one and the band
    // otherwise.
    for (int bandOrMhz : {0, 1}) {
        begin(LogFormat::TextByCall);
        qso("DL1QQX", "20030415", "1234", "20m", "SSB", {{"FREQ", "14.195"}});
        qso("EA5KB", "20030415", "1235", "80m", "CW", {{"FREQ", "3525"}});  // in kHz
        qso("K1ABC", "20030416", "0000", "40m", "CW");
        qso("W1AW", "20030416", "0001", "2m", "FM", {{"FREQ", "145.5"}});
        LogSpec out = output(LogFormat::TextByCall, "bands.txt");
        out.bandOrMhz = bandOrMhz;
        out.fields = {"CALL", "BAND"};
        ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
        // 3525, given in kHz, comes out as 3.525; K1ABC has no FREQ and keeps 40m under both
        // settings.
        EXPECT_EQ(readFile(out.fileName),
                  bandOrMhz == 0 ? "DL1QQX;20m\r\nEA5KB;80m\r\nK1ABC;40m\r\nW1AW;2m\r\n"
                                 : "DL1QQX;14.195\r\nEA5KB;3.525\r\nK1ABC;40m\r\nW1AW;145.5\r\n");
    }
}

TEST_F(TextWritersTest, PythonCsvReadsTheSameValues) {
    // The test is skipped where the shell finds no python3.
    if (run("command -v python3").empty()) GTEST_SKIP() << "python3 is not installed";
    const std::vector<std::string> codes = {"CALL", "DATE", "TIME", "BAND", "MODE",
                                            "RSTS", "COMM", "QMGR", "FREQ"};
    // Runs once with double quotes as qualifier and once with none, each against values holding
    // commas, semicolons and quotes.
    for (char qualifier : {'"', '\0'}) {
        begin(LogFormat::TextByDate);
        qso("DL1QQX", "20030415", "1234", "20m", "SSB",
            {{"COMM", "said \"hi\"; QRZ, 5W"}, {"FREQ", "14.195"}, {"RSTS", "59"}});
        qso("K1ABC", "20030416", "0000", "40m", "CW", {{"COMM", "\"quoted\", then more"}});
        qso("W1AW/P", "20030417", "2359", "70cm", "FM", {{"QMGR", "VE3ABC"}});
        // The expected values are taken from the engine's own records before writing, so the test
        // checks that CSV reading returns what the engine holds.
        const std::vector<Values> expected = records(codes);
        LogSpec out = output(LogFormat::TextByDate, "export.csv");
        out.delimiter = ',';
        out.qualifier = qualifier;
        out.headerRows = 1;
        out.fields = codes;
        ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
        // The script prints each row as key=value pairs joined by the character \x1f, one row per
        // line, so commas and quotes in values cannot clash with the separator; the file is read
        // as cp1252.
        const std::string script =
            folder.write("read.py",
                         "import csv, sys\n"
                         "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                         "    for row in csv.DictReader(f):\n"
                         "        print('\\x1f'.join(k + '=' + v for k, v in row.items()))\n");
        // Standard error is merged in, so a Python failure shows in the message of the size check.
        const std::string parsed = run("python3 " + script + " " + out.fileName + " 2>&1");
        std::vector<std::string> rows;
        for (std::size_t start = 0, nl; (nl = parsed.find('\n', start)) != std::string::npos;
             start = nl + 1)
            rows.push_back(parsed.substr(start, nl - start));
        ASSERT_EQ(rows.size(), expected.size()) << parsed;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string want;
            for (const auto& code : codes)
                want += (want.empty() ? "" : "\x1f") + code + "=" + expected[i].at(code);
            EXPECT_EQ(rows[i], want) << int(qualifier);
        }
    }
}

// ---------------------------------------------------------------- Cabrillo

TEST_F(TextWritersTest, CabrilloHeaderAndQsoLine) {
    begin(LogFormat::Cabrillo);
    qso("DL1QQX", "20030415", "1234", "20m", "SSB", {{"RSTS", "59"}, {"RSTR", "57"}});
    LogSpec out = output(LogFormat::Cabrillo, "contest.log");
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    // With no FREQ, the QSO line gives 14000 for 20m and PH for SSB; CALLSIGN and OPERATORS carry
    // the own call, while the other header values stay empty.
    EXPECT_EQ(
        readFile(out.fileName),
        "START-OF-LOG: \r\nARRL-SECTION: DX\r\nCONTEST: \r\nCALLSIGN: Q9LUM\r\n"
        "CATEGORY: \r\nCLAIMED-SCORE: \r\nOPERATORS: Q9LUM\r\nCLUB: \r\nNAME: \r\n"
        "ADDRESS: \r\nADDRESS: \r\nADDRESS: \r\nADDRESS: \r\nSOAPBOX: \r\n"
        //        freq  mo date       time own call      rst exch   call          rst exch   t
        "QSO: 14000 PH 2003-04-15 1234 Q9LUM         59         DL1QQX        57         0\r\n"
        "END-OF-LOG: \r\n");
}

TEST_F(TextWritersTest, CabrilloFrequencyAndModeTexts) {
    struct Case {
        const char* band;
        const char* mode;
        const char* frequency;  // FREQ of the QSO, "" for none
        const char* expected;   // columns 6 to 14
    };
    // Columns 6 to 14 hold the frequency right-aligned in five characters, a blank and the mode in
    // two. Bands without FREQ give a fixed text (1800, 144, 1.2G, SAT), 60m gives blanks, PSK31
    // gives DG, and a six-digit FREQ such as 144300 takes the column's leading blank.
    const std::vector<Case> cases = {
        {"160m", "CW", "", " 1800 CW "},       {"80m", "SSB", "", " 3500 PH "},
        {"30m", "RTTY", "", "10100 RY "},      {"20m", "AM", "14.286", "14286 AM "},
        {"6m", "FM", "", "50100 FM "},         {"2m", "FM", "", "  144 FM "},
        {"2m", "SSB", "144.300", "144300 PH"}, {"70cm", "CW", "", "  432 CW "},
        {"23cm", "SSB", "", " 1.2G PH "},      {"SAT", "SSB", "", "  SAT PH "},
        {"60m", "PSK31", "", "      DG "},     {"40m", "CW", "7025", " 7025 CW "},
    };
    for (const auto& c : cases) {
        begin(LogFormat::Cabrillo);
        Values more;
        // A FREQ field is set only for cases that give one.
        if (*c.frequency) more["FREQ"] = c.frequency;
        qso("DL1QQX", "20030415", "1234", c.band, c.mode, more);
        LogSpec out = output(LogFormat::Cabrillo, "texts.log");
        ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
        const auto l = lines(readFile(out.fileName));
        // Fourteen header lines, the QSO line at index 14, then END-OF-LOG.
        ASSERT_EQ(l.size(), 16u);
        EXPECT_EQ(l[14].substr(5, 9), c.expected) << c.band << " " << c.mode;
    }
}

TEST_F(TextWritersTest, CabrilloWrittenByKqIsReadBackTheSame) {
    // The eleven QSOs cover FREQ given and missing, reports like 59+20, and calls of 12, 13 and 15
    // characters, which must all read back unchanged.
    const std::vector<std::string> codes = {"CALL", "DATE", "TIME", "BAND",
                                            "MODE", "RSTS", "RSTR", "FREQ"};
    begin(LogFormat::Cabrillo);
    qso("DL1QQX", "20030415", "1234", "20m", "SSB", {{"RSTS", "59"}, {"RSTR", "57"}});
    qso("K1ABC", "20030416", "0000", "80m", "CW", {{"RSTS", "599"}, {"RSTR", "579"}});
    qso("VE3ABC", "20030416", "0001", "30m", "RTTY", {{"FREQ", "10.142"}, {"RSTS", "599"}});
    qso("W1AW", "20030417", "2359", "2m", "FM", {{"RSTR", "59"}});
    qso("EA5KB", "20030418", "0815", "70cm", "SSB", {{"FREQ", "432.2"}});
    qso("OH2BH", "20030418", "0816", "SAT", "SSB");
    qso("PA3ABC", "20030418", "0817", "23cm", "CW");
    qso("VK9ABCD/MM12", "20030419", "1200", "15m", "AM", {{"FREQ", "21.4"}});    // 12 characters
    qso("DL/VK9ABCD/PP", "20030419", "1201", "10m", "FM", {{"RSTS", "59"}});     // 13
    qso("VK9ABCDEF/MM123", "20030419", "1202", "10m", "CW", {{"RSTR", "599"}});  // 15
    qso("JA1ABC", "20030419", "1203", "6m", "SSB", {{"RSTS", "59+20"}, {"RSTR", "59+10"}});
    // Values are taken before writing and compared with what the reading engine ends up with.
    const std::vector<Values> written = records(codes);
    LogSpec out = output(LogFormat::Cabrillo, "roundtrip.log");
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();

    // A second engine reads the file, so nothing of the writer's list can leak into the result.
    ConversionEngine reader{ui, {}};
    reader.beginConversion(LogFormat::Adif, false);
    LogSpec spec;
    spec.fileName = out.fileName;
    spec.format = LogFormat::Cabrillo;
    ASSERT_TRUE(reader.readLog(spec)) << reader.lastError();
    // The own call comes back from the header, and all eleven QSO lines count as read and as
    // valid.
    EXPECT_EQ(spec.callSign, "Q9LUM");
    EXPECT_EQ(spec.qsoCount, 11);
    EXPECT_EQ(reader.qsosReadOk, 11) << (reader.errorLog().empty() ? "" : reader.errorLog().back());
    reader.records().finish();
    std::vector<Values> read;
    for (std::size_t i = 0; i < reader.recordCount(); ++i) {
        reader.makeCurrent(i);
        Values v;
        for (const auto& code : codes) v[code] = reader.getField(code, true, "yyyymmdd");
        read.push_back(v);
    }
    // Every listed field, including band and FREQ, must come back as it was written.
    EXPECT_EQ(read, written);
}

TEST_F(TextWritersTest, CabrilloLinesOfOtherProgramsAndOlderKq) {
    struct Case {
        const char* line;
        Values expected;  // CALL BAND MODE RSTS RSTR FREQ
    };
    // Each line gets its own file and its own reading engine; FREQ is expected only where the line
    // holds a frequency in kHz, while band designators such as 144, 70C and 2.3G give the band
    // alone.
    const std::vector<Case> cases = {
        // Template columns with an exchange: the sent report is cut at the blank.
        {"QSO:  3799 PH 1999-03-06 0711 HC8N          59  001    W1AW          59  001    0",
         {{"CALL", "W1AW"},
          {"BAND", "80m"},
          {"MODE", "SSB"},
          {"RSTS", "59"},
          {"RSTR", "59"},
          {"FREQ", "3.799"}}},
        {"QSO: 14025 CW 2003-04-15 1234 Q9LUM         599 001    DL1QQX        599 014    ",
         {{"CALL", "DL1QQX"},
          {"BAND", "20m"},
          {"MODE", "CW"},
          {"RSTS", "599"},
          {"RSTR", "599"},
          {"FREQ", "14.025"}}},
        // Blank-separated words, with and without a transmitter number.
        {"qso: 7012 CW 2003-04-15 1234 Q9LUM 599 14 K1ABC 579 05",
         {{"CALL", "K1ABC"},
          {"BAND", "40m"},
          {"MODE", "CW"},
          {"RSTS", "599"},
          {"RSTR", "579"},
          {"FREQ", "7.012"}}},
        {"QSO: 21200 RY 2003-04-15 1234 Q9LUM 599 K1ABC 579 1",
         {{"CALL", "K1ABC"},
          {"BAND", "15m"},
          {"MODE", "RTTY"},
          {"RSTS", "599"},
          {"RSTR", "579"},
          {"FREQ", "21.2"}}},
        // Band designators and the band texts of older KQ files.
        {"QSO: 144 FM 2003-04-15 1234 Q9LUM 59 W1AW 57",
         {{"CALL", "W1AW"},
          {"BAND", "2m"},
          {"MODE", "FM"},
          {"RSTS", "59"},
          {"RSTR", "57"},
          {"FREQ", ""}}},
        {"QSO:   70C PH 2003-04-15 1234 Q9LUM         59         W1AW             57         0",
         {{"CALL", "W1AW"},
          {"BAND", "70cm"},
          {"MODE", "SSB"},
          {"RSTS", "59"},
          {"RSTR", "57"},
          {"FREQ", ""}}},
        {"QSO: 2.3G CW 2003-04-15 1234 Q9LUM 599 W1AW 599",
         {{"CALL", "W1AW"},
          {"BAND", "13cm"},
          {"MODE", "CW"},
          {"RSTS", "599"},
          {"RSTR", "599"},
          {"FREQ", ""}}},
    };
    for (const auto& c : cases) {
        // A minimal file: a version in START-OF-LOG, a Callsign header in mixed case with blanks
        // around the call, one QSO line and END-OF-LOG.
        const std::string file =
            folder.write("other.log", "START-OF-LOG: 3.0\r\nCallsign:  Q9LUM \r\n" +
                                          std::string(c.line) + "\r\nEND-OF-LOG:\r\n");
        ConversionEngine reader{ui, {}};
        reader.beginConversion(LogFormat::Adif, false);
        LogSpec spec;
        spec.fileName = file;
        spec.format = LogFormat::Cabrillo;
        ASSERT_TRUE(reader.readLog(spec)) << reader.lastError();
        ASSERT_EQ(reader.qsosReadOk, 1) << c.line;
        EXPECT_EQ(spec.qsoCount, 1) << c.line;
        // The blanks around the header's call are not part of the own call.
        EXPECT_EQ(spec.callSign, "Q9LUM");
        reader.records().finish();
        reader.makeCurrent(0);
        Values got;
        for (const auto& [code, value] : c.expected)
            got[code] = reader.getField(code, true, "yyyymmdd");
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

// ---------------------------------------------------------------- log search

TEST_F(TextWritersTest, LogSearchLogWithDatesAndCompressedTimes) {
    begin(LogFormat::LogSearchWithDates);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    qso("K1ABC", "20030415", "1205", "70cm", "CW");
    qso("EA5KB", "20030415", "1215", "SAT", "FM");
    qso("W1AW", "20030415", "1215", "10m", "RTTY");
    qso("VE3ABC", "20030415", "1300", "2m", "PSK31");
    qso("9A1A", "20030416", "1301", "23cm", "SSTV");
    qso("OH2BH", "20030416", "1301", "1.25m", "PKT");
    LogSpec out = output(LogFormat::LogSearchWithDates, "search.log");
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    // Traced from the expected text: a DATE line in yymmdd opens each new date. A time is written
    // whole at first and at each new hour; within the same hour only the minutes are written,
    // without a leading zero (1205 gives 5, 1215 gives 15, 1301 gives 1 even after a date line);
    // an unchanged time is left out. Bands and modes are short (70c, 23c, S, C, F, R, P, T), with
    // PKT spelled out.
    EXPECT_EQ(readFile(out.fileName),
              "DATE 030415\r\nDL1QQX 20 S 1200\r\nK1ABC 70c C 5\r\nEA5KB SAT F 15\r\n"
              "W1AW 10 R\r\nVE3ABC 2 P 1300\r\nDATE 030416\r\n9A1A 23c T 1\r\nOH2BH 1.25 PKT\r\n");

    begin(LogFormat::LogSearch);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    qso("K1ABC", "20030416", "1205", "70cm", "CW");
    out = output(LogFormat::LogSearch, "plain.log");
    out.headerRows = 1;  // the format decides, not the option
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    // The plain format writes neither dates nor times, whatever headerRows says.
    EXPECT_EQ(readFile(out.fileName), "DL1QQX 20 S\r\nK1ABC 70c C\r\n");
}

TEST_F(TextWritersTest, LogSearchFilesOnePerInitial) {
    // The files go to a folder below the output folder, named after the own call with '/' replaced
    // by '_'; it already holds an old D.TXT and a page that must survive.
    const fs::path target = folder / "web" / "Q9LUM_P";
    fs::create_directories(target);
    kq::test::writeFile(target / "index.html", "the applet's page");
    kq::test::writeFile(target / "D.TXT", "an old list");
    begin(LogFormat::LogSearchApplet);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB", {{"COMM", "  first  "}});
    qso("DL2ABC", "20030415", "1201", "40m", "CW");
    qso("9A1A", "20030415", "1202", "2m", "FM");
    qso("4X4AB", "20030415", "1203", "2m", "FM");
    LogSpec out = output(LogFormat::LogSearchApplet, "web/");
    out.callSign = "Q9LUM/P";
    out.qualifier = '\'';
    out.dateFormat = "dd.mm.yy";
    out.fields = {"CALL", "BAND", "MODE", "DATE", "COMM"};
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    int files = 0;
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        files += fs::is_regular_file(target / (std::string(1, c) + ".TXT"));
    }
    // One file per digit and letter, 36 in all, written even when empty, as A.TXT shows.
    EXPECT_EQ(files, 36);
    // Values are wrapped in the qualifier, band and mode are padded to five characters, the date
    // is in dd.mm.yy and the comment is trimmed; the old D.TXT is replaced.
    EXPECT_EQ(readFile(target / "D.TXT"),
              "'DL1QQX' '20m  ' 'SSB  ' '15.04.03' 'first'\r\n"
              "'DL2ABC' '40m  ' 'CW   ' '15.04.03' ''\r\n");
    EXPECT_EQ(readFile(target / "9.TXT"), "'9A1A' '2m   ' 'FM   ' '15.04.03' ''\r\n");
    EXPECT_EQ(readFile(target / "4.TXT"), "'4X4AB' '2m   ' 'FM   ' '15.04.03' ''\r\n");
    EXPECT_EQ(readFile(target / "A.TXT"), "");
    EXPECT_EQ(readFile(target / "index.html"), "the applet's page");
    // No temporary folder named after the call's folder is left behind, and index.html is
    // untouched.
    EXPECT_FALSE(fs::exists(folder / "web" / "Q9LUM_P.kqtmp"));

    // Without a qualifier the trailing blanks of a line go.
    begin(LogFormat::LogSearchApplet);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    out.qualifier = 0;
    out.fields = {"CALL", "MODE"};
    ASSERT_TRUE(engine.writeLog(out)) << engine.lastError();
    // The mode is still padded, but the line's trailing blanks are removed.
    EXPECT_EQ(readFile(target / "D.TXT"), "DL1QQX SSB\r\n");
}

// ---------------------------------------------------------------- failures

TEST_F(TextWritersTest, FailedWritesNameTheFileAndKeepWhatWasThere) {
    // A plain file, used below where a folder is needed.
    const std::string blocker = folder.write("plain-file", "not a folder");
    struct Case {
        LogFormat format;
        const char* name;
    };
    const std::vector<Case> cases = {{LogFormat::TextByDate, "out.txt"},
                                     {LogFormat::Cabrillo, "out.log"},
                                     {LogFormat::LogSearchWithDates, "out.log"}};
    for (const auto& c : cases) {
        // An existing export whose temporary name is taken keeps its bytes.
        const std::string target = folder.write(c.name, "the old export");
        // A folder at target.kqtmp takes the temporary name, so writing fails before the old
        // export is touched.
        fs::create_directory(target + ".kqtmp");
        begin(c.format);
        qso("DL1QQX", "20030415", "1200", "20m", "SSB");
        LogSpec out = output(c.format, c.name);
        out.fields = {"CALL"};
        EXPECT_FALSE(engine.writeLog(out));
        // The error message must name the file that was asked for.
        EXPECT_NE(engine.lastError().find(target), std::string::npos) << engine.lastError();
        EXPECT_EQ(readFile(target), "the old export");
        // Removed so the next case can use the same name.
        fs::remove(target + ".kqtmp");

        // A folder that is a plain file.
        begin(c.format);
        qso("DL1QQX", "20030415", "1200", "20m", "SSB");
        // A path below a plain file cannot be created.
        out.fileName = blocker + "/" + c.name;
        EXPECT_FALSE(engine.writeLog(out));
        EXPECT_NE(engine.lastError().find(out.fileName), std::string::npos) << engine.lastError();
    }

    // A call that names no file ends the log-search files; the earlier
    // folder stays as it was.
    const fs::path target = folder / "Q9LUM";
    fs::create_directories(target);
    kq::test::writeFile(target / "D.TXT", "DL1QQX");
    begin(LogFormat::LogSearchApplet);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    qso("/K1ABC", "20030415", "1201", "20m", "SSB");
    // An empty name puts the call's folder directly in the test folder, here Q9LUM.
    LogSpec out = output(LogFormat::LogSearchApplet, "");
    out.fields = {"CALL"};
    EXPECT_FALSE(engine.writeLog(out));
    // A call starting with '/' gives '/.TXT' as its file name, so the message names target//.TXT.
    EXPECT_NE(engine.lastError().find(target.string() + "//.TXT: no file for the call /K1ABC"),
              std::string::npos)
        << engine.lastError();
    // The failed run leaves the old D.TXT, creates no A.TXT and leaves no Q9LUM.kqtmp.
    EXPECT_EQ(readFile(target / "D.TXT"), "DL1QQX");
    EXPECT_FALSE(fs::exists(target / "A.TXT"));
    EXPECT_FALSE(fs::exists(folder / "Q9LUM.kqtmp"));

    // A plain file where the call's folder belongs stays.
    begin(LogFormat::LogSearchApplet);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    // A user's file sits where the call's folder Q9LUM_P would go.
    const std::string plain = folder.write("Q9LUM_P", "a file of the user");
    out.callSign = "Q9LUM/P";
    EXPECT_FALSE(engine.writeLog(out));
    // The write fails with a message that the path is a file, and the file keeps its bytes.
    EXPECT_NE(engine.lastError().find(plain + ": is a file"), std::string::npos)
        << engine.lastError();
    EXPECT_EQ(readFile(plain), "a file of the user");

    // A folder for the files under a plain file.
    begin(LogFormat::LogSearchApplet);
    qso("DL1QQX", "20030415", "1200", "20m", "SSB");
    // The output folder itself lies below a plain file; the message names that file's path.
    out.fileName = blocker + "/web/";
    EXPECT_FALSE(engine.writeLog(out));
    EXPECT_NE(engine.lastError().find(blocker), std::string::npos) << engine.lastError();
}

}  // namespace
