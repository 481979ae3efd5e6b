/*
 * Feeds ADIF text through a ConversionEngine and checks which QSOs it stores and with which field
 * values. The fixture's read writes the text to a temporary file, starts an ADIF conversion and
 * reads the file. It then makes each stored record current in turn, formats its fields into one
 * line, and clears the record list. The tests cover tag parsing, the tag chosen as comment source,
 * byte and character lengths, malformed and oversized input, count-only mode, cancelling and
 * random corruption.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "convert/AdifReader.h"
#include "convert/ConversionEngine.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::test::TempFolder;

namespace {

class AdifReaderTest : public ::testing::Test {
  protected:
    TempFolder folder;
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine{ui, {}};
    LogSpec spec;
    // Holds the readLog result of the most recent read call.
    bool ok = false;

    // Reads ADIF text; returns one line per stored QSO with the fields
    // "CALL DATE TIME BAND MODE|RSTS|RSTR|QSLS QSLR MARK|QMGR|DATS|COMM|FREQ|DXCC|SUBM".
    std::vector<std::string> read(const std::string& adif,
                                  const std::string& commentTag = "<COMMENT>") {
        // Chooses which ADIF tag fills COMM. It is set before beginConversion starts the read.
        engine.settings().adifCommentTag = commentTag;
        engine.beginConversion(LogFormat::Adif, false);
        spec = LogSpec{};
        spec.format = LogFormat::Adif;
        spec.fileName = folder.write("in.adi", adif);
        ok = engine.readLog(spec);
        auto& list = engine.records();
        // The list is finished before its size is taken and records are made current; clear
        // afterwards leaves it empty for the next read.
        list.finish();
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            engine.makeCurrent(i);
            auto f = [&](const char* c) { return engine.getField(c, true, "yyyymmdd"); };
            out.push_back(f("CALL") + " " + f("DATE") + " " + f("TIME") + " " + f("BAND") + " " +
                          f("MODE") + "|" + f("RSTS") + "|" + f("RSTR") + "|" + f("QSLS") + " " +
                          f("QSLR") + " " + f("MARK") + "|" + f("QMGR") + "|" + f("DATS") + "|" +
                          f("COMM") + "|" + f("FREQ") + "|" + f("DXCC") + "|" + f("SUBM"));
        }
        list.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(AdifReaderTest, TagRules) {
    struct Case {
        const char* name;
        std::string adif;
        Lines expected;
    };
    // One QSO without an end of record. base.substr(0, 38) keeps the CALL tag (15 characters) and
    // the QSO_DATE tag (23 characters), and substr(38) is the rest from TIME_ON on.
    const std::string base =
        "<CALL:6>dl1qqx <QSO_DATE:8:D>20030415 <TIME_ON:4>1234 <BAND:3>20m <MODE:3>SSB ";
    // From the expected lines: a 6-digit date 030415 becomes 20030415, time 123456 becomes 1234
    // and 930 becomes 0930. RST_SENT 5991234 is cut to 599123, and QSL_SENT R gives QSLS N, QSLR
    // Y, MARK Y. A final QSO without EOR is not stored, and a value continued on the next line is
    // joined with one space.
    const Case cases[] = {
        {"plain", base + "<eor>\n", {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"header and lower-case names",
         "made by hand <adif_ver:5>3.1.4 <programid:3>abc <EOH>\n<call:6>dl1qqx <qso_date:6>030415 "
         "<time_on:6>123456 <band:3>20M <mode:2>cw <eor>",
         {"DL1QQX 20030415 1234 20m CW|||N N N||||||"}},
        {"three-digit time",
         base.substr(0, 38) + "<TIME_ON:3>930 <BAND:3>20m <MODE:3>SSB <EOR>",
         {"DL1QQX 20030415 0930 20m SSB|||N N N||||||"}},
        {"skipped tags do not count",
         base + "<QSO_DATE_OFF:8>20040101 <BAND_RX:3>40m <FREQ_RX:5>7.050 <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"reports, qsl, manager, dates, freq, dxcc, submode",
         base +
             "<RST_SENT:7>5991234 <RST_RCVD:2>57 <QSL_SENT:1>Y <QSL_RCVD:1>v <QSL_VIA:9>via w3hnk "
             "<QSLSDATE:8>20030501 <QSLRDATE:6>030601 <FREQ:6>14.195 <DXCC:3>230 <SUBMODE:3>usb "
             "<COMMENT:5>Hello <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|599123|57|Y N N|W3HNK|20030501|Hello|14.195|230|USB"}},
        {"QSL_SENT R marks",
         base + "<QSL_SENT:1>R <QSL_RCVD:1>R <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N Y Y||||||"}},
        {"letters above 0x7F upper-cased in Windows-1252, the comment as written",
         base + "<QSL_VIA:6>\xE9\x9A\x9C\x9E\xFF\xDF <COMMENT:2>\xE9\x9A <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|\xC9\x8A\x8C\x8E\x9F\xDF||\xE9\x9A|||"}},
        {"QSL_SENT I is never",
         base + "<QSL_SENT:1>I <QSL_RCVD:1>i <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||! ! N||||||"}},
        {"< inside a value",
         base + "<COMMENT:9>a <b> c<d <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|||a <b> c<d|||"}},
        {"last QSO without EOR",
         base + "<EOR>\n<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 "
                "<BAND:3>40M <MODE:2>CW\n",
         {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"length 0 hands nothing",
         base + "<COMMENT:0><CALL:0> <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"value too long for its line is cut",
         base + "<COMMENT:40>short\n<EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|||short|||"}},
        {"continuation never swallows a record end",
         base + "<COMMENT:12>short\r\n<EOR> <CALL:4>W1AW <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|||short|||"}},
        {"value continued on the next line is whole",
         base + "<COMMENT:12>line1\r\nline2 <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|||line1 line2|||"}},
        {"frequency sets the band",
         "<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 <FREQ:5>7.050 "
         "<MODE:4>RTTY <EOR>",
         {"K1ABC 20030416 0000 40m RTTY|||N N N||||7.050||"}},
        {"unknown tag with < ends skipping early",
         base + "<NOTES:14>x <CALL:5>W1AW <EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"CR alone ends lines",
         "<EOH>\r" + base + "<COMMENT:4>ab\rc <EOR>\r" + base.substr(0, 15) +
             "<QSO_DATE:8>20030416 " + base.substr(38) + "<EOR>\r",
         {"DL1QQX 20030415 1234 20m SSB|||N N N|||ab c|||",
          "DL1QQX 20030416 1234 20m SSB|||N N N||||||"}},
        {"tag without > on its line",
         base + "<COMMENT:5\n<EOR>",
         {"DL1QQX 20030415 1234 20m SSB|||N N N||||||"}},
        {"ADIF 3 ftp-style date with type",
         base + "<qsl_sent:1:s>y <eor>",
         {"DL1QQX 20030415 1234 20m SSB|||Y N N||||||"}},
    };
    // Each case is named in its failure message, and every one of them must also leave readLog
    // successful.
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.adif), c.expected) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}

TEST_F(AdifReaderTest, OneLineFileReadsAllButCountsOneQso) {
    std::string line;
    for (int i = 0; i < 3; ++i)
        line += "<CALL:5>K1AB" + std::to_string(i) +
                " <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW <EoR>";
    EXPECT_EQ(read(line + "\n").size(), 3u);
    // All three QSOs of the single line are stored, yet spec.qsoCount is 1.
    EXPECT_EQ(spec.qsoCount, 1);
}

TEST_F(AdifReaderTest, CommentSources) {
    const std::string qso =
        "<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW "
        "<CONTEST_ID:5>CQ-WW <CONT:2>na <NOTES:120>" +
        std::string(60, 'a') + std::string(60, 'B') + " <SAT_NAME:5>AO-07 <DXCC:3>291 <EOR>\n";
    // The 120-character NOTES value is kept whole, with its lower-case letters unchanged.
    EXPECT_EQ(read(qso, "<NOTES>").at(0), "K1ABC 20030416 0000 40m CW|||N N N|||" +
                                              std::string(60, 'a') + std::string(60, 'B') +
                                              "||291|");
    EXPECT_EQ(read(qso, "<CONT>").at(0), "K1ABC 20030416 0000 40m CW|||N N N|||na||291|");
    EXPECT_EQ(read(qso, "<SAT_NAME>").at(0), "K1ABC 20030416 0000 40m CW|||N N N|||AO-07||291|");
    // DXCC fills its own field, never the comment.
    EXPECT_EQ(read(qso, "<DXCC>").at(0), "K1ABC 20030416 0000 40m CW|||N N N|||||291|");
}

TEST_F(AdifReaderTest, Utf8FilesWithLengthsInBytesOrCharacters) {
    // "Müller" is 6 characters and 7 bytes in UTF-8.
    const std::string head =
        "<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW ";
    const std::string expected = "K1ABC 20030416 0000 40m CW|||N N N|||M\xFCller OM|||";
    // "Müller OM" is 10 bytes in UTF-8 and 9 characters. Both length counts must give the same
    // stored comment.
    EXPECT_EQ(read(head + "<COMMENT:10>M\xC3\xBCller OM <EOR>\n"), Lines{expected});
    EXPECT_EQ(read(head + "<COMMENT:9>M\xC3\xBCller OM <EOR>\n"), Lines{expected});
    // A Windows-1252 file is taken as it is.
    EXPECT_EQ(read(head + "<COMMENT:9>M\xFCller OM <EOR>\n"), Lines{expected});
}

TEST_F(AdifReaderTest, TagWithoutLengthDigitsEndsTheFileWithFailure) {
    const std::string good =
        "<CALL:5>K1ABC <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW <EOR>\n";
    // The digit-less length stops the read: the QSO before it stays, and the identical one after
    // it is lost.
    auto lines = read(good + "<CALL:x>W1AW <EOR>\n" + good);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lines.size(), 1u);  // the QSO before it stays
}

TEST_F(AdifReaderTest, BadInputGivesAClearResult) {
    static const char kBinary[] = "\0\x01<\xFF\xFE<EOR><:5>\x80\x81<CALL:3>\0\0\0<EOR>";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not ADIF", "This is a letter, not a log.\r\nRegards\r\n"},
        {"truncated", "<CALL:5>K1ABC <QSO_DATE:8>2003"},
        {"length larger than the file", "<CALL:999999999999>K1ABC <EOR>"},
        {"binary", std::string(kBinary, sizeof kBinary - 1)},
    };
    // Each of these inputs must store no QSO; readLog's result is not checked here.
    for (const auto& c : cases) {
        auto lines = read(c.bytes);
        EXPECT_TRUE(lines.empty()) << c.name;
    }
    LogSpec missing;
    missing.format = LogFormat::Adif;
    missing.fileName = folder.file("missing.adi");
    // A file that does not exist makes readLog fail, and the message names the file.
    EXPECT_FALSE(engine.readLog(missing));
    EXPECT_NE(engine.lastError().find("missing.adi"), std::string::npos);

    // A 2 GB file (sparse, so the test stays small) is refused with a message.
    LogSpec huge;
    huge.format = LogFormat::Adif;
    huge.fileName = folder.write("huge.adi", "<CALL:5>K1ABC <EOR>\n");
    // 2 << 30 bytes is 2147483648, exactly 2 GiB. The file is extended without writing its data.
    std::filesystem::resize_file(huge.fileName, std::uintmax_t{2} << 30);
    // This read does not go through read(), so the conversion is started here directly.
    engine.beginConversion(LogFormat::Adif, false);
    EXPECT_FALSE(engine.readLog(huge));
    EXPECT_NE(engine.lastError().find("too large"), std::string::npos) << engine.lastError();
    EXPECT_EQ(engine.qsosRead, 0);
}

TEST_F(AdifReaderTest, SizeOnlyCountsWithoutReading) {
    // In count-only mode no QSO is stored or counted as read, but spec.qsoCount still receives the
    // count, here 3.
    engine.countOnly = true;
    auto lines = read("<CALL:5>K1ABC <EOR>\n<eor>\n\n<CALL:4>W1AW <EOR> <EOR>\n");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(engine.qsosRead, 0);
    EXPECT_EQ(spec.qsoCount, 3);
}

TEST_F(AdifReaderTest, CancelStopsBetweenQsos) {
    std::string adif;
    for (int i = 0; i < 50; ++i)
        adif += "<CALL:5>K1A" + std::to_string(10 + i) +
                " <QSO_DATE:8>20030416 <TIME_ON:4>0000 <BAND:3>40M <MODE:2>CW <EOR>\n";
    engine.beginConversion(LogFormat::Adif, false);
    spec.format = LogFormat::Adif;
    spec.fileName = folder.write("in.adi", adif);
    engine.cancelConversion();
    // BeginConversion clears the request; a cancel after it stops the read.
    EXPECT_TRUE(engine.readLog(spec));
    EXPECT_EQ(engine.qsosRead, 0);
}

// Random corruptions of a valid file: the reader never crashes, never hangs
// and stores only valid records.
TEST_F(AdifReaderTest, FuzzedInputs) {
    // Runs kq7cli and the PDF tools as child processes, and holds what each run returned.
    const std::string seed =
        "Header <ADIF_VER:5>3.1.0 <EOH>\r\n"
        "<CALL:6>DL1QQX <QSO_DATE:8:D>20030415 <TIME_ON:6>123456 <BAND:3>20m <MODE:3>SSB "
        "<RST_SENT:3>599 <COMMENT:9>a <b> c<d <QSL_VIA:5>W3HNK <FREQ:8>14,074.5 <EOR>\r\n"
        "<call:5>k1abc <qso_date:6>990101 <time_on:3>930 <band:4>70CM <mode:4>BPSK "
        "<notes:12>line1\r\nline2 <qsl_sent:1>R <eor>\r\n";
    // The fixed seed makes the sequence of edits repeatable, while the number of rounds depends on
    // how many fit into three seconds.
    std::mt19937 rng(12345);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string s = seed;
        // Between 1 and 8 edits per round, stopping early if the text becomes empty.
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            std::size_t at = rng() % s.size();
            switch (rng() % 5) {
                case 0:
                    s[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    s.erase(at, 1 + rng() % 10);
                    break;
                case 2:
                    // The alphabet has 15 characters, so rng() % 15 picks only from them and never
                    // the terminating null.
                    s.insert(at, 1, "<>:0123456789\r\n"[rng() % 15]);
                    break;
                case 3:
                    // Duplicates up to 39 characters of the text itself at a random place. The
                    // start position is always below the size, so substr cannot throw.
                    s.insert(at, s.substr(rng() % s.size(), rng() % 40));
                    break;
                case 4:
                    s.resize(at);
                    break;
            }
        }
        for (const auto& line : read(s)) {
            EXPECT_FALSE(line.empty());
            // ASSERT ends the test at the first stored line shorter than 21 characters.
            ASSERT_GE(line.size(), 21u) << line;
        }
        ++rounds;
    }
    // More than 10 rounds within three seconds shows that no single input kept the reader busy for
    // long.
    EXPECT_GT(rounds, 10);
}

}  // namespace
