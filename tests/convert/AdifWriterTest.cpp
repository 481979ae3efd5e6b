/*
 * Tests check the ADIF text that AdifWriter builds from an AdifQso. The export line writes each
 * filled field as a tag carrying its length, in a fixed order. The shadow line writes the sent
 * report even when empty and puts the frequency right after the band. Each test starts from
 * fullQso and clears or replaces fields to pick a case.
 */
#include <gtest/gtest.h>

#include "convert/AdifWriter.h"

using kq::convert::AdifQso;
using kq::convert::AdifWriter;

namespace {

// Every field is set except qslReceivedDate, so the export line shows an empty field being
// dropped. The comment holds '<' and '&' to show they go out unescaped, with a length of 7 raw
// characters.
AdifQso fullQso() {
    AdifQso q;
    q.call = "DL1QQX";
    q.date = "20030415";
    q.time = "1234";
    q.band = "20m";
    q.mode = "SSB";
    q.submode = "USB";
    q.rstSent = "59";
    q.rstReceived = "57";
    q.qslSent = "B";
    q.qslReceived = "N";
    q.manager = "W3HNK";
    q.qslSentDate = "20030501";
    q.qslReceivedDate = "";
    q.comment = "a<b & c";
    q.frequency = "14.195";
    q.dxcc = "230";
    return q;
}

}  // namespace

TEST(AdifWriter, HeaderIsThreeCrLfLines) {
    EXPECT_EQ(AdifWriter::header(),
              "ADIF Export for KQ Version 7 - QSL Administration and Label Printing by Q9LUM\r\n"
              "\r\n<eoh>\r\n");
}

// The order is call, date, time, band (upper-cased), mode, submode, reports, QSL flags, manager,
// QSL sent date, comment, frequency, dxcc, then <eor>. Here "B" for QSL sent is written as Y.
TEST(AdifWriter, ExportLineWritesFieldsInOrderAndSkipsEmptyOnes) {
    EXPECT_EQ(AdifWriter::exportLine(fullQso()),
              "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M <mode:3>SSB "
              "<submode:3>USB <rst_sent:2>59 <rst_rcvd:2>57 <qsl_sent:1>Y <qsl_rcvd:1>N "
              "<qsl_via:5>W3HNK <qslsdate:8:d>20030501 <comment:7>a<b & c <freq:6>14.195 "
              "<dxcc:3>230 <eor>");

    // A 7-digit date and a 2-digit time are dropped, not padded, and the QSL received value "!"
    // comes out as Y.
    AdifQso bare;
    bare.call = "K1ABC";
    bare.date = "2003041";  // incomplete dates are left out
    bare.time = "12";
    bare.qslSent = "N";
    bare.qslReceived = "!";
    EXPECT_EQ(AdifWriter::exportLine(bare), "<call:5>K1ABC <qsl_sent:1>N <qsl_rcvd:1>Y <eor>");
}

// The shadow line writes <rst_sent:0> for the empty report and upper-cases psk31. It leaves out
// comment, manager and QSL sent date.
TEST(AdifWriter, ShadowLineAlwaysHasReportsAndUpperCaseMode) {
    AdifQso q = fullQso();
    q.mode = "psk31";
    q.rstSent = "";
    q.comment = "";
    q.manager = "";
    EXPECT_EQ(AdifWriter::shadowLine(q),
              "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M "
              "<freq:6>14.195 <mode:5>PSK31 <submode:3>USB <rst_sent:0> <rst_rcvd:2>57 "
              "<qsl_sent:1>Y <qsl_rcvd:1>N <eor>");
    // With the submode cleared, PSK31 is split into mode PSK and submode PSK31. With no frequency,
    // the freq tag is left out.
    q.frequency.clear();
    q.submode.clear();
    EXPECT_EQ(AdifWriter::shadowLine(q),
              "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M "
              "<mode:3>PSK <submode:5>PSK31 <rst_sent:0> <rst_rcvd:2>57 "
              "<qsl_sent:1>Y <qsl_rcvd:1>N <eor>");
}

// Both ADIF outputs write modes as ADIF 3 pairs, reports with their sign
// and the frequency in MHz, whatever unit the log holds it in.
TEST(AdifWriter, ModesReportsAndFrequenciesAsAdif3HasThem) {
    struct Case {
        const char* mode;
        const char* submode;
        const char* band;
        const char* freq;
        const char* rst;
        const char* written;  // the part of the line from <band to <rst_rcvd
    };
    // FT4 without a submode becomes MFSK/FT4 and C4FM becomes DIGITALVOICE/C4FM. A given submode
    // is kept as is, even FT4 under MFSK16. An empty band writes no band tag, and report signs are
    // kept.
    const Case cases[] = {
        {"FT8", "", "20m", "14.074", "-10", "<band:3>20M <mode:3>FT8 <rst_sent:3>-10"},
        {"FT4", "", "20m", "14080", "+05",
         "<band:3>20M <mode:4>MFSK <submode:3>FT4 <rst_sent:3>+05"},
        {"JS8", "JS8", "40m", "7078", "R-07",
         "<band:3>40M <mode:4>MFSK <submode:3>JS8 <rst_sent:4>R-07"},
        {"PSK63", "", "30m", "10120", "599",
         "<band:3>30M <mode:3>PSK <submode:5>PSK63 <rst_sent:3>599"},
        {"PSK31", "BPSK", "30m", "10.140", "599",
         "<band:3>30M <mode:5>PSK31 <submode:4>BPSK <rst_sent:3>599"},
        {"MFSK16", "FT4", "20m", "", "599",
         "<band:3>20M <mode:6>MFSK16 <submode:3>FT4 <rst_sent:3>599"},
        {"C4FM", "", "70cm", "438500", "59",
         "<band:4>70CM <mode:12>DIGITALVOICE <submode:4>C4FM <rst_sent:2>59"},
        {"DIGVOICE", "", "2m", "145.375", "59", "<band:2>2M <mode:12>DIGITALVOICE <rst_sent:2>59"},
        {"SSB", "USB", "630m", "472", "59",
         "<band:4>630M <mode:3>SSB <submode:3>USB <rst_sent:2>59"},
        {"WSPR", "", "submm", "300000", "-20", "<band:5>SUBMM <mode:4>WSPR <rst_sent:3>-20"},
        {"CW", "", "", "7050", "599", "<mode:2>CW <rst_sent:3>599"},
        {"CW", "", "3cm", "10368.1", "599", "<band:3>3CM <mode:2>CW <rst_sent:3>599"},
    };
    // Returns the text after the first freq tag's '>' up to the next space, or an empty string if
    // there is no freq tag.
    const auto freqOf = [](const std::string& line) {
        const auto at = line.find("<freq:");
        if (at == std::string::npos) return std::string();
        const auto gt = line.find('>', at);
        return line.substr(gt + 1, line.find(' ', gt) - gt - 1);
    };
    // Indexed like cases: 14080 becomes 14.080 and 472 becomes 0.472. MHz input is kept, and
    // 300000 on submm and 10368.1 on 3cm stay as given.
    const char* const mhz[] = {"14.074",  "14.080",  "7.078", "10.120", "10.140", "",
                               "438.500", "145.375", "0.472", "300000", "7.050",  "10368.1"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        AdifQso q = fullQso();
        q.mode = c.mode;
        q.submode = c.submode;
        q.band = c.band;
        q.frequency = c.freq;
        q.rstSent = c.rst;
        const std::string line = AdifWriter::exportLine(q);
        const std::string shadow = AdifWriter::shadowLine(q);
        SCOPED_TRACE(c.mode);
        EXPECT_NE(line.find(c.written), std::string::npos) << line;
        EXPECT_EQ(freqOf(line), mhz[i]);
        EXPECT_EQ(freqOf(shadow), mhz[i]);
        // The shadow line holds the freq tag just before <mode, so that tag, sized from the MHz
        // text, is inserted there. For the CW row without a band, that is position 0.
        std::string shadowPart = c.written;
        if (*c.freq) {
            const auto afterBand = shadowPart.find("<mode");
            shadowPart.insert(afterBand, "<freq:" + std::to_string(std::string(mhz[i]).size()) +
                                             ">" + mhz[i] + " ");
        }
        EXPECT_NE(shadow.find(shadowPart), std::string::npos) << shadow;
    }
}
