// ADIF files in the shapes today's loggers write (made here by the test, not
// taken from anyone): a WSJT-X log, a LoTW report, a QRZ export with free
// text in QSL_VIA, a field logger's file with malformed tags. Each becomes a
// log through kq7cli new-log; every QSO the independent parser of the
// interoperability test finds must be in the log or named in the error log,
// and the counts kq7cli prints must agree with both.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dbase/Table.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kq::test::runProcess;
using kq::test::TempFolder;

namespace {

const std::string kParser = KQ_SOURCE_DIR "/tests/convert/interop";

std::string tag(const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

struct Qso {
    std::string call, date, time, band, freq, mode, submode, rstSent, rstRcvd, qslVia;
};

// QSOs of today's bands and modes, as ADIF 3 writes them.
std::vector<Qso> makeQsos(int count, unsigned seed) {
    struct BandFreq {
        const char* band;
        const char* freq;
    };
    static const BandFreq kBands[] = {
        {"20m", "14.074512"}, {"40m", "7.074200"},   {"630m", "0.475700"}, {"8m", "40.680000"},
        {"5m", "60.000000"},  {"2m", "144.174000"},  {"160m", "1.840100"}, {"6m", "50.313000"},
        {"10m", "28.074000"}, {"70cm", "432.065000"}};
    struct ModePair {
        const char* mode;
        const char* submode;
    };
    static const ModePair kModes[] = {{"FT8", ""},
                                      {"MFSK", "FT4"},
                                      {"MFSK", "JS8"},
                                      {"MFSK", "Q65"},
                                      {"MSK144", ""},
                                      {"JT65", ""},
                                      {"JT9", ""},
                                      {"PSK", "PSK63"},
                                      {"OLIVIA", ""},
                                      {"DIGITALVOICE", "C4FM"},
                                      {"DIGITALVOICE", "DSTAR"},
                                      {"SSB", "USB"},
                                      {"CW", ""},
                                      {"RTTY", ""},
                                      {"CONTESTI", ""},
                                      {"DOMINO", ""},
                                      {"THOR", ""},
                                      {"MFSK", "FST4"},
                                      {"DIGITALVOICE", ""}};
    static const char* kPrefixes[] = {"K", "W", "DL", "JA", "VK", "G", "F", "EA", "PY", "ZS"};
    std::mt19937 rng(seed);
    std::vector<Qso> qsos;
    for (int i = 0; i < count; ++i) {
        Qso q;
        q.call = std::string(kPrefixes[rng() % 10]) + std::to_string(1 + rng() % 9) +
                 char('A' + rng() % 26) + char('A' + rng() % 26) + char('A' + rng() % 26);
        char date[16], time[16];
        std::snprintf(date, sizeof date, "2024%02u%02u", 1 + rng() % 12, 1 + rng() % 28);
        std::snprintf(time, sizeof time, "%02u%02u%02u", rng() % 24, rng() % 60, rng() % 60);
        q.date = date;
        q.time = time;
        const auto& b = kBands[i % 10];
        q.band = b.band;
        q.freq = b.freq;
        const auto& m = kModes[i % 19];
        q.mode = m.mode;
        q.submode = m.submode;
        const bool phone = q.mode == "SSB" || q.mode == "DIGITALVOICE";
        const bool rst = phone || q.mode == "CW" || q.mode == "RTTY";
        const auto db = [&] {
            const int v = static_cast<int>(rng() % 40) - 25;
            char t[8];
            std::snprintf(t, sizeof t, "%+03d", v);
            return std::string(t);
        };
        q.rstSent = rst ? (phone ? "59" : "599") : db();
        q.rstRcvd = rst ? (phone ? "57" : "579") : db();
        qsos.push_back(q);
    }
    return qsos;
}

std::string modeTags(const Qso& q, const std::string& sep) {
    std::string t = tag("mode", q.mode) + sep;
    if (!q.submode.empty()) t += tag("submode", q.submode) + sep;
    return t;
}

// WSJT-X: one line per QSO, lower-case tags, 6-digit times, a QSO logged twice.
std::string wsjtx(const std::vector<Qso>& qsos) {
    std::string f = "WSJT-X ADIF Export<eoh>\n";
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const Qso& q = qsos[i];
        std::string line = tag("call", q.call) + " " + tag("gridsquare", "FN42") + " " +
                           modeTags(q, " ") + tag("rst_sent", q.rstSent) + " " +
                           tag("rst_rcvd", q.rstRcvd) + " " + tag("qso_date", q.date) + " " +
                           tag("time_on", q.time) + " " + tag("qso_date_off", q.date) + " " +
                           tag("time_off", q.time) + " " + tag("band", q.band) + " " +
                           tag("freq", q.freq) + " " + tag("station_callsign", "Q9XYZ") + " " +
                           tag("my_gridsquare", "JO31AB") + " <eor>\n";
        f += line;
        if (i == 7) f += line;  // logged twice
    }
    return f;
}

// LoTW report: a header of text, one tag per line with a "// remark" after
// some values, upper-case tag names and bands.
std::string lotwReport(const std::vector<Qso>& qsos) {
    std::string f =
        "ARRL Logbook of the World Status Report\nGenerated at 2024-12-31 10:00:00\n"
        "for q9xyz\nQuery:\n    QSL ONLY: YES\n\n" +
        tag("PROGRAMID", "LoTW") + "\n" + tag("APP_LoTW_NUMREC", std::to_string(qsos.size())) +
        "\n\n<eoh>\n";
    for (const Qso& q : qsos) {
        std::string band = q.band;
        for (char& c : band) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        f += "\n" + tag("APP_LoTW_OWNCALL", "Q9XYZ") + "\n" + tag("STATION_CALLSIGN", "Q9XYZ") +
             "\n" + tag("CALL", q.call) + "\n" + tag("BAND", band) + "\n" +
             tag("FREQ", q.freq.substr(0, 8)) + "\n" + tag("MODE", q.mode) + "\n";
        if (!q.submode.empty()) f += tag("SUBMODE", q.submode) + "\n";
        f += tag("APP_LoTW_MODEGROUP", "DATA") + "\n" + tag("QSO_DATE", q.date) + "\n" +
             tag("APP_LoTW_RXQSO", "2024-12-30 21:01:35") + " // QSO record inserted\n" +
             tag("TIME_ON", q.time) + "\n" + tag("QSL_RCVD", "Y") + "\n" +
             tag("QSLRDATE", "20241230") + "\n" + tag("APP_LoTW_RXQSL", "2024-12-30 22:00:00") +
             " // QSL record matched\n<eor>\n";
    }
    return f;
}

// QRZ export: one tag per line in alphabetical order, empty fields, and
// QSL_VIA as typed by the other station.
std::string qrzExport(std::vector<Qso> qsos) {
    static const char* kVia[] = {"VIA BUREAU OR DIRECT",
                                 "QSL Manager is ON7SS",
                                 "",
                                 "sorry, only direct",
                                 "EQSL.NET,",
                                 "LOTW",
                                 "W3HNK",
                                 "BURO",
                                 "direct to DL1ABC/P",
                                 "eQSL or LoTW only pse",
                                 ""};
    std::string f = "QRZLogbook download for q9xyz\nRecords: " + std::to_string(qsos.size()) +
                    "\n" + tag("ADIF_VER", "3.1.1") + "\n" + tag("PROGRAMID", "QRZLogbook") +
                    "\n<eoh>\n";
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        Qso& q = qsos[i];
        q.qslVia = kVia[i % 11];
        f += tag("app_qrzlog_logid", std::to_string(100000 + i)) + "\n" + tag("band", q.band) +
             "\n" + tag("call", q.call) + "\n" + tag("email", "") + "\n" + tag("freq", q.freq) +
             "\n" + modeTags(q, "\n") + tag("name", "Jos\xC3\xA9 M\xC3\xBCller") + "\n";
        if (!q.qslVia.empty()) f += tag("qsl_via", q.qslVia) + "\n";
        f += tag("qso_date", q.date) + "\n" + tag("rst_rcvd", q.rstRcvd) + "\n" +
             tag("rst_sent", q.rstSent) + "\n" + tag("time_on", q.time.substr(0, 4)) +
             "\n<eor>\n\n";
    }
    return f;
}

// A field logger's file: one line per QSO, with a blank before the length
// of some tags ("<COMMENT: 12>", also in a CALL) and an unknown type letter.
// broken adds the faults that stop the independent parser too: a tag
// without ">" and lengths past the end of their line.
std::string fieldLogger(const std::vector<Qso>& qsos, bool broken) {
    std::string f = tag("ADIF_VER", "3.0.4") + " " + tag("PROGRAMID", "SummitLog") + " <EOH>\r\n";
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const Qso& q = qsos[i];
        std::string call = tag("CALL", q.call);
        std::string rstRcvd = tag("RST_RCVD", q.rstRcvd);
        std::string extra;
        switch (i % 8) {
            case 1:
            case 4:
                extra = "<COMMENT: 12>nice summit!";  // blank in the length
                break;
            case 3:
                rstRcvd = "<RST_RCVD:3:X>" + q.rstRcvd;  // unknown type letter
                break;
            case 5:
                if (broken) extra = "<RST_SENT:3 599";  // no ">"
                break;
            case 6:
                call = "<CALL: " + std::to_string(q.call.size()) + ">" +
                       q.call;  // the QSO has no call
                break;
            case 7:
                if (broken) extra = "<COMMENT:40>battery low";  // past the end of its line
                break;
            default:
                break;
        }
        f += call + " " + tag("QSO_DATE", q.date) + " " + tag("TIME_ON", q.time.substr(0, 4)) +
             " " + tag("BAND", q.band) + " " + modeTags(q, " ") + rstRcvd + " " +
             tag("MY_SOTA_REF", "DL/AM-001") + " " + extra + " <EOR>\r\n";
    }
    // The last line claims more than the file holds.
    if (broken) f += "<COMMENT:60>battery flat";
    return f;
}

struct ParsedQso {
    std::string call, date, time;
};

// The records the independent parser finds: call, date and time of each.
std::vector<ParsedQso> parse(const fs::path& file) {
    const auto r = runProcess("node", {QString::fromStdString(kParser + "/parse.js"),
                                       QString::fromStdString(file.string())});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<int, ParsedQso> records;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) continue;
        ParsedQso& q = records[std::stoi(line.substr(0, t1))];
        const std::string name = line.substr(t1 + 1, t2 - t1 - 1), value = line.substr(t2 + 1);
        if (name == "call") q.call = value;
        if (name == "qso_date") q.date = value;
        if (name == "time_on") q.time = value.substr(0, 4);
    }
    std::vector<ParsedQso> out;
    for (auto& [i, q] : records) out.push_back(q);
    return out;
}

int numberBefore(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    if (at == std::string::npos) return -1;
    const auto start = text.find_last_of(" ,:\n", at - 2);
    return std::atoi(text.c_str() + (start == std::string::npos ? 0 : start + 1));
}

class AdifCorpusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (runProcess("node", {"--version"}).exitCode != 0 ||
            !fs::exists(kParser + "/node_modules/adif-parser-ts"))
            GTEST_SKIP() << "the ADIF parser is not installed (scripts/install-deps.sh)";
        fs::create_directories(home());
    }
    fs::path home() const { return tmp.path() / "home"; }

    struct Result {
        std::vector<ParsedQso> parsed;
        std::set<std::string> logged;  // "CALL DATE TIME" of the log's rows
        std::vector<std::map<std::string, std::string>> rows;
        int rowCount = 0;
        std::map<int, std::string> problems;  // QSO # -> error line
        std::vector<std::string> notes;
        int read = -1, written = -1, refused = 0, duplicates = 0, noteCount = 0;
        std::string out;
    };

    Result importAndCheck(const std::string& name, const std::string& bytes) {
        Result r;
        const fs::path file = tmp.path() / (name + ".adi");
        tmp.write(name + ".adi", bytes);
        r.parsed = parse(file);
        const auto run = runProcess(KQ_BINARY_DIR "/bin/kq7cli",
                                    {"new-log", "--home", QString::fromStdString(home().string()),
                                     "--adif", QString::fromStdString(file.string()), "--name",
                                     QString::fromStdString(name), "--call", "Q9XYZ"});
        r.out = run.out;
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("log " + name + " made from"), std::string::npos) << run.out;

        r.read = numberBefore(run.out, "QSOs read");
        r.written = run.out.find("read and written") != std::string::npos
                        ? r.read
                        : numberBefore(run.out, "written");
        if (run.out.find(" refused") != std::string::npos)
            r.refused = numberBefore(run.out, "refused");
        if (run.out.find(" duplicate") != std::string::npos)
            r.duplicates = numberBefore(run.out, "duplicate");
        if (run.out.find(" note") != std::string::npos) r.noteCount = numberBefore(run.out, "note");

        kq::dbase::OpenOptions o;
        o.fileName = (home() / "logs" / (name + ".dbf")).string();
        o.readOnly = true;
        kq::dbase::Table t(o);
        for (t.first(); !t.eof(); t.next()) {
            auto& row = r.rows.emplace_back();
            for (const char* f :
                 {"CALL", "DATE", "TIME", "BAND", "MODE", "SUBM", "RSTS", "RSTR", "QMGR", "FREQ"})
                row[f] = t.fieldText(f);
            r.logged.insert(row["CALL"] + " " + row["DATE"] + " " + row["TIME"]);
        }
        r.rowCount = static_cast<int>(r.rows.size());

        const auto at = run.out.find("error log: ");
        if (at != std::string::npos) {
            const std::string path = run.out.substr(at + 11, run.out.find('\n', at) - at - 11);
            std::istringstream in(kq::test::readFile(path));
            bool inNotes = false;
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line == "Notes") inNotes = true;
                if (line.size() < 7 || line[6] != '|' || line[0] == 'Q' || line[0] == '-') continue;
                if (inNotes)
                    r.notes.push_back(line);
                else
                    r.problems[std::atoi(line.c_str())] = line;
            }
        }

        // Every QSO the other parser found is in the log or named in the
        // error log (by call, date and time, or by its number in the file).
        for (std::size_t i = 0; i < r.parsed.size(); ++i) {
            const ParsedQso& q = r.parsed[i];
            SCOPED_TRACE(name + " QSO " + std::to_string(i + 1) + " " + q.call);
            if (r.logged.count(q.call + " " + q.date + " " + q.time)) continue;
            bool named = r.problems.count(static_cast<int>(i) + 1) > 0;
            for (const auto& [n, line] : r.problems)
                named |= line.find(q.call) != std::string::npos &&
                         line.find(q.date) != std::string::npos;
            EXPECT_TRUE(named) << "neither in the log nor in the error log";
        }
        // The printed counts agree with the log and the error log.
        EXPECT_EQ(r.written, r.rowCount);
        EXPECT_EQ(r.refused, static_cast<int>(r.problems.size()));
        EXPECT_EQ(r.noteCount, static_cast<int>(r.notes.size()));
        EXPECT_EQ(r.read, r.written + r.refused + r.duplicates) << run.out;
        return r;
    }

    TempFolder tmp;
};

int countMode(const std::vector<std::map<std::string, std::string>>& rows,
              const std::string& mode) {
    int n = 0;
    for (const auto& row : rows) n += row.at("MODE") == mode;
    return n;
}

TEST_F(AdifCorpusTest, WsjtxLog) {
    const auto qsos = makeQsos(57, 1);
    const Result r = importAndCheck("wsjtx", wsjtx(qsos));
    EXPECT_EQ(r.read, static_cast<int>(r.parsed.size()));
    EXPECT_EQ(r.read, 58);
    EXPECT_EQ(r.duplicates, 1);
    EXPECT_EQ(r.refused, 0);
    // Modes as the ham knows them, dB reports with their sign, bands of ADIF 3.
    EXPECT_EQ(countMode(r.rows, "FT4"), 3);
    EXPECT_EQ(countMode(r.rows, "C4FM"), 3);
    EXPECT_EQ(countMode(r.rows, "DIGVOICE"), 3);
    EXPECT_EQ(countMode(r.rows, "PSK63"), 3);
    int signedReports = 0, newBands = 0;
    for (const auto& row : r.rows) {
        signedReports +=
            !row.at("RSTS").empty() && (row.at("RSTS")[0] == '-' || row.at("RSTS")[0] == '+');
        newBands += row.at("BAND") == "630m" || row.at("BAND") == "8m" || row.at("BAND") == "5m";
        if (row.at("MODE") == "SSB") EXPECT_EQ(row.at("SUBM"), "USB");
        if (row.at("MODE") == "FT4") EXPECT_EQ(row.at("SUBM"), "");
    }
    EXPECT_GT(signedReports, 30);
    EXPECT_EQ(newBands, 18);
}

TEST_F(AdifCorpusTest, LotwReport) {
    const Result r = importAndCheck("lotw", lotwReport(makeQsos(40, 2)));
    EXPECT_EQ(r.read, static_cast<int>(r.parsed.size()));
    EXPECT_EQ(r.read, 40);
    EXPECT_EQ(r.written, 40);
    EXPECT_EQ(r.out.find("error log"), std::string::npos) << r.out;
}

TEST_F(AdifCorpusTest, QrzExportWithFreeTextQslVia) {
    const Result r = importAndCheck("qrz", qrzExport(makeQsos(44, 3)));
    EXPECT_EQ(r.read, static_cast<int>(r.parsed.size()));
    EXPECT_EQ(r.written, 44);
    std::map<std::string, int> managers;
    for (const auto& row : r.rows) ++managers[row.at("QMGR")];
    // Only calls become managers; every other text is a note, none is lost.
    EXPECT_EQ(managers,
              (std::map<std::string, int>{{"", 32}, {"ON7SS", 4}, {"W3HNK", 4}, {"DL1ABC/P", 4}}));
    EXPECT_EQ(r.noteCount, 24);
    for (const auto& note : r.notes) EXPECT_NE(note.find("QSL_VIA \""), std::string::npos) << note;
}

// A file without one valid QSO makes no log: kq7cli fails and still says
// what became of the QSOs it read.
TEST_F(AdifCorpusTest, NoValidQsoFailsWithTheCounts) {
    tmp.write("bad.adi", "<EOH>\n<CALL:5>K1ABC <EOR>\n<CALL: 4>W1AW <EOR>\n");
    const auto run =
        runProcess(KQ_BINARY_DIR "/bin/kq7cli",
                   {"new-log", "--home", QString::fromStdString(home().string()), "--adif",
                    QString::fromStdString((tmp.path() / "bad.adi").string()), "--name", "bad",
                    "--call", "Q9XYZ"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kq7cli new-log: no log was made: the file holds no valid QSO\n"
              "2 QSOs read, 0 written, 2 refused, 1 note; error log: " +
                  (home() / "tmp" / "bad_error.txt").string() + "\n");
    EXPECT_FALSE(fs::exists(home() / "logs" / "bad.kq7"));
}

// The field logger's file of the report: 53 QSOs, of which the reader of
// old kept 29. Now every QSO is read; the one whose call went with a
// malformed tag is refused and named, and every malformed tag has its note.
TEST_F(AdifCorpusTest, FieldLoggerWithMalformedTags) {
    const Result r = importAndCheck("field", fieldLogger(makeQsos(53, 4), false));
    EXPECT_EQ(r.read, static_cast<int>(r.parsed.size()));
    EXPECT_EQ(r.read, 53);
    EXPECT_EQ(r.refused, 6);  // i % 8 == 6
    EXPECT_EQ(r.written, 47);
    EXPECT_EQ(r.noteCount, 27);  // 14 blank lengths, 7 type letters, 6 calls
    for (const auto& note : r.notes) EXPECT_NE(note.substr(7, 6), "      ") << note;
}

// Faults that stop the independent parser early: what it finds is still
// all in the log or the error log, and KQ reads on to the end.
TEST_F(AdifCorpusTest, FieldLoggerWithFaultsThatStopOtherReaders) {
    const Result r = importAndCheck("broken", fieldLogger(makeQsos(40, 5), true));
    EXPECT_LT(r.parsed.size(), 40u);
    EXPECT_EQ(r.read, 40);
    EXPECT_EQ(r.refused, 5);
    EXPECT_EQ(r.written, 35);
    EXPECT_EQ(r.noteCount, 31);  // 10 blank lengths, 5 type letters, 5 calls, 5 ">", 5 + 1 lengths
}

}  // namespace
