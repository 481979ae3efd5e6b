#pragma once
// The design area of the label designer: the label band at the layout's
// zoom on a page background with rulers, snap grid, element frames and band
// name. Elements are selected by click, Shift+click or a rubber band, moved
// by mouse or arrow keys and resized by their handles; the editing rules
// themselves are the layout editor's. Every change is announced by
// aboutToChange() first, so that the owner can keep its undo snapshot, and
// by changed() afterwards.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "labels/LayoutDocument.h"
#include "labels/LayoutEditor.h"
#include "ui/designer/DesignerSettings.h"

namespace kq::ui {

class DesignSurface : public QWidget {
    Q_OBJECT
  public:
    // How a ruler counts in the layout's unit: a tick every step pixels, a
    // number every labelEvery ticks showing the tick count / divisor.
    struct RulerScale {
        double step;
        int labelEvery;
        int divisor;
        QString corner;  // the unit's short name in the rulers' corner
    };

    DesignSurface(labels::LayoutDocument& document, const DesignerSettings& settings,
                  QWidget* parent = nullptr);

    // Where the band's top-left corner sits in the widget.
    QPoint bandOrigin() const;
    QSize sizeHint() const override;
    RulerScale rulerScale(bool horizontal) const;
    // Call after the layout was replaced or resized from outside.
    void layoutReplaced();

    const std::vector<int>& selection() const { return selection_; }
    // The label band itself was clicked (no element selected).
    bool bandSelected() const { return bandSelected_ && selection_.empty(); }
    void setSelection(std::vector<int> indexes);
    labels::LayoutElement* selectedElement();  // the first selected one

    // The next click on the label places a new element of this kind.
    void startPlacing(labels::ElementKind kind) { placing_ = kind; }
    std::optional<labels::ElementKind> placing() const { return placing_; }
    // Inserts an element at a position of the band; returns its index.
    int insertElement(labels::ElementKind kind, QPoint bandPos);

    // Element tools, each announced as a change when it changes anything.
    void deleteSelected();
    void bringToFront();
    void sendToBack();
    void alignSelected(labels::Edge edge);
    void centerOnFirst(labels::Axis axis);
    void centerOnLabel(labels::Axis axis);
    void spaceEqually(labels::Axis axis);
    void pasteElements(std::vector<labels::LayoutElement> elements);
    void moveSelected(int dx, int dy);
    void resizeSelected(int dw, int dh);
    // A font change to the selected text elements (the font toolbar).
    void changeSelectedTexts(const std::function<void(labels::LayoutElement&)>& change);

  signals:
    void aboutToChange();
    void changed();
    void selectionChanged();
    void elementInserted(int index);
    void editRequested(int index);
    void bandEditRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Drag { None, Move, Resize, Rubber };
    labels::LabelBand* band() const { return document_.layout.labelBand(); }
    double zoom() const { return document_.layout.Zoom; }
    int rulerSize() const;
    int elementAt(QPoint bandPos) const;
    int handleAt(QPoint bandPos) const;
    static QRect rectOf(const labels::LayoutElement& e);
    // The editing operations on the current layout and selection; a command
    // announces each change, a drag only its first.
    labels::EditorSteps steps() const;
    labels::LayoutEditor editor();
    labels::LayoutEditor dragEditor();
    // After an editing operation applied: tell the owner and redraw.
    void edited(bool selectionToo = false);
    void changeOnce();
    void paintRulers(QPainter& p) const;
    void paintRuler(QPainter& p, bool horizontal, int extent) const;
    QFont rulerFont() const;
    void paintGrid(QPainter& p, QRect bandRect) const;

    labels::LayoutDocument& document_;
    const DesignerSettings& settings_;
    std::vector<int> selection_;
    std::optional<labels::ElementKind> placing_;
    Drag drag_ = Drag::None;
    int handle_ = -1;
    QPoint dragStart_;
    std::vector<labels::ElementBox> dragStartBoxes_;
    QRect rubber_;
    bool dragChanged_ = false;
    bool bandSelected_ = false;
};

}  // namespace kq::ui
