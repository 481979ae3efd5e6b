#pragma once
// The designer's editing operations on the label band: aligning, centring
// and spacing the selected elements, their stacking order, moving and
// resizing by key or drag, placing, pasting and deleting elements. The
// design surface only draws, hit-tests and forwards gestures here.
//
// An operation that applies calls beforeChange once before it touches the
// band (the owner keeps its undo snapshot there) and returns true; one that
// does not apply (too few selected, no band) changes nothing and returns
// false. Positions are designer pixels at the layout's zoom; every change
// also sets the matching tenths of a millimetre.

#include <functional>
#include <vector>

#include "labels/LabelLayout.h"

namespace kq::labels {

enum class Edge { Left, Right, Top, Bottom };
enum class Axis { Horizontal, Vertical };
// An arrow key's direction.
enum class Nudge { Left, Right, Up, Down };
// The sizing handles of a selected element, clockwise from its top-left corner.
enum class ResizeHandle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// An element's place on the surface; an empty side counts as one pixel, as
// the surface draws and drags it.
struct ElementBox {
    int left = 0, top = 0, width = 1, height = 1;
    bool operator==(const ElementBox&) const = default;
};

// The designer options the operations follow, in pixels.
struct EditorSteps {
    int gridX = 4, gridY = 4;          // snap grid, when the layout snaps
    int keyboardX = 1, keyboardY = 1;  // one arrow key press
};

class LayoutEditor {
  public:
    using BeforeChange = std::function<void()>;

    LayoutEditor(LabelLayout& layout, std::vector<int>& selection, EditorSteps steps = {},
                 BeforeChange beforeChange = {});

    static ElementBox boxOf(const LayoutElement& e);
    // A coordinate on the snap grid; unchanged when the layout does not snap
    // or the grid step is 1 or less.
    int snapX(int v) const;
    int snapY(int v) const;

    // Every selected element takes the edge of the first selected one (two or more).
    bool alignEdges(Edge edge);
    // Every selected element is centred on the first selected one (two or more).
    bool centerOnFirst(Axis axis);
    // Every selected element is centred on the label band (one or more).
    bool centerOnLabel(Axis axis);
    // The outer two stay; the gaps between all of them become equal (three or more).
    bool spaceEqually(Axis axis);

    // The selected elements, in their band order, go to the top or bottom of
    // the stack and stay selected there.
    bool bringToFront();
    bool sendToBack();
    // Removes the selected elements and clears the selection.
    bool deleteSelected();

    bool moveSelected(int dx, int dy);
    // A width change ends the element's auto size.
    bool resizeSelected(int dw, int dh);
    // One arrow key: moves by the keyboard step, or resizes by it (Shift).
    bool nudgeSelected(Nudge direction, bool resize);

    // Mouse drags from the boxes at the drag's start. The first selected
    // element snaps, the others keep their distance to it. Once a drag has
    // changed the band (changedBefore) every further step applies, also one
    // that leads back to the start.
    std::vector<ElementBox> selectedBoxes() const;
    bool dragSelected(const std::vector<ElementBox>& start, int dx, int dy, bool changedBefore);
    // The only selected element resized by one of its handles; the moved
    // sides snap.
    bool dragHandle(ElementBox start, ResizeHandle handle, int dx, int dy, bool changedBefore);

    // A new element of a kind at a band position (snapped), named and sized
    // for its kind and selected alone; its index, or -1 without a band.
    int insertElement(ElementKind kind, int x, int y);
    // Copies renamed, a grid step away from their originals and selected.
    bool pasteElements(std::vector<LayoutElement> elements);
    // A change to every selected text element, which then stops following
    // the layout's font; false when no text element is selected.
    bool changeSelectedTexts(const std::function<void(LayoutElement&)>& change);

  private:
    LabelBand* band() const { return layout_.labelBand(); }
    bool begin(std::size_t leastSelected);
    void place(LayoutElement& e, ElementBox box) const;
    std::vector<LayoutElement> takeSelected(LabelBand& band);

    LabelLayout& layout_;
    std::vector<int>& selection_;
    EditorSteps steps_;
    BeforeChange beforeChange_;
};

}  // namespace kq::labels
