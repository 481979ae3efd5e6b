/*
 * Builds the installed sample QSL layout in code. Page geometry, zoom and font are set on the
 * layout first. A local Builder then creates label, expression, field and shape elements and
 * places each one in millimetres on the label band.
 */
#include "labels/SampleLayout.h"

#include <cmath>

#include "labels/LayoutTools.h"

namespace kq::labels {

namespace {

class Builder {
  public:
    explicit Builder(LabelLayout& r) : r_(r) {}

    // Positions in millimetres on the label.
    LayoutElement& place(LayoutElement e, double left, double top, double width,
                            double height) {
        // Millimetres times ten give the tenths of a millimetre that sizes are kept in, e.g. a
        // left of 22 mm becomes 220; pixels are then derived at the layout's zoom.
        e.sizeLeft = left * 10;
        e.sizeTop = top * 10;
        e.sizeWidth = width * 10;
        e.sizeHeight = height * 10;
        e.pixelsFromSize(r_.Zoom);
        r_.labelBand()->elements.push_back(std::move(e));
        // The returned reference points into the band's vector and is invalidated by the next
        // push_back.
        return r_.labelBand()->elements.back();
    }
    LayoutElement text(ElementKind kind, int size, std::uint16_t style = 0,
                          TColor color = clBlack) {
        LayoutElement e = makeElement(kind);
        e.Name = r_.newComponentName(elementNamePrefix(kind));
        e.AutoSize = false;
        e.WordWrap = false;
        e.Transparent = true;
        e.ParentFont = false;
        // Size, style and colour override the layout font taken here, so r.Font must be set before
        // any element is made.
        e.Font = r_.Font;
        e.Font.size = size;
        e.Font.style = style;
        e.Font.color = color;
        return e;
    }
    LayoutElement field(const std::string& name, int size, std::uint16_t style = 0,
                           TColor color = clBlack) {
        LayoutElement e = text(ElementKind::DBText, size, style, color);
        // Fields are named with the QRDBText prefix rather than their kind's prefix, and show
        // their field name as caption.
        e.Name = r_.newComponentName("QRDBText");
        e.DataField = name;
        e.Caption = name;
        return e;
    }

  private:
    LabelLayout& r_;
};

}  // namespace

LabelLayout SampleLayout::build() {
    LabelLayout r;
    r.ReportTitle = "KQ sample QSL label";
    r.Description = {"QSL label for A4 sheets of 3 x 8 labels, 70 x 37 mm",
                     "(for example Zweckform 3474).", "Four QSO lines and one footer line."};
    r.Page.setPaperSize(9);
    // Zweckform 3474 as the catalogue has it: 8 rows of 37.1 mm from the top edge.
    r.Page.TopMargin = 0;
    r.Page.BottomMargin = 2;
    r.Page.LeftMargin = r.Page.RightMargin = 0;
    r.Page.setColumns(3);
    r.Page.setRows(8);
    r.Page.LabelName = "Zweckform";
    r.Page.LabelType = "3474 (70 x 37.1)";
    r.Zoom = 200;
    LayoutTools::newEmptyLayout(r);
    r.Page.QSOLines = 4;
    r.Page.FooterLines = 1;
    r.Font.name = "Arial";
    r.Font.size = 8;

    Builder b(r);
    auto to = b.text(ElementKind::Label, 7);
    to.Caption = "To Radio";
    // place takes the element by value, so its caption and alignment must be set before the call.
    b.place(to, 3, 2.5, 20, 3.5);
    auto call = b.field("HISCALL", 16, fsBold);
    call.Alignment = taRightJustify;
    b.place(call, 22, 1.2, 45, 7);
    auto manager = b.field("MANAGER", 7, 0, clNavy);
    manager.Alignment = taRightJustify;
    b.place(manager, 22, 8, 45, 3.5);
    auto confirms = b.text(ElementKind::Expr, 7);
    confirms.Expression = "MYCALL+' confirms the following QSO(s):'";
    b.place(confirms, 3, 7, 46, 3.5);

    auto rule = makeElement(ElementKind::Shape);
    rule.Name = r.newComponentName("QRShape");
    rule.Shape = qrsHorLine;
    rule.Pen.color = clGray;
    b.place(rule, 3, 11, 64, 1);

    const char* headings[] = {"Date", "UTC", "Band", "Mode", "RST"};
    const char* kinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS"};
    // Each column ends before the next begins, e.g. 3 + 17.5 = 20.5 before 21; the last ends at 56
    // + 11 = 67 mm, like the rule.
    const double lefts[] = {3, 21, 31, 43, 56};
    const double widths[] = {17.5, 9.5, 11.5, 12.5, 11};
    for (int i = 0; i < 5; ++i) {
        auto h = b.text(ElementKind::Label, 6, fsBold, clGray);
        h.Caption = headings[i];
        b.place(h, lefts[i], 12.2, widths[i], 3);
    }
    for (int line = 0; line < 4; ++line)
        for (int i = 0; i < 5; ++i)
            b.place(b.field(std::string(1, static_cast<char>('A' + line)) + "_" + kinds[i], 8),
                    lefts[i], 15.5 + line * 3.7, widths[i], 3.6);
    auto footer = b.field("FOOTER1", 7);
    b.place(footer, 3, 30.5, 64, 3.2);
    auto thanks = b.text(ElementKind::Expr, 7, fsItalic);
    // The closing line depends on the first QSO line's A_PSEQ field.
    thanks.Expression = "IF(A_PSEQ = 'TNX', 'TNX for your QSL!', 'PSE QSL, TNX!') + '  73'";
    thanks.Alignment = taRightJustify;
    b.place(thanks, 30, 33, 37, 3.2);
    return r;
}

}  // namespace kq::labels
