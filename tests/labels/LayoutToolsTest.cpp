#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "labels/LayoutTools.h"

using namespace kq::labels;
using namespace kq::labels::test;
using kq::core::Answer;
using kq::core::MessageKind;
using kq::core::ScriptedUserInterface;

namespace {

// Makes a data field for field name f at left 10 and the given top, 50 wide and 17 high in pixels.
// setBounds also takes the zoom, so the stored tenths match the pixels.
LayoutElement dataAt(LabelLayout& r, const std::string& f, int top) {
    LayoutElement e = LayoutTools::newDataField(r, f);
    e.setBounds(10, top, 50, 17, r.Zoom);
    return e;
}

TEST(LayoutTools, NewEmptyLayoutHasOneLockedDetailBand) {
    LabelLayout r = sheetLayout();
    ASSERT_EQ(r.bands.size(), 1u);
    EXPECT_EQ(r.bands[0].Name, "Detailband1");
    EXPECT_EQ(r.bands[0].BandType, "rbDetail");
    EXPECT_TRUE(r.bands[0].BlockDelete);
    EXPECT_EQ(r.Page.QSOLines, 6);
    EXPECT_EQ(r.Page.FooterLines, 0);
    // The band spans the whole label: 700 tenths, converted to pixels at the layout's zoom.
    EXPECT_DOUBLE_EQ(r.bands[0].sizeWidth, 700);
    EXPECT_EQ(r.bands[0].Width, tenthsToPixels(700, r.Zoom));
}

TEST(LayoutTools, DerivedCountsTakeTheHighestLineAndFooter) {
    LabelLayout r = sheetLayout();
    auto& els = r.labelBand()->elements;
    for (const char* f : {"A_DATE", "B_BAND", "C_MODE", "D_TIME", "E_RSTS", "F_DATE", "H_COMM"})
        els.push_back(dataAt(r, f, 10));
    // The count is the highest line letter present, not the number of lines holding fields: H_COMM
    // makes it 8 even though no G field exists.
    EXPECT_EQ(LayoutTools::countQsoLines(r), 8);
    EXPECT_EQ(LayoutTools::countFooterLines(r), 0);
    els.push_back(dataAt(r, "FOOTER3", 10));
    els.push_back(dataAt(r, "HISCALL", 10));
    LayoutElement label = makeElement(ElementKind::Label);
    // A label is ignored even when its caption or data field looks like a line field; were it
    // counted, R, the eighteenth letter, would raise the QSO count to 18.
    label.Caption = "R_DATE";  // only data fields count
    label.DataField = "R_DATE";
    els.push_back(label);
    EXPECT_EQ(LayoutTools::counts(r), (LineCounts{8, 3}));
}

TEST(LayoutTools, TemplateWithZeroLinesGetsSixAndSitsInTheBand) {
    // Zero QSO lines is taken as the default of six, and the template is built with all six.
    LabelLayout r = templateLayout(0);
    EXPECT_EQ(r.Page.QSOLines, 6);
    EXPECT_EQ(LayoutTools::countQsoLines(r), 6);
    EXPECT_EQ(countField(r, "F_RSTS"), 1);
    const auto* manager = field(r, "MANAGER");
    const auto* call = field(r, "HISCALL");
    ASSERT_TRUE(manager && call);
    const int bandWidth = r.labelBand()->Width;
    // Manager and call are right aligned to end 20 pixels inside the band's right edge.
    EXPECT_EQ(manager->Left + manager->Width, bandWidth - 20);
    EXPECT_EQ(call->Left + call->Width, bandWidth - 20);
    EXPECT_EQ(manager->Font.color, clBlue);
    EXPECT_TRUE(manager->Font.style & fsBold);
    EXPECT_EQ(manager->Font.size, 14);
    EXPECT_EQ(manager->Alignment, taRightJustify);
    const auto* a = field(r, "A_DATE");
    const auto* b = field(r, "B_DATE");
    EXPECT_EQ(a->Top, 80);
    // Lines follow each other with no gap: line B starts one field height below line A, which
    // starts at 80.
    EXPECT_EQ(b->Top, 80 + field(r, "A_RSTS")->Height);
    EXPECT_EQ(field(r, "C_TIME")->Left, 160);
    ScriptedUserInterface ui;
    // With true, a layout without problems still gets a message; with false it stays silent, as
    // the last test shows.
    EXPECT_EQ(LayoutTools::analyzeLayout(r, ui, true), 0);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Layout Analyzer: No problems found."}));
    // Names are unique and numbered from 1 per kind.
    EXPECT_EQ(r.labelBand()->elements[0].Name, "QRLabel1");
    EXPECT_EQ(r.labelBand()->elements[1].Name, "QRDBText1");
    EXPECT_EQ(r.labelBand()->elements[2].Name, "QRExpr1");
    EXPECT_EQ(r.newComponentName("QRLabel"), "QRLabel" + std::to_string(1 + 5 + 1 + 1));
}

TEST(LayoutTools, CreateLayoutTemplateAsksFirst) {
    LabelLayout r = sheetLayout();
    ScriptedUserInterface ui;
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(LayoutTools::createLayoutTemplate(r, ui));
    EXPECT_TRUE(r.labelBand()->elements.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Overwrite existing layout and create new label layout template?");
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Confirmation);
    ui.answers = {Answer::Ok};
    EXPECT_TRUE(LayoutTools::createLayoutTemplate(r, ui));
    EXPECT_EQ(LayoutTools::countQsoLines(r), 6);
}

TEST(LayoutTools, AddMissingFieldsFromSixToFourLinesAndBack) {
    LabelLayout r = templateLayout(6, 0);
    ScriptedUserInterface ui;
    r.Page.QSOLines = 4;
    // Going from six lines to four removes lines E and F, five fields each, and the call returns
    // false here.
    EXPECT_FALSE(LayoutTools::addMissingFields(r, ui));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"10 field(s) deleted."}));
    EXPECT_EQ(LayoutTools::counts(r), (LineCounts{4, 0}));

    r.Page.QSOLines = 6;
    r.Page.FooterLines = 0;
    ui.shown.clear();
    EXPECT_TRUE(LayoutTools::addMissingFields(r, ui));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"10 field(s) added."}));
    // A report of added fields is shown as a confirmation.
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Confirmation);
    const int lineHeight = field(r, "A_RSTS")->Height;
    for (const char* kind : {"DATE", "TIME", "BAND", "MODE", "RSTS"}) {
        // Re-added fields sit at their line's place below line A, and each takes the left of the
        // line A field of the same kind.
        EXPECT_EQ(field(r, std::string("E_") + kind)->Top, 80 + 4 * lineHeight) << kind;
        EXPECT_EQ(field(r, std::string("F_") + kind)->Top, 80 + 5 * lineHeight) << kind;
        EXPECT_EQ(field(r, std::string("F_") + kind)->Left,
                  field(r, std::string("A_") + kind)->Left);
    }
    ui.shown.clear();
    EXPECT_FALSE(LayoutTools::addMissingFields(r, ui));  // nothing to do, nothing said
    EXPECT_TRUE(ui.shown.empty());
}

TEST(LayoutTools, AddedAndDeletedAreReportedTogether) {
    LabelLayout r = templateLayout(2, 0);
    ScriptedUserInterface ui;
    r.labelBand()->elements.push_back(dataAt(r, "FOOTER1", 200));
    r.labelBand()->elements.push_back(dataAt(r, "L_COMM", 200));
    r.Page.QSOLines = 3;
    r.Page.FooterLines = 2;
    EXPECT_TRUE(LayoutTools::addMissingFields(r, ui));
    // Raising to three lines adds the five fields of line C, and two footers add FOOTER2, making
    // six added. L_COMM lies beyond line three and is the one deleted. Both counts share one
    // message, joined by CR LF.
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"6 field(s) added.\r\n1 field(s) deleted."}));
    EXPECT_EQ(countField(r, "FOOTER2"), 1);
    EXPECT_EQ(field(r, "FOOTER2")->Top, field(r, "FOOTER1")->Top + field(r, "FOOTER1")->Height);
}

TEST(LayoutTools, AdjustLinesLeavesLinesWithoutATemplate) {
    LabelLayout r = sheetLayout();
    auto& els = r.labelBand()->elements;
    els.push_back(dataAt(r, "A_DATE", 40));
    els.push_back(dataAt(r, "B_BAND", 123));
    LayoutElement c = dataAt(r, "C_DATE", 5);
    c.setBounds(77, 5, 30, 9, r.Zoom);
    c.Alignment = taCenter;
    els.push_back(c);
    r.Page.QSOLineSpace = 30;  // 3 mm: 3 pixels between lines
    // Each field is placed from the line A field of its own kind; a field whose kind has no line A
    // field keeps its place.
    LayoutTools::adjustLines(r);
    EXPECT_EQ(field(r, "B_BAND")->Top, 123);
    const auto* moved = field(r, "C_DATE");
    // Line C starts two pitches below A_DATE, each pitch being the 17-pixel height plus the
    // 3-pixel space: 40 + 2 x 20 = 80.
    EXPECT_EQ(moved->Top, 2 * (17 + 3) + 40);
    EXPECT_EQ(moved->Left, 10);
    EXPECT_EQ(moved->Width, 50);
    // Left, width and alignment are all copied from A_DATE, whatever C_DATE had before.
    EXPECT_EQ(moved->Alignment, taLeftJustify);
    // The stored top in tenths follows the new pixel top.
    EXPECT_NEAR(moved->sizeTop, pixelsToTenths(80, r.Zoom), 1e-9);

    // Band fields have no line-A template, so none are added.
    ScriptedUserInterface ui;
    EXPECT_TRUE(LayoutTools::addMissingFields(r, ui));
    // Four date fields are added, for lines B, D, E and F of the six; lines A and C already have
    // one.
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"4 field(s) added."}));
    EXPECT_EQ(countField(r, "C_BAND") + countField(r, "A_BAND"), 0);
    EXPECT_EQ(field(r, "B_BAND")->Top, 123);
    EXPECT_EQ(field(r, "F_DATE")->Top, 5 * (17 + 3) + 40);
}

TEST(LayoutTools, AnalysisCountsElementsPastTheEdges) {
    LabelLayout r = sheetLayout();
    const int w = r.labelBand()->Width;
    auto& els = r.labelBand()->elements;
    LayoutElement wide = dataAt(r, "HISCALL", 10);
    // Its right edge lands 5 pixels past the band's width.
    wide.setBounds(w - 45, 10, 50, 17, r.Zoom);  // 5 pixels too wide
    els.push_back(wide);
    LayoutElement fits = dataAt(r, "MYCALL", 10);
    // Ending exactly at the band's edge still counts as inside.
    fits.setBounds(w - 50, 10, 50, 17, r.Zoom);
    els.push_back(fits);
    // Starting two pixels above the bottom, its 17-pixel height runs past the band.
    LayoutElement low = dataAt(r, "MANAGER", r.labelBand()->Height - 2);
    els.push_back(low);
    ScriptedUserInterface ui;
    // The wide and the low elements are counted. When there are problems, the warning is shown
    // even though the third argument is false.
    EXPECT_EQ(LayoutTools::analyzeLayout(r, ui, false), 2);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui.shown[0].text,
              "KQ Police Warning: \r\n\r\n2 element(s) are not visible and outside of\r\nthe "
              "printable area!\r\n\r\nIncrease the label size temporarily (Ctrl-Y),\r\nmove the "
              "hidden elements into the visible\r\narea and then set the label size back to\r\nthe "
              "original value.");
    els.clear();
    ui.shown.clear();
    EXPECT_EQ(LayoutTools::analyzeLayout(r, ui, false), 0);
    EXPECT_TRUE(ui.shown.empty());  // silent after load, creation or resizing
}

}  // namespace
