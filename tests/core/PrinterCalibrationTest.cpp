/*
 * Checks PrinterCalibration, which keeps one correction entry per printer in a section of kq7.ini.
 * Each entry holds offset across, offset down, scale across and scale down. Each test builds a
 * fresh ini file in a TempFolder and writes through PrinterCalibration. It then reads the entry
 * back through the class or compares the raw file bytes. Together the tests pin down the stored
 * text, the lookup that ignores case, the number form that does not depend on locale, the handling
 * of damaged entries, and the refusal of out-of-range values and names.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "core/Error.h"
#include "core/IniFile.h"
#include "core/PrinterCalibration.h"
#include "support/TempFolder.h"

namespace kq::core {
namespace {

using kq::test::readFile;
using kq::test::TempFolder;
using kq::test::writeFile;

// The [Print] entry written first shows that the calibration section is added after the sections
// already in the file. A printer with no entry reads as a default-constructed Calibration.
TEST(PrinterCalibrationTest, EachPrinterKeepsItsOwnCorrectionsInItsSection) {
    TempFolder home;
    IniFile ini(home / "kq7.ini");
    ini.writeString("Print", "PriRows", "6");
    PrinterCalibration calibration(ini);
    EXPECT_EQ(calibration.read("HP_LaserJet"), Calibration{});

    calibration.write("HP_LaserJet", {0.3, 1.5, 100, 100.5});
    calibration.write(PrinterCalibration::kPdfPrinter, {-1.25, 0, 99.8, 100});
    EXPECT_EQ(calibration.read("HP_LaserJet"), (Calibration{0.3, 1.5, 100, 100.5}));
    // Lookup ignores case, so "hp_laserjet" finds the entry stored under "HP_LaserJet".
    EXPECT_EQ(calibration.read("hp_laserjet"), (Calibration{0.3, 1.5, 100, 100.5}));
    // The entry written under kPdfPrinter is found by the literal name "PDF file", which is also
    // its key in the file below.
    EXPECT_EQ(calibration.read("PDF file"), (Calibration{-1.25, 0, 99.8, 100}));
    EXPECT_EQ(calibration.read("Canon"), Calibration{});

    // A correction of one printer leaves the other's alone.
    calibration.write("HP_LaserJet", {0, -2, 101, 100});
    // Rewriting the HP entry leaves the PDF entry's values alone.
    EXPECT_EQ(calibration.read("PDF file"), (Calibration{-1.25, 0, 99.8, 100}));
    // Values are joined by semicolons, lines end in CRLF and sections are separated by a blank
    // line. The rewritten HP entry keeps its place ahead of the PDF entry.
    EXPECT_EQ(readFile(home / "kq7.ini"),
              "[Print]\r\nPriRows=6\r\n\r\n[PrinterCalibration]\r\nHP_LaserJet=0;-2;101;100\r\n"
              "PDF file=-1.25;0;99.8;100\r\n");
}

TEST(PrinterCalibrationTest, NumbersAreStoredWithADotWhateverTheLocale) {
    TempFolder home;
    IniFile ini(home / "kq7.ini");
    PrinterCalibration calibration(ini);
    // A locale with a decimal comma, as Qt sets it from the environment.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may return null, and the string it returns can be overwritten by the next call.
    // The name is therefore copied before switching.
    const std::string saved = old ? old : "C";
    // If de_DE.UTF-8 is not installed, the switch fails and the write runs in the current locale.
    // The flag only goes into the failure message.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    calibration.write("P", {1.004, -0.006, 100.125, 99.99});
    // The old locale is restored right after the write, so later tests and the check below run in
    // it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Values are rounded to two decimals with trailing zeros dropped: 1.004 gives 1, -0.006 gives
    // -0.01 and 100.125 gives 100.13.
    EXPECT_EQ(calibration.stored("P"), "1;-0.01;100.13;99.99") << "german locale: " << german;
}

// Each text is put straight into the section through IniFile, so write's checks are bypassed.
// unreadable and read must then agree, and any unreadable entry yields the default Calibration.
TEST(PrinterCalibrationTest, UnreadableEntriesPrintUncorrected) {
    struct Case {
        const char* stored;
        bool readable;
    };
    // Surrounding spaces and a leading plus are accepted. Refused are a decimal comma, three or
    // five parts, a 60 mm offset, a 121 % scale, a word, an empty part and nan.
    const Case cases[] = {
        {"0;1.5;100;100.5", true}, {" 0 ; +1.5 ;100; 100.5", true}, {"0;1,5;100;100.5", false},
        {"0;1.5;100", false},      {"0;1.5;100;100.5;3", false},    {"0;60;100;100", false},
        {"0;0;100;121", false},    {"x;0;100;100", false},          {"0;;100;100", false},
        {"nan;0;100;100", false},
    };
    TempFolder home;
    IniFile ini(home / "kq7.ini");
    PrinterCalibration calibration(ini);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same key is overwritten in each round, so each case sees only its own text.
        ini.writeString(PrinterCalibration::kSection, "P", c.stored);
        EXPECT_EQ(calibration.unreadable("P"), !c.readable);
        if (c.readable)
            EXPECT_EQ(calibration.read("P"), (Calibration{0, 1.5, 100, 100.5}));
        else
            EXPECT_EQ(calibration.read("P"), Calibration{});
    }
}

// The first write gives a known file. After every refused call the file must be byte-identical, so
// checking happens before anything is written.
TEST(PrinterCalibrationTest, BadValuesAndNamesAreRefusedAndNothingIsWritten) {
    TempFolder home;
    IniFile ini(home / "kq7.ini");
    PrinterCalibration calibration(ini);
    calibration.write("P", {1, 1, 100, 100});
    const std::string before = readFile(home / "kq7.ini");
    // Expects write to throw Error with exactly this message. A write that returns normally is
    // itself a failure.
    const auto refused = [&](std::string_view printer, const Calibration& c,
                             const std::string& message) {
        try {
            calibration.write(printer, c);
            ADD_FAILURE() << "accepted " << printer;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    // Each limit is tried just outside its range: 50.5 and -51 mm for the offsets, 79.9 and 0 %
    // for the scales.
    refused("P", {50.5, 0, 100, 100}, "The offset across must lie from -50 to 50 mm.");
    refused("P", {0, -51, 100, 100}, "The offset down must lie from -50 to 50 mm.");
    refused("P", {0, 0, 79.9, 100}, "The scale across must lie from 80 to 120 %.");
    refused("P", {0, 0, 100, 0}, "The scale down must lie from 80 to 120 %.");
    // Names holding '=' or ';' cannot be kept as keys, and a name of only blanks counts as no
    // name.
    refused("a=b", {}, "The printer name \"a=b\" cannot be kept in the settings file.");
    refused(";x", {}, "The printer name \";x\" cannot be kept in the settings file.");
    refused(" ", {}, "The printer has no name.");
    EXPECT_EQ(readFile(home / "kq7.ini"), before);
}

}  // namespace
}  // namespace kq::core
