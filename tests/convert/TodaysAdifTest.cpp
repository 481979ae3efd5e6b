// ADIF as today's loggers write it, through a new log and out again: every
// mode and band of the tables, ADIF 3 mode/submode pairs, signed reports,
// QSL_VIA as free text.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "convert/AdifModes.h"
#include "convert/ConversionEngine.h"
#include "convert/NewLogConversion.h"
#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/TempFolder.h"

using kq::convert::AdifModes;
using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::LogSpec;
using kq::convert::NewLogConversion;
using kq::core::BandModeTables;
using kq::test::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string tag(const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

using Fields = std::map<std::string, std::string>;

class TodaysAdifTest : public ::testing::Test {
  protected:
    TempFolder folder;
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine{ui, {}};

    void SetUp() override {
        fs::create_directories(folder.file("log"));
        fs::create_directories(folder.file("tmp"));
        engine.settings().logPath = folder.file("log");
        engine.settings().tmpPath = folder.file("tmp");
    }

    // A QSO of an ADIF file: call, date, time and the given tags.
    static std::string qso(const std::string& call, const std::string& tags) {
        return tag("CALL", call) + tag("QSO_DATE", "20240105") + tag("TIME_ON", "123456") + tags +
               "<EOR>\n";
    }

    // The ADIF text made into a new log; its rows by call.
    std::map<std::string, Fields> newLog(const std::string& adif) {
        const std::string file = folder.write("in.adi", "<EOH>\n" + adif);
        NewLogConversion conversion(engine);
        const std::string path = conversion.run(
            file, NewLogConversion::logPathFor(folder.file("log"), "today"), "Q9XYZ");
        EXPECT_FALSE(path.empty()) << conversion.lastError();
        kq::dbase::OpenOptions o;
        o.fileName = kq::logs::LogFiles::tablePath(folder.file("log"), "today");
        o.readOnly = true;
        kq::dbase::Table t(o);
        std::map<std::string, Fields> rows;
        for (t.first(); !t.eof(); t.next())
            for (const auto& f : kq::logs::LogFiles::fieldNames())
                if (f != "MARK") rows[t.fieldText("CALL")][f] = t.fieldText(f);
        return rows;
    }

    // The log "today" exported to ADIF; the tags of each record by call.
    std::map<std::string, Fields> exported() {
        engine.beginConversion(LogFormat::Adif, false);
        LogSpec in;
        in.fileName = kq::logs::LogFiles::descriptorPath(folder.file("log"), "today");
        in.format = LogFormat::OwnLog;
        in.dateFormat = "yyyymmdd";
        EXPECT_TRUE(engine.readLog(in)) << engine.lastError();
        LogSpec out;
        out.fileName = folder.file("out.adi");
        out.format = LogFormat::Adif;
        EXPECT_TRUE(engine.writeLog(out)) << engine.lastError();
        const std::string text = kq::test::readFile(out.fileName);
        std::map<std::string, Fields> records;
        Fields record;
        for (std::size_t pos = text.find("<eoh>") + 5;
             (pos = text.find('<', pos)) != std::string::npos;) {
            const std::size_t gt = text.find('>', pos);
            const std::string head = text.substr(pos + 1, gt - pos - 1);
            if (head == "eor") {
                records[record["call"]] = record;
                record.clear();
                pos = gt + 1;
                continue;
            }
            const std::size_t colon = head.find(':');
            const std::size_t length = std::stoul(head.substr(colon + 1));
            record[head.substr(0, colon)] = text.substr(gt + 1, length);
            pos = gt + 1 + length;
        }
        return records;
    }
};

// Every mode of the table, written as ADIF 3 writes it, is kept under its
// own name and written back as it came.
TEST_F(TodaysAdifTest, EveryModeInAndOut) {
    std::string adif;
    for (int i = 1; i <= BandModeTables::maxMode; ++i) {
        const auto pair = AdifModes::adifPair(BandModeTables::modeName(i));
        adif += qso("Q" + std::to_string(i) + "M",
                    tag("BAND", "20m") + tag("MODE", pair.mode) +
                        (pair.submode.empty() ? "" : tag("SUBMODE", pair.submode)));
    }
    const auto rows = newLog(adif);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(BandModeTables::maxMode));
    const auto out = exported();
    for (int i = 1; i <= BandModeTables::maxMode; ++i) {
        const std::string call = "Q" + std::to_string(i) + "M";
        const std::string name(BandModeTables::modeName(i));
        SCOPED_TRACE(name);
        EXPECT_EQ(rows.at(call).at("MODE"), name);
        EXPECT_EQ(rows.at(call).at("SUBM"), "");
        const auto pair = AdifModes::adifPair(name);
        EXPECT_EQ(out.at(call).at("mode"), pair.mode);
        EXPECT_EQ(out.at(call).count("submode") ? out.at(call).at("submode") : "", pair.submode);
    }
}

// Every band of the table is kept and written back; a frequency logged in
// kHz goes out in MHz.
TEST_F(TodaysAdifTest, EveryBandInAndOut) {
    std::string adif;
    for (int i = 1; i <= BandModeTables::maxBand; ++i)
        adif += qso("Q" + std::to_string(i) + "B",
                    tag("BAND", std::string(BandModeTables::bandName(i))) + tag("MODE", "CW"));
    adif += qso("Q99K", tag("FREQ", "475.7") + tag("MODE", "CW"));  // 630m in kHz
    const auto rows = newLog(adif);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(BandModeTables::maxBand) + 1);
    const auto out = exported();
    for (int i = 1; i <= BandModeTables::maxBand; ++i) {
        const std::string call = "Q" + std::to_string(i) + "B";
        const std::string name(BandModeTables::bandName(i));
        SCOPED_TRACE(name);
        EXPECT_EQ(rows.at(call).at("BAND"), name);
        EXPECT_EQ(out.at(call).at("band"), kq::core::asciiUpper(name));
    }
    EXPECT_EQ(rows.at("Q99K").at("BAND"), "630m");
    EXPECT_EQ(rows.at("Q99K").at("FREQ"), "475.7");
    EXPECT_EQ(out.at("Q99K").at("freq"), "0.4757");
}

// ADIF 3 pairs are read as the mode a ham knows and written back as pairs;
// pairs of other submodes keep both parts.
TEST_F(TodaysAdifTest, ModeAndSubmodePairs) {
    struct Case {
        const char* mode;
        const char* submode;
        const char* logMode;
        const char* logSubmode;
        const char* outMode;
        const char* outSubmode;
    };
    const Case cases[] = {
        {"MFSK", "FT4", "FT4", "", "MFSK", "FT4"},
        {"MFSK", "JS8", "JS8", "", "MFSK", "JS8"},
        {"MFSK", "Q65", "Q65", "", "MFSK", "Q65"},
        {"PSK", "PSK63", "PSK63", "", "PSK", "PSK63"},
        {"PSK", "PSK31", "PSK31", "", "PSK", "PSK31"},
        {"mfsk", "ft4", "FT4", "", "MFSK", "FT4"},
        {"MFSK", "MFSK32", "MFSK", "MFSK32", "MFSK", "MFSK32"},
        {"PSK", "", "PSK", "", "PSK", ""},
        {"MFSK", "", "MFSK", "", "MFSK", ""},
        {"SSB", "USB", "SSB", "USB", "SSB", "USB"},
        {"DIGITALVOICE", "C4FM", "C4FM", "", "DIGITALVOICE", "C4FM"},
        {"DIGITALVOICE", "DMR", "DMR", "", "DIGITALVOICE", "DMR"},
        {"DIGITALVOICE", "", "DIGVOICE", "", "DIGITALVOICE", ""},
        {"CW", "PCW", "PCW", "", "CW", "PCW"},
        {"FT4", "", "FT4", "", "MFSK", "FT4"},       // as some loggers write it
        {"PSK63", "", "PSK63", "", "PSK", "PSK63"},  // ADIF 2
        {"JT65A", "", "JT65", "JT65A", "JT65", "JT65A"},
        {"BPSK", "", "PSK31", "BPSK", "PSK31", "BPSK"},
        {"OLIVIA", "OLIVIA 8/250", "OLIVIA", "OLIVIA 8/250", "OLIVIA", "OLIVIA 8/250"},
        {"FT8", "FT8", "FT8", "FT8", "FT8", "FT8"},
        {"MFSK16", "FT4", "MFSK16", "FT4", "MFSK16", "FT4"},  // as KQ once stored MFSK + FT4
    };
    std::string adif;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        adif += qso("Q" + std::to_string(i + 1) + "P",
                    tag("BAND", "20m") + tag("MODE", cases[i].mode) +
                        (*cases[i].submode ? tag("SUBMODE", cases[i].submode) : ""));
    const auto rows = newLog(adif);
    const auto out = exported();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string call = "Q" + std::to_string(i + 1) + "P";
        SCOPED_TRACE(std::string(c.mode) + " " + c.submode);
        ASSERT_TRUE(rows.count(call));
        EXPECT_EQ(rows.at(call).at("MODE"), c.logMode);
        EXPECT_EQ(rows.at(call).at("SUBM"), c.logSubmode);
        EXPECT_EQ(out.at(call).at("mode"), c.outMode);
        EXPECT_EQ(out.at(call).count("submode") ? out.at(call).at("submode") : "", c.outSubmode);
    }
}

// dB reports keep their sign through the log and the export; RST reports
// are normalised as before.
TEST_F(TodaysAdifTest, SignedReports) {
    struct Case {
        const char* mode;
        const char* report;
        const char* logged;
    };
    const Case cases[] = {
        {"FT8", "-10", "-10"},   {"FT8", "+05", "+05"},   {"FT4", "-24", "-24"},
        {"FT8", " +00 ", "+00"}, {"FT8", "R-07", "R-07"}, {"JT65", "-21", "-21"},
        {"CW", "599", "599"},    {"CW", "5NN", "5"},      {"SSB", "59+20", "59+20"},
        {"CW", "R57", "R57"},    {"CW", "57A", "57A"},    {"RTTY", "599001", "599001"},
        {"SSB", "S9", "S9"},
    };
    std::string adif;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        adif += qso("Q" + std::to_string(i + 1) + "R",
                    tag("BAND", "20m") + tag("MODE", cases[i].mode) +
                        tag("RST_SENT", cases[i].report) + tag("RST_RCVD", cases[i].report));
    const auto rows = newLog(adif);
    const auto out = exported();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string call = "Q" + std::to_string(i + 1) + "R";
        SCOPED_TRACE(cases[i].report);
        EXPECT_EQ(rows.at(call).at("RSTS"), cases[i].logged);
        EXPECT_EQ(rows.at(call).at("RSTR"), cases[i].logged);
        EXPECT_EQ(out.at(call).at("rst_sent"), cases[i].logged);
    }

    // Standard reports replace RST reports only.
    engine.beginConversion(LogFormat::Adif, false);
    LogSpec spec;
    spec.standardReports = true;
    for (const char* report : {"-10", "579"}) {
        engine.setCall("K1ABC");
        engine.setDate("20240105", "yyyymmdd");
        engine.setTime("1200");
        engine.setBand("20m");
        engine.setMode("FT8");
        engine.setReportSent(report);
        engine.endRecord(spec);
    }
    engine.records().finish();
    ASSERT_EQ(engine.recordCount(), 2u);
    engine.makeCurrent(0);
    EXPECT_EQ(engine.getField("RSTS", true, ""), "-10");
    engine.makeCurrent(1);
    EXPECT_EQ(engine.getField("RSTS", true, ""), "599");
}

// QSL_VIA is free text in today's files: only a call becomes the manager;
// other text leaves it empty and is kept in the error log's notes.
TEST_F(TodaysAdifTest, QslViaTexts) {
    struct Case {
        const char* via;
        const char* manager;
        bool note;
    };
    const Case cases[] = {
        {"W3HNK", "W3HNK", false},
        {"via w3hnk", "W3HNK", false},
        {"QSL Manager is ON7SS", "ON7SS", false},
        {"VIA BUREAU OR DIRECT", "", true},
        {"sorry, only direct", "", true},
        {"EQSL.NET,", "", true},
        {"BUREAU", "", true},
        {"BURO", "", true},
        {"DIRECT", "", true},
        {"EQSL", "", true},
        {"LOTW", "", true},
        {"LoTW / eQSL preferred", "", true},
        {"direct to DL1ABC/P, SASE", "DL1ABC/P", false},
        {"3DA0XYZ via bureau", "3DA0XYZ", false},
        {"4U1ITU", "4U1ITU", false},
        {"PSE QSL TNX 73", "", true},
        {"599", "", true},
        {"CBA", "", true},
    };
    std::string adif;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        adif += qso("Q" + std::to_string(i + 1) + "V",
                    tag("BAND", "20m") + tag("MODE", "CW") + tag("QSL_VIA", cases[i].via));
    const auto rows = newLog(adif);
    const std::string errors = kq::test::readFile(folder.file("tmp/today_error.txt"));
    int notes = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string call = "Q" + std::to_string(i + 1) + "V";
        SCOPED_TRACE(c.via);
        EXPECT_EQ(rows.at(call).at("QMGR"), c.manager);
        const bool noted =
            errors.find("|" + call + std::string(16 - call.size(), ' ') + "|QSL_VIA \"" + c.via +
                        "\" names no call") != std::string::npos;
        EXPECT_EQ(noted, c.note) << errors;
        notes += c.note;
    }
    EXPECT_EQ(engine.noteCount, notes);
    EXPECT_NE(errors.find("\r\nNotes\r\nQSO # |Line  |Call            |Note\r\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Problem"), std::string::npos);  // no QSO was refused
}

}  // namespace
