/*
 * Checks each LayoutEditor operation on a small band: a case builds a fresh three-element layout,
 * sets a selection and runs one operation through Edit, which counts undo announcements and
 * compares the layout before and after. The cases then compare pixel boxes, band order or the
 * selection with worked expectations, and several also check that the stored tenths of a
 * millimetre still convert back to the same pixels. A false result must leave the layout untouched
 * and announce nothing; a true one must announce once, before the first change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "labels/LayoutEditor.h"

namespace kq::labels {
// Readable failures for the boxes the cases compare.
void PrintTo(const ElementBox& b, std::ostream* os) {
    *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}
}  // namespace kq::labels

using namespace kq::labels;

namespace {

// A 300 x 150 pixel band at zoom 200 with three elements:
//   0 "A" at 10,10 41x20 (odd width: centring rounds toward zero)
//   1 "B" at 60,30 30x10
//   2 "C" at 100,50 20x0 (an empty side counts as one pixel once moved)
LabelLayout threeElements() {
    LabelLayout r;
    LabelBand band;
    band.Width = 300;
    band.Height = 150;
    // Rows in band order, so the indexes 0, 1 and 2 used in selections below name A, B and C.
    const struct {
        const char* name;
        int left, top, width, height;
    } rows[] = {{"A", 10, 10, 41, 20}, {"B", 60, 30, 30, 10}, {"C", 100, 50, 20, 0}};
    for (const auto& row : rows) {
        LayoutElement e = makeElement(ElementKind::Label);
        e.Name = row.name;
        e.Caption = row.name;
        e.setBounds(row.left, row.top, row.width, row.height, r.Zoom);
        band.elements.push_back(e);
    }
    r.bands.push_back(band);
    return r;
}

// Pixel boxes in band order, the form most expectations below are written in.
std::vector<ElementBox> boxes(const LabelLayout& r) {
    std::vector<ElementBox> out;
    for (const auto& e : r.labelBand()->elements) out.push_back({e.Left, e.Top, e.Width, e.Height});
    return out;
}

// Names joined in band order, so "BAC" means B now lies first and C last.
std::string order(const LabelLayout& r) {
    std::string names;
    for (const auto& e : r.labelBand()->elements) names += e.Name;
    return names;
}

// The file keeps tenths of a millimetre: they must give back the pixels.
void expectTenthsFollowPixels(const LabelLayout& r) {
    // Each side is checked on its own, so a failure names the element and the side that drifted.
    for (const auto& e : r.labelBand()->elements) {
        EXPECT_EQ(tenthsToPixels(e.sizeLeft, r.Zoom), e.Left) << e.Name;
        EXPECT_EQ(tenthsToPixels(e.sizeTop, r.Zoom), e.Top) << e.Name;
        EXPECT_EQ(tenthsToPixels(e.sizeWidth, r.Zoom), e.Width) << e.Name;
        EXPECT_EQ(tenthsToPixels(e.sizeHeight, r.Zoom), e.Height) << e.Name;
    }
}

// Runs one operation with an undo hook that must be called exactly once and
// before the band changes, or never when the operation does not apply.
struct Edit {
    LabelLayout layout = threeElements();
    std::vector<int> selection;
    // Counts hook calls across every operation this Edit runs, so a test that runs a second
    // operation on the same Edit resets it to zero first.
    int announced = 0;

    template <class Op>
    bool operator()(Op op, EditorSteps steps = {}) {
        // Copied on each call; the hook compares the live layout with it, so a hook fired after
        // any change fails there.
        const LabelLayout before = layout;
        LayoutEditor editor(layout, selection, steps, [&] {
            ++announced;
            EXPECT_EQ(layout, before) << "announced after the change";
        });
        // The operation's own return value decides which announcement count is expected.
        const bool applied = op(editor);
        EXPECT_EQ(announced, applied ? 1 : 0);
        if (!applied) {
            EXPECT_EQ(layout, before);
        }
        return applied;
    }
};

using Op = std::function<bool(LayoutEditor&)>;

// The reference is the first entry of the selection, not the lowest index: with {1, 0, 2} B stays
// put and A and C move to it.
TEST(LayoutEditor, AlignAndCentreFollowTheFirstSelectedOrTheBand) {
    struct Case {
        const char* what;
        std::vector<int> selection;
        Op op;
        std::vector<ElementBox> expected;  // A, B, C; false when not applied: unchanged
        bool applies = true;
    };
    const ElementBox a{10, 10, 41, 20}, b{60, 30, 30, 10}, c{100, 50, 20, 0};
    // With B at 60,30 30x10: right puts A at 90 - 41 = 49; bottom puts C at 40 - 1 = 39 because
    // its height becomes 1; centring adds half the size difference to B's edge, so A goes to 60 +
    // (30 - 41) / 2 = 55 and C to 30 + (10 - 1) / 2 = 34. With C first, its bottom counts as 51,
    // so B's top becomes 41.
    const Case cases[] = {
        {"left",
         {1, 0, 2},
         [](auto& e) { return e.alignEdges(Edge::Left); },
         {{60, 10, 41, 20}, b, {60, 50, 20, 1}}},
        {"right",
         {1, 0, 2},
         [](auto& e) { return e.alignEdges(Edge::Right); },
         {{49, 10, 41, 20}, b, {70, 50, 20, 1}}},
        {"top",
         {1, 0, 2},
         [](auto& e) { return e.alignEdges(Edge::Top); },
         {{10, 30, 41, 20}, b, {100, 30, 20, 1}}},
        {"bottom",
         {1, 0, 2},
         [](auto& e) { return e.alignEdges(Edge::Bottom); },
         {{10, 20, 41, 20}, b, {100, 39, 20, 1}}},
        {"bottom on the empty one",
         {2, 1},
         [](auto& e) { return e.alignEdges(Edge::Bottom); },
         {a, {60, 41, 30, 10}, {100, 50, 20, 1}}},
        {"centre h",
         {1, 0, 2},
         [](auto& e) { return e.centerOnFirst(Axis::Horizontal); },
         {{55, 10, 41, 20}, b, {65, 50, 20, 1}}},
        {"centre v",
         {1, 0, 2},
         [](auto& e) { return e.centerOnFirst(Axis::Vertical); },
         {{10, 25, 41, 20}, b, {100, 34, 20, 1}}},
        {"on label h",
         {0, 1, 2},
         [](auto& e) { return e.centerOnLabel(Axis::Horizontal); },
         {{129, 10, 41, 20}, {135, 30, 30, 10}, {140, 50, 20, 1}}},
        {"on label v",
         {0, 1, 2},
         [](auto& e) { return e.centerOnLabel(Axis::Vertical); },
         {{10, 65, 41, 20}, {60, 70, 30, 10}, {100, 74, 20, 1}}},
        {"on label, one selected",
         {0},
         [](auto& e) { return e.centerOnLabel(Axis::Horizontal); },
         {{129, 10, 41, 20}, b, c}},
        {"align needs two",
         {0},
         [](auto& e) { return e.alignEdges(Edge::Left); },
         {a, b, c},
         false},
        {"centre needs two",
         {1},
         [](auto& e) { return e.centerOnFirst(Axis::Vertical); },
         {a, b, c},
         false},
        {"on label needs one",
         {},
         [](auto& e) { return e.centerOnLabel(Axis::Vertical); },
         {a, b, c},
         false},
    };
    // On label centres each selected element in the 300 x 150 band: A lands on (300 - 41) / 2 =
    // 129 and C vertically on (150 - 1) / 2 = 74, while an unselected C keeps its empty height.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        edit.selection = c.selection;
        EXPECT_EQ(edit(c.op), c.applies);
        EXPECT_EQ(boxes(edit.layout), c.expected);
        // None of these operations changes the selection or its order.
        EXPECT_EQ(edit.selection, c.selection);
        expectTenthsFollowPixels(edit.layout);
    }
}

TEST(LayoutEditor, CentringOnTheLabelAlsoOverhangsBothEdges) {
    Edit edit;
    auto& wide = edit.layout.labelBand()->elements[0];
    // Wider than the 300-pixel band, so the centred left edge must go negative.
    wide.setBounds(0, 0, 331, 20, edit.layout.Zoom);
    edit.selection = {0};
    edit([](auto& e) { return e.centerOnLabel(Axis::Horizontal); });
    EXPECT_EQ(edit.layout.labelBand()->elements[0].Left, -15);  // (300 - 331) / 2, toward zero
    // At zoom 200 the tenths are the pixels times 254/96, halved.
    EXPECT_DOUBLE_EQ(edit.layout.labelBand()->elements[0].sizeLeft, -15 * 254.0 / 96 / 2);
}

// The outer two by position, not by selection order, keep their places, and the gaps between the
// selected elements become equal.
TEST(LayoutEditor, EqualSpaceKeepsTheOuterTwoAndRoundsHalfAway) {
    struct Case {
        Axis axis;
        std::vector<int> selection;
        std::vector<ElementBox> expected;
        bool applies = true;
    };
    const Case cases[] = {
        // Widths 41 + 30 + 20 in a span of 110: gaps of 9.5, B lands on 60.5.
        {Axis::Horizontal, {2, 0, 1}, {{10, 10, 41, 20}, {61, 30, 30, 10}, {100, 50, 20, 1}}},
        // The empty height counts as 0 for the gaps and 1 once placed.
        {Axis::Vertical, {1, 2, 0}, {{10, 10, 41, 20}, {60, 35, 30, 10}, {100, 50, 20, 1}}},
        {Axis::Horizontal, {0, 2}, {{10, 10, 41, 20}, {60, 30, 30, 10}, {100, 50, 20, 0}}, false},
    };
    // Vertically the span runs from A's top 10 to C's bottom 50 and the heights total 30, so each
    // of the two gaps is 5 and B lands on 35; with only two selected there is no gap to share, so
    // the call is refused and C keeps its zero height.
    for (const auto& c : cases) {
        Edit edit;
        edit.selection = c.selection;
        EXPECT_EQ(edit([&](auto& e) { return e.spaceEqually(c.axis); }), c.applies);
        EXPECT_EQ(boxes(edit.layout), c.expected);
        expectTenthsFollowPixels(edit.layout);
    }
}

TEST(LayoutEditor, StackingAndDeleteKeepBandOrderAndFollowTheSelection) {
    struct Case {
        const char* what;
        std::vector<int> selection;
        Op op;
        const char* order;
        std::vector<int> selectedAfter;
        bool applies = true;
    };
    // Selected elements move as a block to the end (front) or the start (back), keeping their band
    // order, and the selection follows them in ascending order: {2, 0} brought to the front gives
    // BAC with A at 1 and C at 2.
    const Case cases[] = {
        {"front", {2, 0}, [](auto& e) { return e.bringToFront(); }, "BAC", {1, 2}},
        {"back", {2, 0}, [](auto& e) { return e.sendToBack(); }, "ACB", {0, 1}},
        {"front, one", {0}, [](auto& e) { return e.bringToFront(); }, "BCA", {2}},
        {"back, the bottom one", {0}, [](auto& e) { return e.sendToBack(); }, "ABC", {0}},
        {"delete", {2, 0}, [](auto& e) { return e.deleteSelected(); }, "B", {}},
        {"front, none", {}, [](auto& e) { return e.bringToFront(); }, "ABC", {}, false},
        {"delete, none", {}, [](auto& e) { return e.deleteSelected(); }, "ABC", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        edit.selection = c.selection;
        // Sending the bottom element back changes nothing yet still counts as applied, and delete
        // empties the selection.
        EXPECT_EQ(edit(c.op), c.applies);
        EXPECT_EQ(order(edit.layout), c.order);
        EXPECT_EQ(edit.selection, c.selectedAfter);
    }
}

TEST(LayoutEditor, ArrowKeysStepWithoutSnappingOrClamping) {
    struct Case {
        Nudge direction;
        bool resize;
        std::vector<int> selection;
        std::vector<ElementBox> expected;
        bool autoSizeA = true;
    };
    const ElementBox b{60, 30, 30, 10}, c{100, 50, 20, 0};
    const Case cases[] = {
        // Steps of 3 and 2 on a grid of 4: the keys do not snap.
        {Nudge::Right, false, {0}, {{13, 10, 41, 20}, b, c}},
        {Nudge::Up, false, {0, 1}, {{10, 8, 41, 20}, {60, 28, 30, 10}, c}},
        {Nudge::Left, true, {0}, {{10, 10, 38, 20}, b, c}, false},  // a new width ends AutoSize
        {Nudge::Down, true, {0}, {{10, 10, 41, 22}, b, c}},
        {Nudge::Up, true, {2}, {{10, 10, 41, 20}, b, {100, 50, 20, 1}}},  // never below one pixel
        {Nudge::Left, false, {}, {{10, 10, 41, 20}, b, c}},
    };
    for (const auto& k : cases) {
        Edit edit;
        edit.selection = k.selection;
        // The steps are a grid of 4 by 4 and keys of 3 and 2; the call applies exactly when
        // something is selected.
        EXPECT_EQ(
            edit([&](auto& e) { return e.nudgeSelected(k.direction, k.resize); }, {4, 4, 3, 2}),
            !k.selection.empty());
        EXPECT_EQ(boxes(edit.layout), k.expected);
        // Only the width change ends AutoSize on A; moves and a height change leave it set.
        EXPECT_EQ(edit.layout.labelBand()->elements[0].AutoSize, k.autoSizeA);
        expectTenthsFollowPixels(edit.layout);
    }

    // Off the band's top-left edge: positions go negative, as dragging allows.
    Edit edit;
    edit.selection = {0};
    // Set outside the hook, before the call, so the nudge starts from 0,0.
    edit.layout.labelBand()->elements[0].setBounds(0, 0, 41, 20, edit.layout.Zoom);
    edit([](auto& e) { return e.nudgeSelected(Nudge::Left, false); }, {4, 4, 3, 2});
    EXPECT_EQ(edit.layout.labelBand()->elements[0].Left, -3);
    // Shrinking far keeps one pixel.
    edit.announced = 0;
    // On 41x20 a shrink of 100 would give negative sizes; both sides stop at 1.
    edit([](auto& e) { return e.resizeSelected(-100, -100); });
    EXPECT_EQ(boxes(edit.layout)[0], (ElementBox{-3, 0, 1, 1}));
}

TEST(LayoutEditor, DragSnapsTheFirstSelectedAndCarriesTheOthers) {
    struct Case {
        const char* what;
        bool snapToGrid;
        int dx, dy;
        bool changedBefore;
        ElementBox first, second;
        bool applies = true;
    };
    const Case cases[] = {
        // 10 + 21 snaps to 32, and 10 snaps to 12 although dy is 0.
        {"snapped", true, 21, 0, false, {32, 12, 41, 20}, {82, 32, 30, 10}},
        {"no snap", false, 21, 0, false, {31, 10, 41, 20}, {81, 30, 30, 10}},
        {"back at the start", false, 0, 0, true, {10, 10, 41, 20}, {60, 30, 30, 10}},
        {"not yet moved", false, 0, 0, false, {10, 10, 41, 20}, {60, 30, 30, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        edit.layout.SnapToGrid = c.snapToGrid;
        edit.selection = {0, 1};
        // The boxes when the drag began; dx and dy are the total shift from them, so a zero shift
        // gives these boxes back.
        const std::vector<ElementBox> start = {{10, 10, 41, 20}, {60, 30, 30, 10}};
        // Every selected element moves by the first one's snapped shift, here 22 and 2, so B goes
        // from 60,30 to 82,32. changedBefore makes a zero shift still apply; without it nothing
        // changed and the call is refused.
        EXPECT_EQ(edit([&](auto& e) { return e.dragSelected(start, c.dx, c.dy, c.changedBefore); }),
                  c.applies);
        EXPECT_EQ(boxes(edit.layout)[0], c.first);
        EXPECT_EQ(boxes(edit.layout)[1], c.second);
    }
}

TEST(LayoutEditor, HandlesResizeTheirSidesSnappedAndFlipPastTheOpposite) {
    struct Case {
        const char* what;
        ResizeHandle handle;
        int dx, dy;
        bool changedBefore;
        ElementBox expected;
        bool autoSize;
        bool applies = true;
        EditorSteps steps = {};
    };
    // From 8,8 40x20: the corner's right edge 48 + 13 = 61 ends on 60 and its bottom 28 + 6 = 34
    // on 36, giving 52x28. The left edge moved to 68 passes the right edge 48, so the box flips to
    // 48 with width 20; the top at 39 ends on 40, past the bottom 28, giving 28 and 12. A width
    // that would be 0 stays 1, and only width changes clear AutoSize.
    const Case cases[] = {
        {"corner", ResizeHandle::BottomRight, 13, 6, false, {8, 8, 52, 28}, false},
        {"bottom keeps the width", ResizeHandle::Bottom, 50, 6, false, {8, 8, 40, 28}, true},
        {"top left past the right", ResizeHandle::TopLeft, 60, 0, false, {48, 8, 20, 20}, false},
        {"left onto the right", ResizeHandle::Left, 40, 0, false, {48, 8, 1, 20}, false},
        {"left one past the right",
         ResizeHandle::Left,
         41,
         0,
         false,
         {48, 8, 1, 20},
         false,
         true,
         {1, 1, 1, 1}},
        {"top past the bottom", ResizeHandle::Top, 0, 31, false, {8, 28, 40, 12}, true},
        {"snaps back to the start", ResizeHandle::Right, 1, 0, false, {8, 8, 40, 20}, true, false},
        {"back at the start", ResizeHandle::Right, 1, 0, true, {8, 8, 40, 20}, true},
    };
    // With steps of 1 the left edge reaches 49, one past the right edge, and still yields a
    // one-pixel box at 48. The right edge moved by 1 ends back on 48, so that call is refused
    // unless changedBefore is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        auto& e = edit.layout.labelBand()->elements[0];
        // Each case starts from the same box the drag is given as its start.
        e.setBounds(8, 8, 40, 20, edit.layout.Zoom);
        edit.selection = {0};
        const auto drag = [&](auto& ed) {
            return ed.dragHandle({8, 8, 40, 20}, c.handle, c.dx, c.dy, c.changedBefore);
        };
        EXPECT_EQ(edit(drag, c.steps), c.applies);
        EXPECT_EQ(boxes(edit.layout)[0], c.expected);
        EXPECT_EQ(edit.layout.labelBand()->elements[0].AutoSize, c.autoSize);
    }
    // Only a single selected element has handles.
    Edit two;
    two.selection = {0, 1};
    EXPECT_FALSE(two([](auto& e) {
        return e.dragHandle({10, 10, 41, 20}, ResizeHandle::Right, 20, 0, true);
    }));
}

TEST(LayoutEditor, InsertedElementsAreNamedSizedSnappedAndSelected) {
    struct Case {
        ElementKind kind;
        const char* name;
        ElementBox box;
    };
    const Case cases[] = {
        {ElementKind::DBText, "QRDBText1", {40, 24, 80, 17}},
        {ElementKind::Label, "QRLabel1", {40, 24, 80, 17}},
        {ElementKind::Memo, "QRMemo1", {40, 24, 80, 17}},
        {ElementKind::Shape, "QRShape1", {40, 24, 40, 40}},
        {ElementKind::Image, "QRImage1", {40, 24, 40, 40}},
    };
    // From the point 41,22 the box lands on 40,24 with 80x17 for text kinds and 40x40 for shapes
    // and images; names count from 1 per kind, and the new index 3 becomes the whole selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit edit;
        edit.selection = {0, 1};
        EXPECT_TRUE(edit([&](auto& e) { return e.insertElement(c.kind, 41, 22) == 3; }));
        const auto& e = edit.layout.labelBand()->elements.back();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(boxes(edit.layout).back(), c.box);
        EXPECT_EQ(edit.selection, std::vector<int>{3});
        expectTenthsFollowPixels(edit.layout);
        // Only DBText gets a data field, which is also its caption; a label shows its name and a
        // memo holds it as its one line.
        EXPECT_EQ(e.DataField, c.kind == ElementKind::DBText ? "HISCALL" : "");
        EXPECT_EQ(e.Caption, c.kind == ElementKind::DBText  ? "HISCALL"
                             : c.kind == ElementKind::Label ? "QRLabel1"
                                                            : "");
        EXPECT_EQ(e.Lines, c.kind == ElementKind::Memo ? std::vector<std::string>{"QRMemo1"}
                                                       : std::vector<std::string>{});
    }
    // A layout with no band gives -1 and leaves the selection as it was.
    LabelLayout bandless;
    std::vector<int> selection{0};
    // Built with only the layout and selection, so the constructor's defaults for the other
    // arguments apply.
    EXPECT_EQ(LayoutEditor(bandless, selection).insertElement(ElementKind::Label, 0, 0), -1);
    EXPECT_EQ(selection, std::vector<int>{0});
}

TEST(LayoutEditor, PastedCopiesAreRenamedOffsetAndSelected) {
    struct Case {
        int gridX, gridY;
        int offsetX, offsetY;
    };
    // At least four pixels away, so that a fine grid still shows the copy.
    const Case cases[] = {{4, 4, 4, 4}, {8, 2, 8, 4}, {1, 1, 4, 4}};
    for (const auto& c : cases) {
        Edit edit;
        edit.selection = {2};
        // Taken before the paste, so the copies still carry the names A and C.
        const auto copies = edit.layout.labelBand()->elements;  // A, B, C
        // The offset is 8 for a grid of 8 and 4 for grids of 4, 2 and 1.
        EXPECT_TRUE(edit(
            [&](auto& e) {
                return e.pasteElements({copies[0], copies[2]});
            },
            {c.gridX, c.gridY, 1, 1}));
        ASSERT_EQ(edit.layout.labelBand()->elements.size(), 5u);
        const auto& a = edit.layout.labelBand()->elements[3];
        const auto& cc = edit.layout.labelBand()->elements[4];
        // Both copies are labels and get fresh names even though their sources are named A and C;
        // the caption stays.
        EXPECT_EQ(a.Name, "QRLabel1");
        EXPECT_EQ(cc.Name, "QRLabel2");
        EXPECT_EQ(a.Caption, "A");
        EXPECT_EQ(boxes(edit.layout)[3], (ElementBox{10 + c.offsetX, 10 + c.offsetY, 41, 20}));
        // C's empty height becomes 1 once placed.
        EXPECT_EQ(boxes(edit.layout)[4], (ElementBox{100 + c.offsetX, 50 + c.offsetY, 20, 1}));
        EXPECT_EQ(edit.selection, (std::vector<int>{3, 4}));
        expectTenthsFollowPixels(edit.layout);
    }
    Edit empty;
    empty.selection = {1};
    // An empty paste is refused and the selection stays.
    EXPECT_FALSE(empty([](auto& e) { return e.pasteElements({}); }));
    EXPECT_EQ(empty.selection, std::vector<int>{1});
}

TEST(LayoutEditor, FontChangesReachOnlySelectedTexts) {
    Edit edit;
    auto& els = edit.layout.labelBand()->elements;
    // Replaced by a shape, so the selection {1, 2} holds one non-text and one text element.
    els[1] = makeElement(ElementKind::Shape);
    edit.selection = {1, 2};
    EXPECT_TRUE(edit(
        [](auto& e) { return e.changeSelectedTexts([](LayoutElement& x) { x.Font.size = 20; }); }));
    EXPECT_EQ(els[2].Font.size, 20);
    // Changing a text's font clears ParentFont on that element alone.
    EXPECT_FALSE(els[2].ParentFont);
    EXPECT_NE(els[1].Font.size, 20);
    EXPECT_TRUE(els[1].ParentFont);
    EXPECT_NE(els[0].Font.size, 20);

    edit.selection = {1};
    edit.announced = 0;
    // With only the shape selected there is no text to change, so the call is refused and nothing
    // is announced.
    EXPECT_FALSE(edit(
        [](auto& e) { return e.changeSelectedTexts([](LayoutElement& x) { x.Font.size = 30; }); }));
}

}  // namespace
