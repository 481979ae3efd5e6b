/*
 * Tests how dates, bands and modes are normalised as the ConversionEngine takes input fields.
 * convertDate is checked against a table of text and format pairs, including century handling and
 * impossible dates. The bands helper drives setBand record by record through one engine, so values
 * remembered from earlier records change how later ones are read. setMode is checked for names,
 * aliases and submodes, and for how unknown or empty modes appear in a record's error line.
 */
#include <gtest/gtest.h>

#include "convert/ConversionEngine.h"
#include "convert/Normalisation.h"
#include "core/ScriptedUserInterface.h"

using kq::convert::ConversionEngine;
using kq::convert::LogFormat;
using kq::convert::Normalisation;
using kq::convert::LogSpec;

namespace {

// One row of the date table; an empty expected value means the text is rejected.
struct DateCase {
    const char* text;
    const char* format;
    const char* expected;
};

TEST(convertDate, ReadsFormatsAndFixesTheCentury) {
    // The cases show the century rule: two-digit years 49 and 99 become 19xx while 48 and 03
    // become 20xx, and a four-digit 2050 or 1930 is moved by a century while 2015 stays.
    // Impossible days such as 31.02 or 29.02.2003 are rejected, 29.02.2004 is kept, and text past
    // the format's length is ignored.
    const DateCase cases[] = {
        {"21-MAR-03", "dd-mmm-yy", "20030321"},
        {"21-mar-03", "dd-mmm-yy", "20030321"},
        {"030321", "yymmdd", "20030321"},
        {"990101", "yymmdd", "19990101"},
        {"490101", "yymmdd", "19490101"},
        {"480101", "yymmdd", "20480101"},
        {"20500101", "yyyymmdd", "19500101"},
        {"19300101", "yyyymmdd", "20300101"},
        {"20150615", "yyyymmdd", "20150615"},
        {"15.06.2015", "dd.mm.yyyy", "20150615"},
        {"31.02.2003", "dd.mm.yyyy", ""},
        {"29.02.2004", "dd.mm.yyyy", "20040229"},
        {"29.02.2003", "dd.mm.yyyy", ""},
        {"2003", "yyyymmdd", ""},  // text shorter than the format
        {"", "yyyymmdd", ""},
        {"20030101", "", ""},
        {"21-XYZ-03", "dd-mmm-yy", ""},  // no month
        {"2003AB01", "yyyymmdd", ""},
        {"20031301", "yyyymmdd", ""},
        {"200301011234", "yyyymmdd", "20030101"},  // text beyond the format is ignored
    };
    // Each case names its text and format when it fails.
    for (const auto& c : cases)
        EXPECT_EQ(Normalisation::convertDate(c.text, c.format), c.expected)
            << c.text << " / " << c.format;
}

// Runs SetBand over a sequence of values in one input and returns the band
// names (or "?" plus the error-line band text when unknown).
std::vector<std::string> bands(int interpretation, std::vector<std::string> values) {
    kq::core::ScriptedUserInterface ui;
    // One engine serves the whole sequence, so each value is read with what the earlier values of
    // the same call left behind.
    ConversionEngine engine(ui, {});
    engine.beginConversion(LogFormat::Adif, true);
    engine.setBandInterpretation(interpretation);
    std::vector<std::string> out;
    for (const auto& v : values) {
        engine.setBand(v);
        // A band code of ' ' is how an unknown band shows.
        char code = engine.current().bandCode();
        if (code == ' ') {
            // The unknown text shows in the error line of the record.
            LogSpec spec;
            // Ending the record writes its error line; characters 38 to 43 hold the band text
            // padded with blanks, as the expected '?13    ' shows.
            engine.endRecord(spec);
            std::string line = engine.errorLog().back();
            out.push_back("?" + line.substr(38, 6));
        } else {
            out.push_back(Normalisation::bandName(code));
            // Each value is ended as its own record, but the engine and its memory of earlier
            // values stay.
            LogSpec spec;
            engine.endRecord(spec);
        }
    }
    return out;
}

using V = std::vector<std::string>;

TEST(setBand, InterpretationsAndTheMetersMemory) {
    struct Case {
        int interpretation;
        V values;
        V expected;
    };
    // Under -1, earlier values decide how later ones are read: after 20, taken as meters, 10 is
    // 10m; after 14, taken as MHz, 10 is 30m and 30 is 10m; alone, 30 is 30m. Under 1, 10 gives
    // 30m and 10368 gives 3cm, while under -1 10368 stays unknown and 7050 without a dot is not
    // read as kHz.
    const Case cases[] = {
        {-1, {"20", "10"}, {"20m", "10m"}},
        {-1, {"14", "10"}, {"20m", "30m"}},
        {-1, {"14", "30"}, {"20m", "10m"}},
        {-1, {"30"}, {"30m"}},
        {-1, {"14.025"}, {"20m"}},
        {1, {"14.025"}, {"20m"}},
        {0, {"14.025"}, {"?14.025"}},
        {1, {"7 MHz"}, {"40m"}},
        {1, {"7MHZ"}, {"40m"}},
        {0, {"70CM"}, {"70cm"}},
        {-1, {"70cm"}, {"70cm"}},
        {0, {"2.5mm"}, {"2.5mm"}},
        {0, {"16"}, {"160m"}},
        {0, {"1.25"}, {"1.25m"}},
        {0, {"1,25"}, {"1.25m"}},
        {-1, {"999"}, {"SAT"}},
        {0, {"sat"}, {"SAT"}},
        {1, {"146"}, {"2m"}},
        {-1, {"146"}, {"2m"}},
        {1, {"1296"}, {"23cm"}},
        {-1, {"1296"}, {"23cm"}},
        {1, {"13"}, {"?13    "}},
        {-1, {"13"}, {"?13    "}},
        {1, {"1445"}, {"?1445  "}},
        {-1, {"1445"}, {"?1445  "}},
        {1, {"10"}, {"30m"}},
        {1, {"10368"}, {"3cm"}},
        {-1, {"10368"}, {"?10368 "}},
        {1, {"D"}, {"2m"}},
        {-1, {"75"}, {"80m"}},
        {-1, {"160"}, {"160m"}},
        {0, {"20 M"}, {"?20 M  "}},
        {-1, {"7050"}, {"?7050  "}},  // no "." so no kHz reading
        {-1, {"7.050"}, {"40m"}},
    };
    // Every case runs through a fresh engine made by bands, so nothing carries over between cases.
    for (const auto& c : cases)
        EXPECT_EQ(bands(c.interpretation, c.values), c.expected)
            << c.interpretation << " " << c.values.front();
}

TEST(setMode, NamesAndAliases) {
    struct Case {
        const char* value;
        const char* mode;     // "" when unknown
        const char* submode;  // expected SUBM
    };
    // BPSK and QPSK are stored as PSK31 with their own name as submode; blanks around a value and
    // letter case do not matter, and FT8 is not known.
    const Case cases[] = {
        {"SSB", "SSB", ""},       {"usb", "SSB", ""},        {"J3E", "SSB", ""},
        {"PHONE", "SSB", ""},     {"A1A", "CW", ""},         {"RY", "RTTY", ""},
        {"FSK", "RTTY", ""},      {"AMTOR", "TOR", ""},      {"PR", "PKT", ""},
        {"STV", "SSTV", ""},      {"PT-1", "PAC", ""},       {"CLOVER", "CLO", ""},
        {"PTC2", "PAC2", ""},     {"PSK", "PSK31", ""},      {"MT", "MT63", ""},
        {"MFSK", "MFSK16", ""},   {"THROB", "THRB", ""},     {"ASCII", "ASCI", ""},
        {"FELDHELL", "HELL", ""}, {"BPSK", "PSK31", "BPSK"}, {"QPSK", "PSK31", "QPSK"},
        {"FSK44", "FSK441", ""},  {"FSK441", "FSK441", ""},  {"jt6m", "JT6M", ""},
        {" psk63 ", "PSK63", ""}, {"XYZ", "", ""},           {"FT8", "", ""},
    };
    // One engine serves all cases; beginConversion before each value starts every case in a new
    // conversion.
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine(ui, {});
    for (const auto& c : cases) {
        engine.beginConversion(LogFormat::Adif, true);
        engine.setMode(c.value);
        EXPECT_EQ(Normalisation::modeName(engine.current().modeCode()), c.mode) << c.value;
        // SUBM is read back as text; only the BPSK and QPSK rows expect one.
        EXPECT_EQ(engine.getField("SUBM", true, ""), c.submode) << c.value;
    }
}

TEST(setMode, UnknownAndEmptyModesShowInTheErrorLine) {
    kq::core::ScriptedUserInterface ui;
    ConversionEngine engine(ui, {});
    engine.beginConversion(LogFormat::Adif, true);
    LogSpec spec;
    engine.setMode("XYZ");
    engine.endRecord(spec);
    engine.setMode("");
    engine.endRecord(spec);
    const auto& log = engine.errorLog();
    // The two error lines of the records are the last two of six.
    ASSERT_EQ(log.size(), 6u);
    // Characters 44 to 57 hold the mode text padded to twelve between bars; an empty mode is shown
    // as 'empty!'.
    EXPECT_EQ(log[4].substr(44, 14), "|XYZ         |");
    EXPECT_EQ(log[5].substr(44, 14), "|empty!      |");
}

}  // namespace
