// The template the layout wizard makes, over every sheet of the label
// formats catalogue: it fits its label, its rows keep their order without
// overlapping, and where the asked lines do not fit the user is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LayoutFixtures.h"
#include "labels/LabelCatalogue.h"
#include "labels/LayoutSettingsWizard.h"
#include "labels/LayoutTemplate.h"

using namespace kq::labels;
using namespace kq::labels::test;
using kq::core::ScriptedUserInterface;

namespace {

const LabelCatalogue& fullCatalogue() {
    static const LabelCatalogue c =
        LabelCatalogue::fromFile(std::string(KQ_SOURCE_DIR) + "/data/labelformats.txt");
    return c;
}

struct Box {
    int left, top, right, bottom;
    std::string what;
};

std::vector<Box> boxes(const LabelLayout& r) {
    std::vector<Box> all;
    for (const auto& e : r.labelBand()->elements)
        all.push_back({e.Left, e.Top, e.Left + e.Width, e.Top + e.Height,
                       e.kind == ElementKind::DBText ? e.DataField
                       : e.kind == ElementKind::Expr ? e.Expression
                                                     : e.Caption});
    return all;
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const LayoutElement* labelOf(const LabelLayout& r, const std::string& caption) {
    for (const auto& e : r.labelBand()->elements)
        if (e.kind == ElementKind::Label && e.Caption == caption) return &e;
    return nullptr;
}

int fontSize(const LabelLayout& r, const LayoutElement& e) {
    return (e.ParentFont ? r.Font : e.Font).size;
}

// What is wrong with a template, or "" when nothing is.
std::string problems(const LabelLayout& r, int asked) {
    std::string out;
    ScriptedUserInterface silent;
    if (const int outside = LayoutTools::analyzeLayout(r, silent, false))
        out += std::to_string(outside) + " outside; ";
    const auto all = boxes(r);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (overlap(all[i], all[j])) out += all[i].what + " over " + all[j].what + "; ";
    const int lines = LayoutTools::countQsoLines(r);
    if (lines < 1 || lines > asked) out += std::to_string(lines) + " lines; ";
    // Rows from top to bottom: manager, own call's confirmation and the QSO
    // partner's call, headings, then line after line.
    const LayoutElement* manager = field(r, "MANAGER");
    const LayoutElement* call = field(r, "HISCALL");
    const LayoutElement* heading = labelOf(r, "Date");
    const LayoutElement* a = field(r, "A_DATE");
    if (!manager || !call || !heading || !a) return out + "element missing";
    if (!(manager->Top < call->Top && call->Top + call->Height <= heading->Top &&
          heading->Top + heading->Height <= a->Top))
        out += "rows out of order; ";
    // Each heading stands over its column.
    const char* kinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS"};
    const char* captions[] = {"Date", "Time", "Band", "Mode", "RST"};
    for (int i = 0; i < 5; ++i) {
        const LayoutElement* h = labelOf(r, captions[i]);
        const LayoutElement* f = field(r, std::string("A_") + kinds[i]);
        if (!h || !f || h->Left != f->Left) out += std::string(captions[i]) + " not over column; ";
    }
    for (const auto& e : r.labelBand()->elements)
        if (fontSize(r, e) < 1) out += e.Name + " without a font size; ";
    return out;
}

// Every sheet from 25 x 10 mm up, at the default zoom of a new layout.
TEST(LayoutTemplate, FitsEverySheetOfTheCatalogue) {
    const LabelCatalogue& catalogue = fullCatalogue();
    int sheets = 0, fewer = 0, scaled = 0, natural = 0;
    for (const std::string& manufacturer : catalogue.manufacturers()) {
        if (manufacturer == "Custom") continue;
        const std::size_t count =
            catalogue.formats(manufacturer, LabelLayout().unitContext(), ',').size();
        for (std::size_t i = 0; i < count; ++i) {
            LayoutDocument doc;
            LayoutSettingsWizard wizard(catalogue, ',');
            wizard.open(doc.layout);
            wizard.setCustomType(false);
            wizard.selectManufacturer(manufacturer);
            ASSERT_TRUE(wizard.selectFormat(static_cast<int>(i)));
            wizard.qsoLines = "6";
            wizard.footerLines = i % 3 == 0 ? "1" : "0";
            ScriptedUserInterface ui;
            wizard.finish(doc, {true, false, false}, ui);
            const LabelLayout& r = doc.layout;
            if (r.Page.labelWidth() < 250 || r.Page.labelHeight() < 100) continue;
            ++sheets;
            const std::string sheet = manufacturer + " " + wizard.formats[i].display;
            EXPECT_EQ(problems(r, 6), "") << sheet;
            const int lines = LayoutTools::countQsoLines(r);
            const int footers = LayoutTools::countFooterLines(r);
            EXPECT_EQ(r.Page.QSOLines, lines) << sheet;
            if (lines < 6 || footers < (i % 3 == 0 ? 1 : 0)) {
                ++fewer;
                ASSERT_EQ(ui.shown.size(), 1u) << sheet;
                EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Information);
                EXPECT_NE(ui.shown[0].text.find("of the"), std::string::npos) << ui.shown[0].text;
            } else {
                EXPECT_TRUE(ui.shown.empty()) << sheet << ": " << ui.texts().front();
            }
            if (r.Font.size < 10)
                ++scaled;
            else
                ++natural;
        }
    }
    // The catalogue holds sheets of every kind: small ones get smaller fonts
    // and fewer lines, large ones the template as it always was.
    EXPECT_GT(sheets, 1900);
    EXPECT_GT(fewer, 0);
    EXPECT_GT(scaled, 0);
    EXPECT_GT(natural, 0);
}

// The template at other zooms: positions grow with the zoom like the text.
TEST(LayoutTemplate, FollowsTheZoom) {
    for (int zoom : {100, 150, 200, 300}) {
        LabelLayout r = sheetLayout();  // 70 x 37 mm
        r.setZoom(zoom);
        r.Page.QSOLines = 4;
        const auto result = LayoutTemplate::build(r, TextMeasure());
        EXPECT_EQ(problems(r, 4), "") << zoom;
        EXPECT_EQ(result.qsoLines, LayoutTools::countQsoLines(r)) << zoom;
        EXPECT_EQ(r.Font.size, result.fontSize) << zoom;
    }
}

// The smallest sheets get one line, in small print, and are told so.
TEST(LayoutTemplate, SmallestSheetTellsHowManyLinesFit) {
    LabelLayout r;
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = 0;
    r.Page.setColumns(8);
    r.Page.setRows(29);
    LayoutTools::newEmptyLayout(r);
    r.Page.QSOLines = 6;
    ASSERT_GE(r.Page.labelWidth(), 250);
    ScriptedUserInterface ui;
    ui.answers = {kq::core::Answer::Ok};
    ASSERT_TRUE(LayoutTools::createLayoutTemplate(r, ui, TextMeasure()));
    const int lines = LayoutTools::countQsoLines(r);
    EXPECT_EQ(problems(r, 6), "");
    EXPECT_LT(lines, 6);
    EXPECT_LT(r.Font.size, 10);
    ASSERT_EQ(ui.texts().size(), 2u);  // the question, then how many lines fit
    EXPECT_EQ(ui.texts()[1], "Only " + std::to_string(lines) +
                                 " of the 6 QSO lines fit on this label; the template has " +
                                 std::to_string(lines) + ".");
}

}  // namespace
