/*
 * Prints label queues and a calibration sheet through a QPrinter set to PDF output, then checks
 * the files with the command-line tools pdfinfo and pdftotext. The fixture fills a fresh print
 * queue in a temporary folder with labels whose call signs are unique words, so each label can be
 * found again in the extracted text. words and wordList turn pdftotext's -bbox HTML into word
 * centres in points from the sheet's top-left corner. Tests compare those centres with the
 * layout's margins, sizes and spacing, which are in tenths of a millimetre, or with millimetre
 * rectangles, converting at 72 points per inch.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "RenderFixtures.h"
#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "labels/KqdFile.h"
#include "printqueue/PrintQueue.h"
#include "render/CalibrationSheet.h"
#include "render/QueuePrinter.h"
#include "render/UnprintableBorder.h"
#include "support/TempFolder.h"

namespace kq::render {
namespace {

namespace fs = std::filesystem;

// Returns everything the shell command wrote to standard output; if the pipe cannot be opened the
// result is empty, so the callers see no pages and no words and their assertions fail.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

struct Word {
    int page;
    double x, y;  // centre, points from the sheet's top-left corner
};

// Every word of the PDF with its page (from 1) and centre.
std::map<std::string, Word> words(const std::string& pdf) {
    // -bbox wraps each word in a <word> element with its box corners in points; without -raw the
    // words come out in reading order.
    const std::string html = run("pdftotext -bbox '" + pdf + "' -");
    std::map<std::string, Word> out;
    // The first alternative matches only the opening of a page element and leaves group 1
    // unmatched, which is how the loop tells a page start from a word.
    const std::regex re(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (std::sregex_iterator i(html.begin(), html.end(), re), e; i != e; ++i) {
        const auto& m = *i;
        if (!m[1].matched) {
            ++page;
            continue;
        }
        // Keyed by the text, so a text drawn twice keeps only its last position; xMin 100 and xMax
        // 130, for example, give x 115.
        out[m[5]] = Word{page, (std::stod(m[1]) + std::stod(m[3])) / 2,
                         (std::stod(m[2]) + std::stod(m[4])) / 2};
    }
    return out;
}

struct PlacedWord {
    std::string text;
    int page;
    double x, y;  // centre, points from the sheet's top-left corner
};

// Every word of the PDF in the order it was drawn, duplicates kept.
std::vector<PlacedWord> wordList(const std::string& pdf) {
    // -raw keeps the order in which the content stream draws the words, so two prints of the same
    // queue list the same words index by index, which the calibration test relies on.
    const std::string html = run("pdftotext -raw -bbox '" + pdf + "' -");
    std::vector<PlacedWord> out;
    const std::regex re(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (std::sregex_iterator i(html.begin(), html.end(), re), e; i != e; ++i) {
        const auto& m = *i;
        if (!m[1].matched) {
            ++page;
            continue;
        }
        out.push_back({m[5], page, (std::stod(m[1]) + std::stod(m[3])) / 2,
                       (std::stod(m[2]) + std::stod(m[4])) / 2});
    }
    return out;
}

class PrintToPdfTest : public testing::Test {
  protected:
    // settings_ is declared after dir_, so the folder exists before its path reaches Settings; the
    // queue file and temporary files both go into that folder.
    PrintToPdfTest() : settings_(dir_.str()) {
        test::app();
        settings_.printQueueFile = dir_.file("kq7pq.dbf");
        settings_.tempFolder = dir_.str();
        queue_ = std::make_unique<printqueue::PrintQueue>(settings_, ui_);
        EXPECT_TRUE(queue_->openPrintQueue());
    }
    // Closes the queue before the members go, so its files are released before TempFolder removes
    // the folder.
    ~PrintToPdfTest() override { queue_.reset(); }
    // Gives the call sign of label i, such as "T07XQ" for 7 and "T30XQ" for 30.
    static std::string call(int i) {
        char b[16];
        std::snprintf(b, sizeof b, "T%02dXQ", i);
        return b;
    }
    void addLabels(int n) {
        auto& t = queue_->table();
        for (int i = 1; i <= n; ++i) {
            char seq[16];
            // Right-aligns the sequence in six characters, so "     9" also sorts below "    10"
            // as text.
            std::snprintf(seq, sizeof seq, "%6d", i);
            t.append();
            t.setField("INDEXD", seq);
            t.setField("INDEXB", call(i));
            t.setField("HISCALL", call(i));
            t.setField("MYCALL", "OE3XYZ");
            t.setField("A_BAND", "20m");
            t.setField("A_MODE", "SSB");
            t.post();
        }
        queue_->countLabels();
    }

    kq::test::TempFolder dir_;
    core::Settings settings_;
    core::ScriptedUserInterface ui_;
    std::unique_ptr<printqueue::PrintQueue> queue_;
};

TEST_F(PrintToPdfTest, EachLabelStandsOnItsPageAtItsPlace) {
    addLabels(30);
    auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");
    // Leaves the first two positions of sheet 1 empty, so the 30 labels fill positions 3 to 24 of
    // page 1 and 1 to 8 of page 2, hence the two pages checked below.
    layout.Page.StartAt = 3;
    const int rows = layout.Page.rows();
    const std::string pdf = (dir_ / "labels.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));

    // With true the result reports all 30 labels as marked; the unwritable-file test passes the
    // same argument and expects 0.
    const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, true);
    ASSERT_EQ(r.status, labels::PrintStatus::Done) << r.error;
    EXPECT_EQ(r.marked, 30);

    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +2\n)"))) << info;
    // 595 x 842 points is the A4 sheet, 210 x 297 mm.
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size: +595 x 842 pts)"))) << info;

    // One tenth of a millimetre is about 0.2835 pt, so a label 700 tenths wide spans about 198.4
    // pt.
    const double pt = 72 / 25.4 / 10;  // points per tenth of a millimetre
    const auto found = words(pdf);
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE(call(i));
        const auto w = found.find(call(i));
        ASSERT_NE(w, found.end());
        // Label i goes to position i + 2 of the run, column by column.
        const int slot = i + 1;  // 0-based position counted over the run
        // At 24 labels a sheet, label 1 is slot 1, page 1, position 1, while label 23 is slot 24,
        // page 2, position 0, the first place of the second sheet.
        const int page = slot / 24 + 1, position = slot % 24;
        // A column fills top to bottom before the next one starts, so position = column * rows +
        // row.
        const int column = position / rows, row = position % rows;
        const double left = (layout.Page.LeftMargin +
                             column * (layout.Page.labelWidth() + layout.Page.ColumnSpace)) *
                            pt;
        const double top =
            (layout.Page.TopMargin + row * (layout.Page.labelHeight() + layout.Page.RowSpace)) * pt;
        EXPECT_EQ(w->second.page, page);
        // Only the word's centre has to lie inside its label's rectangle, so placement within the
        // label can change without breaking the test.
        EXPECT_GT(w->second.x, left);
        EXPECT_LT(w->second.x, left + layout.Page.labelWidth() * pt);
        EXPECT_GT(w->second.y, top);
        EXPECT_LT(w->second.y, top + layout.Page.labelHeight() * pt);
    }
}

TEST_F(PrintToPdfTest, UnwritableFileFailsAndMarksNothing) {
    addLabels(2);
    auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder "missing" is never created, so the PDF cannot be opened for writing.
    printer.setOutputFileName(QString::fromStdString((dir_ / "missing" / "x.pdf").string()));
    const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, true);
    EXPECT_EQ(r.status, labels::PrintStatus::Failed);
    EXPECT_EQ(r.marked, 0);
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_NE(ui_.shown[0].text.find("x.pdf"), std::string::npos) << ui_.shown[0].text;
}

TEST_F(PrintToPdfTest, CalibrationMovesEveryLabelAsThePrinterNeeds) {
    addLabels(30);
    const auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");
    // Every call prints the same queued labels, so word lists from different calibrations can be
    // compared index by index.
    const auto printWith = [&](const core::Calibration& c, const std::string& name) {
        const std::string pdf = (dir_ / name).string();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The last argument holds the calibration and the outline switch, here off; the preview
        // test passes {{}, outlines} in the same place.
        const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, false, {c, false});
        EXPECT_EQ(r.status, labels::PrintStatus::Done) << r.error;
        return wordList(pdf);
    };
    // Calibration values are millimetres, so pt here is points per millimetre, about 2.835, not
    // per tenth as in the first test.
    const double pt = 72 / 25.4;  // points per millimetre
    const auto plain = printWith({}, "plain.pdf");
    // More than 60 words for 30 labels must come out, so a failed extraction stops the test before
    // any comparison.
    ASSERT_GT(plain.size(), 60u);

    struct Case {
        const char* what;
        core::Calibration calibration;
        // Expected shift of a word at x points: dividing by 72 / 25.4 gives millimetres, mapX
        // applies offset and scale, and the result goes back to points minus the start.
        double dx(double x) const { return calibration.mapX(x / (72 / 25.4)) * (72 / 25.4) - x; }
        double dy(double y) const { return calibration.mapY(y / (72 / 25.4)) * (72 / 25.4) - y; }
    };
    const Case cases[] = {
        {"1.5 mm down", {0, 1.5, 100, 100}},
        {"2 mm left, 0.7 mm up", {-2, -0.7, 100, 100}},
        {"100.5 % down", {0, 0, 100, 100.5}},
        {"99.6 % across, 1 mm right", {1, 0, 99.6, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto moved = printWith(c.calibration, "moved.pdf");
        // Calibration may only move words, not add or drop them, so the lists line up one to one.
        ASSERT_EQ(moved.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            SCOPED_TRACE(plain[i].text);
            ASSERT_EQ(moved[i].text, plain[i].text);
            EXPECT_EQ(moved[i].page, plain[i].page);
            // 0.05 pt is under 0.02 mm, so each shift must follow the mapping almost exactly.
            EXPECT_NEAR(moved[i].x - plain[i].x, c.dx(plain[i].x), 0.05);
            EXPECT_NEAR(moved[i].y - plain[i].y, c.dy(plain[i].y), 0.05);
        }
    }

    // Named outright: 1.5 mm down is 4.25 pt for every word, and 100.5 %
    // moves the last row by 0.5 % of its distance from the top.
    const auto down = printWith({0, 1.5, 100, 100}, "down.pdf");
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(down[i].y - plain[i].y, 1.5 * pt, 0.05) << plain[i].text;
    const auto scaled = printWith({0, 0, 100, 100.5}, "scaled.pdf");
    const int rows = layout.Page.rows();
    // The tenths of a millimetre are divided by 10 to get millimetres before multiplying by this
    // pt.
    const double lastRowTop =
        (layout.Page.TopMargin + (rows - 1) * (layout.Page.labelHeight() + layout.Page.RowSpace)) /
        10 * pt;
    int lastRowWords = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i].y < lastRowTop) continue;
        ++lastRowWords;
        // The scale keeps the top edge fixed, so a word y points down moves 0.005 * y, e.g. 3.8 pt
        // at 760 pt.
        EXPECT_NEAR(scaled[i].y - plain[i].y, plain[i].y * 0.005, 0.05) << plain[i].text;
        EXPECT_GT(scaled[i].y - plain[i].y, 3.5);  // the last row lies 700 pt and more down
    }
    // Without this a layout whose words never reach the last row would let the loop pass having
    // checked nothing.
    EXPECT_GT(lastRowWords, 0);
}

TEST_F(PrintToPdfTest, PreviewOutlinesShowStartAndRangeOnlyWhenAskedFor) {
    addLabels(30);
    auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");
    // From label 5 at 24 a sheet the 30 labels take slots 4 to 33, two sheets, but PageFrom and
    // PageTo print only sheet 1; the header checked below states all three facts.
    layout.Page.StartAt = 5;
    layout.Page.PageFrom = 1;
    layout.Page.PageTo = 1;
    const auto text = [&](bool outlines) {
        const std::string pdf = (dir_ / "preview.pdf").string();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, false, {{}, outlines});
        EXPECT_EQ(r.status, labels::PrintStatus::Done) << r.error;
        return run("pdftotext -layout '" + pdf + "' -");
    };
    const std::string with = text(true);
    EXPECT_NE(with.find("Page 1 of 2 - pages 1 to 1 printed - start at label 5"), std::string::npos)
        << with;
    EXPECT_NE(with.find("Start at label 5"), std::string::npos);
    EXPECT_EQ(text(false).find("Start at label"), std::string::npos);
}

TEST_F(PrintToPdfTest, CalibrationSheetShowsEveryLabelNumberAndTheRulers) {
    const auto layout = labels::KqdFile::load(KQ_SOURCE_DIR "/data/layouts/sample.kqd");
    const std::string pdf = (dir_ / "sheet.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    CalibrationSheet::print(printer, layout.Page, {0, 1.5, 100, 100}, "PDF file");

    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +1\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size: +595 x 842 pts)"))) << info;
    const auto found = wordList(pdf);
    const double pt = 72 / 25.4;
    for (int i = 1; i <= layout.Page.labelsPerSheet(); ++i) {
        SCOPED_TRACE(i);
        // The number stands in the middle of its label, 1.5 mm lower.
        const QRectF r = CalibrationSheet::labelRect(layout.Page, i - 1);
        const auto w = std::find_if(found.begin(), found.end(), [&](const PlacedWord& p) {
            // Ruler numbers can share a label number's text, so a match must also sit within 1 pt
            // of the label's centre across; labelRect is in millimetres, hence the per-millimetre
            // pt.
            return p.text == std::to_string(i) && std::abs(p.x - r.center().x() * pt) < 1;
        });
        ASSERT_NE(w, found.end());
        // The tolerance here is 1 pt, about 0.35 mm.
        EXPECT_NEAR(w->y, (r.center().y() + 1.5) * pt, 1.0);
    }
    // The rulers carry a number every centimetre: 200 across, 290 down.
    for (const char* mark : {"200", "290"})
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const PlacedWord& p) {
            return p.text == mark;
        })) << mark;
}

TEST(UnprintableBorderTest, NamesTheSidesLabelsReachInto) {
    labels::PageSettings page;  // A4, 10 mm margins all round
    // 4 mm printer margins lie inside the 10 mm label margins on every side, so no warning is made
    // and the text is empty.
    EXPECT_EQ(UnprintableBorder::warning(QMarginsF(4, 4, 4, 4), page), "");
    page.LeftMargin = 0;
    page.BottomMargin = 200;
    // The 0 left margin lies inside the 4.2 mm border and is named; the 20 mm bottom margin clears
    // the 12 mm border, so only the left side appears, in a text with CR LF line ends.
    const auto text = UnprintableBorder::warning(QMarginsF(4.2, 4, 4, 12), page);
    EXPECT_EQ(text,
              "The printer cannot print near the edge of the sheet (left 4.2 mm).\r\n"
              "Parts of the labels there will be missing.\r\n\r\nPrint anyway?");
    // The printer's corrections move the labels into the border, or out of it.
    page = labels::PageSettings();
    // Shifting 6.5 mm left brings the 10 mm margin to 3.5 mm, inside the 4 mm border; the message
    // gives the border width, 4.0, not the labels' position.
    EXPECT_EQ(UnprintableBorder::warning(QMarginsF(4, 4, 4, 4), page, {-6.5, 0, 100, 100}),
              "The printer cannot print near the edge of the sheet (left 4.0 mm).\r\n"
              "Parts of the labels there will be missing.\r\n\r\nPrint anyway?");
    // A 3 % larger vertical scale pushes the lower part of the labels down into the 4 mm bottom
    // border; only the named side is checked.
    EXPECT_NE(UnprintableBorder::warning(QMarginsF(4, 4, 4, 4), page, {0, 0, 100, 103}).find(
                  "(bottom 4.0 mm)"),
              std::string::npos);
    page.LeftMargin = 30;  // 3 mm, moved to 4.5 mm
    EXPECT_EQ(UnprintableBorder::warning(QMarginsF(4, 4, 4, 4), page, {1.5, 0, 100, 100}), "");
}

}  // namespace
}  // namespace kq::render
