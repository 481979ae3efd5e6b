#include <gtest/gtest.h>

#include "convert/AdifWriter.h"

using kq::convert::AdifQso;
using kq::convert::AdifWriter;

namespace {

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

TEST(AdifWriter, ExportLineWritesFieldsInOrderAndSkipsEmptyOnes) {
    EXPECT_EQ(AdifWriter::exportLine(fullQso()),
              "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M <mode:3>SSB "
              "<submode:3>USB <rst_sent:2>59 <rst_rcvd:2>57 <qsl_sent:1>Y <qsl_rcvd:1>N "
              "<qsl_via:5>W3HNK <qslsdate:8:d>20030501 <comment:7>a<b & c <freq:6>14.195 "
              "<dxcc:3>230 <eor>");

    AdifQso bare;
    bare.call = "K1ABC";
    bare.date = "2003041";  // incomplete dates are left out
    bare.time = "12";
    bare.qslSent = "N";
    bare.qslReceived = "!";
    EXPECT_EQ(AdifWriter::exportLine(bare), "<call:5>K1ABC <qsl_sent:1>N <qsl_rcvd:1>Y <eor>");
}

TEST(AdifWriter, ShadowLineAlwaysHasReportsAndUpperCaseMode) {
    AdifQso q = fullQso();
    q.mode = "psk31";
    q.rstSent = "";
    q.comment = "";
    q.manager = "";
    EXPECT_EQ(AdifWriter::shadowLine(q),
              "<call:6>DL1QQX <qso_date:8:d>20030415 <time_on:4>1234 <band:3>20M "
              "<mode:5>PSK31 <rst_sent:0> <rst_rcvd:2>57 <qsl_sent:1>Y <qsl_rcvd:1>N <eor>");
}
