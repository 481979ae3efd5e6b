/*
 * Checks the QSO statistics report. FillStatistics gathers QSOs by band and mode index through
 * collect, and closeStation ends each station's group. StatisticsReport::lines turns the gathered
 * counts, plus log name, call, QSO lines and layout path, into the report's text lines. The tests
 * compare whole tables, the head line that shows the QSO line count, how the layout path is cut to
 * its file name, and how save writes the lines to disk and fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/BandModeTables.h"
#include "core/Error.h"
#include "printqueue/StatisticsReport.h"
#include "support/TempFolder.h"

using kq::core::BandModeTables;
using kq::printqueue::FillStatistics;
using kq::printqueue::StatisticsReport;
using kq::test::TempFolder;

namespace {

void add(FillStatistics& s, const char* band, const char* mode, bool sent, int times = 1) {
    for (int i = 0; i < times; ++i)
        s.collect(BandModeTables::bandIndex(band), BandModeTables::modeIndex(mode), sent);
}

TEST(StatisticsReportTest, TableOfShownBandsAndModesTotalsAndBandsPerStation) {
    FillStatistics s;
    add(s, "20m", "SSB", false, 2);
    add(s, "40m", "CW", true);
    // Ends the first station, which worked 20m and 40m; the second station below works only 20m.
    s.closeStation();
    add(s, "20m", "CW", false);
    s.closeStation();
    add(s, "11m", "SSB", false);  // not a listed band
    s.closeStation();
    // LabelsNeeded is set directly and printed as given, so the report does not derive it from the
    // QSOs here.
    s.LabelsNeeded = 3;
    const auto lines = StatisticsReport::lines(s, "mylog", "Q9XYZ", 6, "sample.kqd");
    // Traced: SSB holds 2 on 20m and 1 on the unlisted band, and CW holds 1 on 40m and 1 on 20m,
    // giving mode totals 3 and 2 and 5 in all. Only the QSO collected with sent true counts as
    // printed. Only used bands and modes appear. The station whose only QSO is on the unlisted
    // band is missing from the bands-per-station counts, which leaves one 1-band and one 2-band
    // station.
    const std::vector<std::string> expected = {
        "KQ QSO Statistics",
        "Log:            mylog",
        "Call:           Q9XYZ",
        "Calculated for: 6 QSO lines on label design sample.kqd",
        "",
        "           SSB      CW    band",
        "------------------------------",
        "   ???       1       0       1",
        "   40m       0       1       1",
        "   20m       2       1       3",
        "------------------------------",
        "  mode       3       2       5",
        "",
        "QSOs printed:         1",
        "Labels needed:        3",
        "",
        " 1-Band QSOs:         1",
        " 2-Band QSOs:         1",
    };
    EXPECT_EQ(lines, expected);
}

// The modes and bands added to the tables get their columns and lines after
// the first ones; an 8-character mode name keeps a blank before it.
TEST(StatisticsReportTest, NewModesAndBands) {
    FillStatistics s;
    add(s, "20m", "FT8", false, 12);
    add(s, "630m", "CONTESTI", false);
    add(s, "20m", "SSB", false);
    s.closeStation();
    const auto lines = StatisticsReport::lines(s, "l", "C", 4, "x.kqd");
    // Indexes 5 up to 10 are the table: after the five head lines come header, rule, two band
    // lines, rule and totals.
    const std::vector<std::string> table(lines.begin() + 5, lines.begin() + 11);
    EXPECT_EQ(
        table,
        (std::vector<std::string>{
            "           SSB     FT8 CONTESTI    band", "---------------------------------------",
            "   20m       1      12        0      13", "  630m       0       0        1       1",
            "---------------------------------------", "  mode       1      12        1      14"}));
}

TEST(StatisticsReportTest, EveryBandWithQsosGetsItsLine) {
    FillStatistics s;
    // Band indexes run from 1 to kBands and each gets one QSO of mode 1, so every band gets a line
    // and the single station counts as having worked all of them.
    for (int b = 1; b <= FillStatistics::kBands; ++b) s.collect(b, 1, false);
    s.closeStation();
    const auto lines = StatisticsReport::lines(s, "l", "C", 4, "x.kqd");
    // 5 head lines; header, rule, 34 bands, rule, totals; blank, 2 counts,
    // blank, one bands-per-station line
    ASSERT_EQ(lines.size(), 5u + 38 + 4 + 1);
    EXPECT_EQ(lines.back(), "34-Band QSOs:         1");
    // Band names are right-aligned in six columns; the first band line has one QSO in the only
    // mode column and one in its band total.
    EXPECT_EQ(lines[7], std::string(6 - BandModeTables::bandName(1).size(), ' ') +
                            std::string(BandModeTables::bandName(1)) + "       1       1");
}

TEST(StatisticsReportTest, QsoLinesShownAsTheFillCountedWithThem) {
    // priRows is the layout's QSO lines per label; the head line shows it as the fill counts it,
    // lifting 0 to 1 and capping 25 at 18.
    const struct {
        int priRows;
        const char* line;
    } cases[] = {
        {6, "Calculated for: 6 QSO lines on label design x.kqd"},
        {18, "Calculated for: 18 QSO lines on label design x.kqd"},
        {0, "Calculated for: 1 QSO lines on label design x.kqd"},  // a fill uses one line
        {25, "Calculated for: 18 QSO lines on label design x.kqd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsReport::lines(FillStatistics{}, "l", "C", c.priRows, "x.kqd")[3],
                  c.line);
}

TEST(StatisticsReportTest, LayoutFileNameDropsEitherFolderSeparator) {
    // Everything after the last '/' or '\\' is kept, so POSIX and Windows paths both give the bare
    // name, and an empty path stays empty.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"sample.kqd", "sample.kqd"},
        {"/home/op/kq7/layout/big labels.kqd", "big labels.kqd"},
        {"C:\\KQ7\\Layout\\QSL.KQD", "QSL.KQD"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StatisticsReport::layoutFileName(c.path), c.name);
}

std::string readBytes(const std::string& path) {
    // Reads the whole file unchanged so that line ends and single bytes can be compared exactly.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StatisticsReportTest, SavedReportIsCp1252WithCrLfAfterEveryLine) {
    TempFolder dir;
    const std::string path = dir.file("mylog.txt");
    {
        // A longer file already at the path must be replaced in full, with no tail of it surviving
        // the shorter report.
        std::ofstream old(path, std::ios::binary);
        old << "an older report that is longer than the new one\n";
    }
    // "\xD6" is a Windows-1252 O with diaeresis and must stay one byte.
    StatisticsReport::save({"KQ QSO Statistics", "Log:            \xD6vik", ""}, path);
    // Every line, the empty last one too, ends in CR LF.
    EXPECT_EQ(readBytes(path), "KQ QSO Statistics\r\nLog:            \xD6vik\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left beside it
}

TEST(StatisticsReportTest, SaveIntoAMissingFolderFailsNamingTheFile) {
    TempFolder dir;
    // The folder in the path does not exist, so save must throw kq::core::Error with the full path
    // in its message.
    const std::string path = dir.file("no such folder/mylog.txt");
    try {
        StatisticsReport::save({"x"}, path);
        FAIL() << "saved into a missing folder";
    } catch (const kq::core::Error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(StatisticsReportTest, SaveOverAFolderKeepsItAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.file("taken.txt");
    // A folder holds the target's name, so writing must fail; the folder must survive and no file
    // named path plus ".kqtmp" may be left.
    std::filesystem::create_directory(path);
    EXPECT_THROW(StatisticsReport::save({"x"}, path), kq::core::Error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".kqtmp"));
}

}  // namespace
