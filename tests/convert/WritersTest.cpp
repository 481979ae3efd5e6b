#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "convert/AdifWriter.h"
#include "convert/ConversionEngine.h"
#include "convert/XmlLogWriter.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::test::readFile;
using kq::test::TempFolder;

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

class WritersTest : public ::testing::Test {
  protected:
    TempFolder folder;
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine{ui, {}};
    LogSpec in;

    void SetUp() override {
        engine.settings().tmpPath = folder.str();
        engine.beginConversion(LogFormat::Adif, false);
        in.fileName = "input.adi";
    }

    void qso(const std::string& call, const std::string& date, const std::string& time,
             const std::string& band, const std::string& mode,
             const std::map<std::string, std::string>& more = {}) {
        engine.setCall(call);
        engine.setDate(date, "yyyymmdd");
        engine.setTime(time);
        engine.setBand(band);
        engine.setMode(mode);
        for (const auto& [code, value] : more) engine.setFieldByName(value, code, "yyyymmdd");
        engine.endRecord(in);
    }

    void threeQsos() {
        qso("K1ABC", "20030416", "0000", "40m", "CW", {{"RSTS", "599"}, {"QSLS", "B"}});
        qso("DL1QQX", "20030415", "1234", "20m", "SSB",
            {{"RSTS", "59"},
             {"RSTR", "57"},
             {"QMGR", "W3HNK"},
             {"DATS", "20030501"},
             {"COMM", "a<b & \"c\" 'd' > e \xE9\x80"},
             {"FREQ", "14.195"},
             {"DXCC", "230"},
             {"SUBM", "USB"},
             {"QSLS", "Y"},
             {"QSLR", "Y"},
             {"DATR", "20030601"}});
        qso("EA5KB", "20030415", "1234", "2m", "BPSK", {{"QSLS", "!"}, {"MARK", "Y"}});
    }
};

TEST_F(WritersTest, AdifExportIsByteExact) {
    threeQsos();
    LogSpec out;
    out.fileName = folder.file("out.adi");
    out.format = LogFormat::Adif;
    ASSERT_TRUE(engine.writeLog(out));
    EXPECT_EQ(readFile(out.fileName),
              kq::convert::AdifWriter::header() +
                  "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M <mode:3>SSB "
                  "<submode:3>USB <rst_sent:2>59 <rst_rcvd:2>57 <qsl_sent:1>Y <qsl_rcvd:1>Y "
                  "<qsl_via:5>W3HNK <qslsdate:8:d>20030501 <qslrdate:8:d>20030601 "
                  "<comment:20>a<b & \"c\" 'd' > e \xE9\x80 <freq:6>14.195 <dxcc:3>230 <eor>\r\n"
                  "<call:5>EA5KB <qso_date:8:d>20030415 <time_on:4>1234 <band:2>2M <mode:5>PSK31 "
                  "<submode:4>BPSK <qsl_sent:1>Y <qsl_rcvd:1>N <eor>\r\n"
                  "<call:5>K1ABC <qso_date:8:d>20030416 <time_on:4>0000 <band:3>40M <mode:2>CW "
                  "<rst_sent:3>599 <qsl_sent:1>Y <qsl_rcvd:1>N <eor>\r\n");
    EXPECT_EQ(out.qsoCount, 3);
    EXPECT_EQ(engine.qsosWritten, 3);
    EXPECT_TRUE(engine.records().empty());
    EXPECT_FALSE(std::filesystem::exists(engine.errorLogFileName));
}

TEST_F(WritersTest, XmlExportWritesTheChosenFieldsEscaped) {
    threeQsos();
    LogSpec out;
    out.fileName = folder.file("out.xml");
    out.format = LogFormat::Xml;
    out.callSign = "Q9LUM";
    out.fields = {"CALL", "BAND", "COMM", "QMGR"};
    ASSERT_TRUE(engine.writeLog(out));
    const std::string xml = readFile(out.fileName);
    EXPECT_EQ(
        xml.substr(0, 135),
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<ADIF>\r\n<STN>\r\n"
        "  <MYCALL>Q9LUM</MYCALL>\r\n  <DATA-SOURCE>KQ7</DATA-SOURCE>\r\n</STN>\r\n<LOG>\r\n");
    EXPECT_NE(xml.find("<QSO>\r\n  <CALL>EA5KB</CALL>\r\n  <BAND>2m</BAND>\r\n  <COMMENT></COMMENT>"
                       "\r\n  <QSL_VIA></QSL_VIA>\r\n</QSO>\r\n"),
              std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 17), "</LOG>\r\n</ADIF>\r\n");

    // An independent XML parser reads it back with the original values.
    if (run("command -v python3").empty()) GTEST_SKIP() << "python3 is not installed";
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "for q in r.find('LOG'):\n"
        "    print('|'.join(c.tag + '=' + (c.text or '') for c in q).encode('utf-8').hex())\n";
    const std::string scriptFile = folder.write("check.py", script);
    std::string parsed = run("python3 " + scriptFile + " " + out.fileName + " 2>&1");
    auto unhex = [](const std::string& hex) {
        std::string s;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return s;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = parsed.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(unhex(parsed.substr(start, nl - start)));
    ASSERT_EQ(lines.size(), 3u) << parsed;
    EXPECT_EQ(
        lines[0],
        "CALL=DL1QQX|BAND=20m|COMMENT=a<b & \"c\" 'd' > e \xC3\xA9\xE2\x82\xAC|QSL_VIA=W3HNK");
    EXPECT_EQ(lines[1], "CALL=EA5KB|BAND=2m|COMMENT=|QSL_VIA=");
}

TEST_F(WritersTest, EmptyListWritesNothingAndSucceeds) {
    LogSpec out;
    out.fileName = folder.file("none.adi");
    out.format = LogFormat::Adif;
    EXPECT_TRUE(engine.writeLog(out));
    EXPECT_FALSE(std::filesystem::exists(out.fileName));
}

TEST_F(WritersTest, ErrorLogIsSavedEvenWhenTheWriterFails) {
    in.fileName = "/logs/input.adi";
    qso("K1ABC", "20030416", "", "40m", "CW");
    qso("DL1QQX", "20030415", "1234", "20m", "SSB");
    LogSpec out;
    out.fileName = folder.file("missing-folder/out.adi");  // cannot be created
    out.format = LogFormat::Adif;
    EXPECT_FALSE(engine.writeLog(out));
    EXPECT_NE(engine.lastError().find("out.adi"), std::string::npos);
    EXPECT_EQ(engine.errorLogFileName, folder.file("out_error.txt"));
    EXPECT_EQ(readFile(engine.errorLogFileName),
              "KQ7 Error log for file: /logs/input.adi\r\n\r\n"
              "QSO # |Call            |Date    |Time|Band  |Mode        |Problem\r\n"
              "------+----------------+--------+----+------+------------+----------------------"
              "----\r\n"
              "     1|K1ABC           |20030416|    |40m   |CW          |wrong time \r\n");
    EXPECT_TRUE(engine.errorLog().empty());
}

TEST_F(WritersTest, FailedExportLeavesTheOldFile) {
    const std::string target = folder.write("keep.adi", "old contents");
    std::filesystem::create_directory(target + ".kqtmp");  // the temporary name is taken
    qso("K1ABC", "20030416", "0000", "40m", "CW");
    LogSpec out;
    out.fileName = target;
    out.format = LogFormat::Adif;
    EXPECT_FALSE(engine.writeLog(out));
    EXPECT_EQ(readFile(target), "old contents");
}

// Every record KQ writes is read back by an independent ADIF parser with
// the same values.
TEST_F(WritersTest, IndependentParserReadsTheExport) {
    const std::string parser = std::string(KQ_SOURCE_DIR) + "/tests/convert/interop";
    if (run("command -v node").empty() ||
        !std::filesystem::exists(parser + "/node_modules/adif-parser-ts"))
        GTEST_SKIP() << "the ADIF parser is not installed (scripts/install-deps.sh)";
    threeQsos();
    qso("W1AW/P", "19991231", "2359", "70cm", "FM",
        {{"COMM",
          "<eor> inside, \xFC"
          "ber 100% <call:3>XXX"},
         {"QMGR", "VE3ABC"}});
    LogSpec out;
    out.fileName = folder.file("out.adi");
    out.format = LogFormat::Adif;
    ASSERT_TRUE(engine.writeLog(out));

    // What KQ wrote, field by field, from its own record lines.
    std::multimap<std::string, std::string> expected;
    {
        const std::string text = readFile(out.fileName);
        int record = 0;
        std::size_t pos = text.find("<eoh>");
        while ((pos = text.find('<', pos + 1)) != std::string::npos) {
            std::size_t gt = text.find('>', pos);
            std::string tag = text.substr(pos + 1, gt - pos - 1);
            if (tag == "eor") {
                ++record;
                continue;
            }
            std::size_t colon = tag.find(':');
            std::string name = tag.substr(0, colon);
            std::size_t len = std::stoul(tag.substr(colon + 1));
            expected.emplace(std::to_string(record) + "\t" + name, text.substr(gt + 1, len));
            pos = gt + len;
        }
    }
    std::multimap<std::string, std::string> seen;
    const std::string parsed = run("node " + parser + "/parse.js " + out.fileName);
    std::size_t start = 0;
    for (std::size_t nl; (nl = parsed.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = parsed.substr(start, nl - start);
        std::size_t t2 = line.find('\t', line.find('\t') + 1);
        // The parser hands back Latin-1 characters as UTF-8; KQ wrote them as bytes.
        std::string value;
        for (std::size_t i = t2 + 1; i < line.size(); ++i) {
            auto c = static_cast<unsigned char>(line[i]);
            if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size()) {
                value += static_cast<char>(((c & 0x03) << 6) | (line[++i] & 0x3F));
            } else {
                value += line[i];
            }
        }
        seen.emplace(line.substr(0, t2), value);
    }
    EXPECT_EQ(expected.size(), 41u);
    EXPECT_EQ(seen, expected) << parsed;
    auto comment = seen.find("0\tcomment");
    ASSERT_NE(comment, seen.end());
    EXPECT_EQ(comment->second,
              "<eor> inside, \xFC"
              "ber 100% <call:3>XXX");
}

}  // namespace
