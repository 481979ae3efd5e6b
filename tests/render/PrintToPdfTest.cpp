#include <gtest/gtest.h>

#include <QPrinter>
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
#include "render/QueuePrinter.h"
#include "render/UnprintableBorder.h"
#include "support/TempFolder.h"

namespace kq::render {
namespace {

namespace fs = std::filesystem;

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
    const std::string html = run("pdftotext -bbox '" + pdf + "' -");
    std::map<std::string, Word> out;
    const std::regex re(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (std::sregex_iterator i(html.begin(), html.end(), re), e; i != e; ++i) {
        const auto& m = *i;
        if (!m[1].matched) {
            ++page;
            continue;
        }
        out[m[5]] = Word{page, (std::stod(m[1]) + std::stod(m[3])) / 2,
                         (std::stod(m[2]) + std::stod(m[4])) / 2};
    }
    return out;
}

class PrintToPdfTest : public testing::Test {
  protected:
    PrintToPdfTest() : settings_(dir_.str()) {
        test::app();
        settings_.printQueueFile = dir_.file("kq7pq.dbf");
        settings_.tempFolder = dir_.str();
        queue_ = std::make_unique<printqueue::PrintQueue>(settings_, ui_);
        EXPECT_TRUE(queue_->openPrintQueue());
    }
    ~PrintToPdfTest() override { queue_.reset(); }
    static std::string call(int i) {
        char b[16];
        std::snprintf(b, sizeof b, "T%02dXQ", i);
        return b;
    }
    void addLabels(int n) {
        auto& t = queue_->table();
        for (int i = 1; i <= n; ++i) {
            char seq[16];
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
    layout.Page.StartAt = 3;
    const int rows = layout.Page.rows();
    const std::string pdf = (dir_ / "labels.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));

    const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, true);
    ASSERT_EQ(r.status, labels::PrintStatus::Done) << r.error;
    EXPECT_EQ(r.marked, 30);

    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +2\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size: +595 x 842 pts)"))) << info;

    const double pt = 72 / 25.4 / 10;  // points per tenth of a millimetre
    const auto found = words(pdf);
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE(call(i));
        const auto w = found.find(call(i));
        ASSERT_NE(w, found.end());
        // Label i goes to position i + 2 of the run, column by column.
        const int slot = i + 1;  // 0-based position counted over the run
        const int page = slot / 24 + 1, position = slot % 24;
        const int column = position / rows, row = position % rows;
        const double left = (layout.Page.LeftMargin +
                             column * (layout.Page.labelWidth() + layout.Page.ColumnSpace)) *
                            pt;
        const double top =
            (layout.Page.TopMargin + row * (layout.Page.labelHeight() + layout.Page.RowSpace)) * pt;
        EXPECT_EQ(w->second.page, page);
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
    printer.setOutputFileName(QString::fromStdString((dir_ / "missing" / "x.pdf").string()));
    const auto r = QueuePrinter::print(printer, *queue_, layout, ui_, true);
    EXPECT_EQ(r.status, labels::PrintStatus::Failed);
    EXPECT_EQ(r.marked, 0);
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_NE(ui_.shown[0].text.find("x.pdf"), std::string::npos) << ui_.shown[0].text;
}

TEST(UnprintableBorderTest, NamesTheSidesLabelsReachInto) {
    labels::PageSettings page;  // A4, 10 mm margins all round
    EXPECT_EQ(UnprintableBorder::warning(QMarginsF(4, 4, 4, 4), page), "");
    page.LeftMargin = 0;
    page.BottomMargin = 200;
    const auto text = UnprintableBorder::warning(QMarginsF(4.2, 4, 4, 12), page);
    EXPECT_EQ(text,
              "The printer cannot print near the edge of the sheet (left 4.2 mm).\r\n"
              "Parts of the labels there will be missing.\r\n\r\nPrint anyway?");
}

}  // namespace
}  // namespace kq::render
