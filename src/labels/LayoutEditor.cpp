/*
 * Carries out editing commands on the label band's elements, addressed through the shared
 * selection vector of element indices. Most commands pass begin, which requires a band and enough
 * selected elements and calls beforeChange once, then rewrite boxes through place, which sets
 * pixel bounds and the matching size at the layout's zoom. Stacking commands rebuild the selection
 * to follow moved elements; drags work from boxes captured by selectedBoxes at the drag's start.
 */
#include "labels/LayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "labels/LayoutTools.h"

namespace kq::labels {

namespace {

// Rounds to the nearest grid line: with grid 4, 5 gives 4, 6 gives 8, -6 gives -8.
int snap(int v, int grid, bool on) {
    if (!on || grid <= 1) return v;
    return static_cast<int>(std::lround(double(v) / grid)) * grid;
}

// A box from its left or top edge and the edge just past it; dragged across,
// the two swap.
void spanOf(int from, int past, int& start, int& length) {
    // From 50 to 30 gives start 30, length 20.
    if (past < from) {
        start = past;
        length = from - past;
    } else {
        start = from;
        length = past - from;
    }
}

}  // namespace

LayoutEditor::LayoutEditor(LabelLayout& layout, std::vector<int>& selection, EditorSteps steps,
                           BeforeChange beforeChange)
    : layout_(layout),
      selection_(selection),
      steps_(steps),
      beforeChange_(std::move(beforeChange)) {}

ElementBox LayoutEditor::boxOf(const LayoutElement& e) {
    // Sizes are clamped to one pixel, so a zero-sized element still has a box to draw and hit.
    return {e.Left, e.Top, std::max(e.Width, 1), std::max(e.Height, 1)};
}

void LayoutEditor::place(LayoutElement& e, ElementBox b) const {
    e.setBounds(b.left, b.top, std::max(b.width, 1), std::max(b.height, 1), layout_.Zoom);
}

int LayoutEditor::snapX(int v) const { return snap(v, steps_.gridX, layout_.SnapToGrid); }
int LayoutEditor::snapY(int v) const { return snap(v, steps_.gridY, layout_.SnapToGrid); }

bool LayoutEditor::begin(std::size_t leastSelected) {
    // Only the selection's count is checked; each index must be a valid position in the band's
    // elements.
    if (!band() || selection_.size() < leastSelected) return false;
    if (beforeChange_) beforeChange_();
    return true;
}

bool LayoutEditor::alignEdges(Edge edge) {
    if (!begin(2)) return false;
    auto& els = band()->elements;
    // The reference is the first selection entry, not the leftmost element; placing it again with
    // its own box leaves it unchanged.
    const ElementBox ref = boxOf(els[selection_.front()]);
    for (int i : selection_) {
        ElementBox b = boxOf(els[i]);
        switch (edge) {
            case Edge::Left:
                b.left = ref.left;
                break;
            case Edge::Right:
                // The far edges meet: reference left 10, width 50, and an element 20 wide gives
                // left 40.
                b.left = ref.left + ref.width - b.width;
                break;
            case Edge::Top:
                b.top = ref.top;
                break;
            case Edge::Bottom:
                b.top = ref.top + ref.height - b.height;
                break;
        }
        place(els[i], b);
    }
    return true;
}

bool LayoutEditor::centerOnFirst(Axis axis) {
    if (!begin(2)) return false;
    auto& els = band()->elements;
    const ElementBox ref = boxOf(els[selection_.front()]);
    for (int i : selection_) {
        ElementBox b = boxOf(els[i]);
        // Integer halving truncates: reference left 10, width 50, element width 21 gives left 24.
        if (axis == Axis::Horizontal)
            b.left = ref.left + (ref.width - b.width) / 2;
        else
            b.top = ref.top + (ref.height - b.height) / 2;
        place(els[i], b);
    }
    return true;
}

bool LayoutEditor::centerOnLabel(Axis axis) {
    if (!begin(1)) return false;
    LabelBand& bandRef = *band();
    for (int i : selection_) {
        ElementBox b = boxOf(bandRef.elements[i]);
        // Positions are band-relative, so centring uses only the band's pixel width and height.
        if (axis == Axis::Horizontal)
            b.left = (bandRef.Width - b.width) / 2;
        else
            b.top = (bandRef.Height - b.height) / 2;
        place(bandRef.elements[i], b);
    }
    return true;
}

bool LayoutEditor::spaceEqually(Axis axis) {
    if (!begin(3)) return false;
    auto& els = band()->elements;
    const bool horizontal = axis == Axis::Horizontal;
    std::vector<int> order = selection_;
    // Sorting by position makes the outermost elements the fixed ends whatever the selection
    // order.
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        return horizontal ? els[x].Left < els[y].Left : els[x].Top < els[y].Top;
    });
    // The gaps come from the stored sizes; the new places step by the drawn
    // ones (an empty side counts as one pixel there).
    int total = 0;
    for (int i : order) total += horizontal ? els[i].Width : els[i].Height;
    const auto& first = els[order.front()];
    const auto& last = els[order.back()];
    const int span =
        horizontal ? last.Left + last.Width - first.Left : last.Top + last.Height - first.Top;
    // Lefts 0, 30, 100 with widths 10, 10, 20: total 40, span 120, gap 40, new lefts 0, 50, 100.
    const double gap = double(span - total) / double(order.size() - 1);
    double pos = horizontal ? first.Left : first.Top;
    for (int i : order) {
        ElementBox b = boxOf(els[i]);
        if (horizontal) {
            b.left = static_cast<int>(std::lround(pos));
            pos += b.width + gap;
        } else {
            b.top = static_cast<int>(std::lround(pos));
            pos += b.height + gap;
        }
        place(els[i], b);
    }
    return true;
}

// Removes the selected elements from the band, keeping their band order, and
// clears the selection: the common first step of the stacking commands.
std::vector<LayoutElement> LayoutEditor::takeSelected(LabelBand& b) {
    // Erasing from the highest index keeps the remaining indices valid; inserting each at the
    // front keeps the removed elements in band order.
    std::vector<int> sorted = selection_;
    std::sort(sorted.begin(), sorted.end());
    std::vector<LayoutElement> moved;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        moved.insert(moved.begin(), b.elements[*it]);
        b.elements.erase(b.elements.begin() + *it);
    }
    selection_.clear();
    return moved;
}

bool LayoutEditor::bringToFront() {
    if (!begin(1)) return false;
    LabelBand& b = *band();
    for (auto& e : takeSelected(b)) {
        // Appended in band order, the last of them is drawn on top; the selection follows them to
        // their new indices.
        b.elements.push_back(e);
        selection_.push_back(static_cast<int>(b.elements.size()) - 1);
    }
    return true;
}

bool LayoutEditor::sendToBack() {
    if (!begin(1)) return false;
    LabelBand& b = *band();
    const std::vector<LayoutElement> moved = takeSelected(b);
    // Inserted as a block, they become indices 0 to n-1 in their old relative order.
    b.elements.insert(b.elements.begin(), moved.begin(), moved.end());
    for (int i = 0; i < static_cast<int>(moved.size()); ++i) selection_.push_back(i);
    return true;
}

bool LayoutEditor::deleteSelected() {
    if (!begin(1)) return false;
    auto& els = band()->elements;
    std::vector<int> sorted = selection_;
    // Descending order keeps every index valid while erasing.
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i : sorted) els.erase(els.begin() + i);
    selection_.clear();
    return true;
}

bool LayoutEditor::moveSelected(int dx, int dy) {
    if (!begin(1)) return false;
    auto& els = band()->elements;
    for (int i : selection_) {
        ElementBox b = boxOf(els[i]);
        b.left += dx;
        b.top += dy;
        place(els[i], b);
    }
    return true;
}

bool LayoutEditor::resizeSelected(int dw, int dh) {
    if (!begin(1)) return false;
    auto& els = band()->elements;
    for (int i : selection_) {
        auto& e = els[i];
        ElementBox b = boxOf(e);
        b.width = std::max(1, b.width + dw);
        b.height = std::max(1, b.height + dh);
        // Any width change ends auto size; a height-only change keeps it.
        e.AutoSize = e.AutoSize && dw == 0;
        place(e, b);
    }
    return true;
}

bool LayoutEditor::nudgeSelected(Nudge direction, bool resize) {
    int dx = 0, dy = 0;
    switch (direction) {
        case Nudge::Left:
            dx = -steps_.keyboardX;
            break;
        case Nudge::Right:
            dx = steps_.keyboardX;
            break;
        case Nudge::Up:
            dy = -steps_.keyboardY;
            break;
        case Nudge::Down:
            dy = steps_.keyboardY;
            break;
    }
    // When resizing, Left and Up shrink the box and Right and Down grow it.
    return resize ? resizeSelected(dx, dy) : moveSelected(dx, dy);
}

std::vector<ElementBox> LayoutEditor::selectedBoxes() const {
    std::vector<ElementBox> boxes;
    if (const LabelBand* b = band())
        for (int i : selection_) boxes.push_back(boxOf(b->elements[i]));
    return boxes;
}

bool LayoutEditor::dragSelected(const std::vector<ElementBox>& start, int dx, int dy,
                                bool changedBefore) {
    if (!band() || selection_.empty() || start.empty()) return false;
    const ElementBox& first = start.front();
    // Only the first box's corner snaps; every box shares the resulting offset, so the group keeps
    // its shape: grid 4, first left 10, dx 5 gives 16 and sx 6.
    const int sx = snapX(first.left + dx) - first.left;
    const int sy = snapY(first.top + dy) - first.top;
    // A zero snapped offset applies only after the same drag already changed the band;
    // beforeChange runs on every step that applies.
    if (!sx && !sy && !changedBefore) return false;
    if (beforeChange_) beforeChange_();
    auto& els = band()->elements;
    // Boxes pair with selection entries by position, so start must come from selectedBoxes with
    // the same selection; extra entries are ignored.
    for (std::size_t k = 0; k < selection_.size() && k < start.size(); ++k) {
        ElementBox b = start[k];
        b.left += sx;
        b.top += sy;
        place(els[selection_[k]], b);
    }
    return true;
}

bool LayoutEditor::dragHandle(ElementBox start, ResizeHandle handle, int dx, int dy,
                              bool changedBefore) {
    if (!band() || selection_.size() != 1) return false;
    // Handles count clockwise from TopLeft: 0, 6, 7 move the left side, 0 to 2 the top, 2 to 4 the
    // right, 4 to 6 the bottom.
    const int h = static_cast<int>(handle);
    const bool movesLeft = h == 0 || h >= 6;
    const bool movesTop = h <= 2;
    const bool movesRight = h >= 2 && h <= 4;
    const bool movesBottom = h >= 4 && h <= 6;
    const int left = movesLeft ? snapX(start.left + dx) : start.left;
    const int top = movesTop ? snapY(start.top + dy) : start.top;
    int right = start.left + start.width, bottom = start.top + start.height;
    if (movesRight) right = snapX(right + dx);
    if (movesBottom) bottom = snapY(bottom + dy);
    ElementBox n;
    // A side dragged past its opposite flips the box: left 10 and right dragged to 4 gives left 4,
    // width 6.
    spanOf(left, right, n.left, n.width);
    spanOf(top, bottom, n.top, n.height);
    if (n == start && !changedBefore) return false;
    if (beforeChange_) beforeChange_();
    auto& e = band()->elements[selection_.front()];
    if (n.width != start.width) e.AutoSize = false;
    place(e, n);
    return true;
}

int LayoutEditor::insertElement(ElementKind kind, int x, int y) {
    // Only a band is required; the selection size is not checked.
    if (!begin(0)) return -1;
    LabelBand& b = *band();
    LayoutElement e = kind == ElementKind::DBText ? LayoutTools::newDataField(layout_, "HISCALL")
                                                  : makeElement(kind);
    e.Name = layout_.newComponentName(elementNamePrefix(kind));
    // Labels and memos show their new name so they are visible at once.
    if (kind == ElementKind::Label) e.Caption = e.Name;
    if (kind == ElementKind::Memo) e.Lines = {e.Name};
    // Labels and text elements start 80 wide, others 40; text elements are 17 high, others 40.
    const int w = kind == ElementKind::Label || e.isText() ? 80 : 40;
    const int h = e.isText() ? 17 : 40;
    // Only the position snaps; the size is set directly.
    e.setBounds(snapX(x), snapY(y), w, h, layout_.Zoom);
    b.elements.push_back(e);
    const int index = static_cast<int>(b.elements.size()) - 1;
    selection_ = {index};
    return index;
}

bool LayoutEditor::pasteElements(std::vector<LayoutElement> elements) {
    if (elements.empty() || !begin(0)) return false;
    LabelBand& b = *band();
    selection_.clear();
    for (auto& e : elements) {
        // newComponentName sees the copies already appended, so each copy gets a different number.
        e.Name = layout_.newComponentName(elementNamePrefix(e.kind));
        // A pasted copy sits a grid step away from its original.
        ElementBox box = boxOf(e);
        // The offset is at least four pixels and is not snapped.
        box.left += std::max(steps_.gridX, 4);
        box.top += std::max(steps_.gridY, 4);
        place(e, box);
        b.elements.push_back(e);
        selection_.push_back(static_cast<int>(b.elements.size()) - 1);
    }
    return true;
}

bool LayoutEditor::changeSelectedTexts(const std::function<void(LayoutElement&)>& change) {
    LabelBand* b = band();
    if (!b) return false;
    bool any = false;
    for (int i : selection_) {
        auto& e = b->elements[i];
        if (!e.isText()) continue;
        // beforeChange runs at the first text element, so a selection without text elements takes
        // no snapshot.
        if (!any && beforeChange_) beforeChange_();
        any = true;
        change(e);
        e.ParentFont = false;
    }
    return any;
}

}  // namespace kq::labels
