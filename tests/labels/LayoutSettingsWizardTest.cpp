/*
 * Drives the layout settings wizard the way its dialog would: open it on a layout, pick a
 * manufacturer and format from a small inline catalogue, then finish into a LayoutDocument and
 * check the stored page settings. The wizard keeps its entries as text fields written with the
 * decimal mark given to its constructor, so the same format reads "90,2" or "148.00". Finish turns
 * those fields into tenths of a millimetre on the page, builds the label template, and marks the
 * document modified and undoable. Reopening on that layout finds the format again from LabelName
 * and LabelType.
 */
#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "labels/LayoutSettingsWizard.h"
#include "labels/PaperTable.h"

using namespace kq::labels;
using namespace kq::labels::test;
using kq::core::ScriptedUserInterface;

namespace {

// Built once on first call; each manufacturer heading line is followed by its format lines, and
// every line ends in CR LF.
const LabelCatalogue& catalogue() {
    static const LabelCatalogue c(
        "AOne\r\n28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;\r\n28204;0;0;7,42;4,2;4;5;4,2;7,42;A4Q;\r\n"
        "Avery A4/A5\r\nC6103;0;0;14,8;10;1;1;;;PQ;\r\n");
    return c;
}

TEST(LayoutSettingsWizard, CatalogueFormatFillsTheSheetAndFinishStoresIt) {
    LayoutDocument doc;
    LayoutSettingsWizard w(catalogue(), ',');
    w.open(doc.layout);
    EXPECT_EQ(w.manufacturer, "Custom");
    // Before any format is picked, the fields show the layout's own page: 2100 tenths shown as
    // 210,00 mm.
    EXPECT_EQ(w.fields[SizeField::Width], "210,00");
    EXPECT_EQ(w.paperList.size(), 27u);
    EXPECT_TRUE(w.fields.recalcLock);
    w.setCustomType(false);
    w.selectManufacturer("AOne");
    ASSERT_EQ(w.formats.size(), 2u);
    // The display text joins the format name with label width x height in millimetres, so 9,02 cm
    // and 4,23 cm become 90,2 and 42,3.
    EXPECT_EQ(w.formats[0].display, "28171 (90,2 x 42,3)");
    ASSERT_TRUE(w.selectFormat(0));
    // The bottom margin is what the rows leave of the A4 height: 297 - 20 top - 6 x 42,3 = 23,2.
    // The right margin works the same way: 210 - 16,5 - 2 x 90,2 - 2,5 = 10,6.
    EXPECT_EQ(w.fields[SizeField::BottomMargin], "23,20");
    EXPECT_EQ(w.fields[SizeField::RightMargin], "10,60");
    // Column space is the 92,7 mm horizontal pitch less the 90,2 mm label; the vertical pitch
    // equals the height, so the row space is zero.
    EXPECT_EQ(w.fields[SizeField::ColumnSpace], "2,50");
    EXPECT_EQ(w.fields[SizeField::RowSpace], "0,00");

    ScriptedUserInterface ui;
    w.finish(doc, {true, true, true}, ui);
    const PageSettings& p = doc.layout.Page;
    EXPECT_EQ(p.columns(), 2);
    EXPECT_EQ(p.rows(), 6);
    // Finish stores sizes in tenths of a millimetre, so 90,2 mm becomes 902.
    EXPECT_NEAR(p.labelWidth(), 902, 1e-9);
    EXPECT_NEAR(p.labelHeight(), 423, 1e-9);
    EXPECT_EQ(p.LabelName, "AOne");
    EXPECT_EQ(p.LabelType, "28171 (90,2 x 42,3)");
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(doc.canUndo());
    EXPECT_EQ(LayoutTools::countQsoLines(doc.layout), 6);  // the template was made
    EXPECT_TRUE(ui.shown.empty());

    // Hand edits stored in the layout give way to the catalogue on reopening.
    doc.layout.Page.TopMargin = 123;
    LayoutSettingsWizard again(catalogue(), ',');
    again.open(doc.layout);
    EXPECT_EQ(again.manufacturer, "AOne");
    EXPECT_EQ(again.formatIndex, 0);
    EXPECT_FALSE(again.fields.customType);
    // The top margin comes back from the catalogue as 20 mm, not as the 123 tenths written into
    // the page by hand.
    EXPECT_EQ(again.fields[SizeField::TopMargin], "20,00");
}

TEST(LayoutSettingsWizard, LandscapeCustomPaperAndCustomType) {
    LayoutDocument doc;
    LayoutSettingsWizard w(catalogue(), '.');
    w.open(doc.layout);
    w.setCustomType(false);
    w.selectManufacturer("Avery A4/A5");
    // A format with the PQ code gets custom paper printed landscape, with its 148 mm side across.
    ASSERT_TRUE(w.selectFormat(0));
    EXPECT_EQ(w.paperSize, kPaperCustom);
    EXPECT_TRUE(w.landscape);
    EXPECT_EQ(w.fields[SizeField::Width], "148.00");
    EXPECT_EQ(w.fields[SizeField::Length], "100.00");
    ScriptedUserInterface ui;
    w.finish(doc, {}, ui);
    EXPECT_EQ(doc.layout.Page.orientation(), Orientation::Landscape);
    EXPECT_DOUBLE_EQ(doc.layout.Page.width(), 1480);
    EXPECT_DOUBLE_EQ(doc.layout.Page.labelHeight(), 1000);

    // A size change by hand switches to Custom Type and clears the choice.
    w.activate();
    w.fields[SizeField::LeftMargin] = "5";
    // Editing a margin recalculates the rest: with one column and no right margin, the label width
    // is 148 - 5 = 143.
    EXPECT_TRUE(w.calculateSizes(SizeField::LeftMargin, ui));
    EXPECT_TRUE(w.fields.customType);
    EXPECT_EQ(w.manufacturer, "Custom");
    EXPECT_TRUE(w.formats.empty());
    EXPECT_FALSE(w.manufacturerEnabled);
    EXPECT_EQ(w.fields[SizeField::LabelWidth], "143.00");

    // A4 chosen as paper with landscape checked: the extents are exchanged.
    w.selectPaper("A4 210 x 297 mm");
    EXPECT_EQ(w.fields[SizeField::Width], "297.00");
    w.setLandscape(false);
    EXPECT_EQ(w.fields[SizeField::Width], "210.00");
    // Width and length can be typed only for custom paper; a standard size fixes them.
    EXPECT_FALSE(w.widthLengthEnabled);
    // An unreadable field leaves its setting as it was on Finish.
    w.fields[SizeField::TopMargin] = "abc";
    const double top = doc.layout.Page.TopMargin;
    w.finish(doc, {}, ui);
    EXPECT_DOUBLE_EQ(doc.layout.Page.TopMargin, top);
    EXPECT_EQ(doc.layout.Page.paperSize(), kPaperA4);
}

}  // namespace
