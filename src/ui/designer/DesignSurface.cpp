/*
 * Draws one label band of a LayoutDocument and turns mouse and key input into selection changes
 * and edits. Painting goes in this order: rulers, band shadow and paper, grid, rendered content,
 * band name, element frames, selection handles, then the rubber band. Each edit is made through a
 * labels::LayoutEditor that is built afresh over the layout, the selection_ vector and the step
 * sizes. editor() gives it a callback that emits aboutToChange, while dragEditor() routes that
 * callback through changeOnce, so a whole drag announces one change. A mouse press picks a drag_
 * mode (Resize, Move or Rubber). Each move then applies the offset from dragStart_ against the
 * boxes captured at the press, and the release completes a rubber-band selection.
 */
#include "ui/designer/DesignSurface.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "render/LabelRenderer.h"

namespace kq::ui {

namespace {

// kRuler is the ruler strip's thickness in pixels when Page.Ruler is on, kMargin is the gap around
// the band, and kHandle is the side of a handle square.
constexpr int kRuler = 22;
constexpr int kMargin = 16;
constexpr int kHandle = 6;

// Unpacks the colorToRgb value with red in bits 16–23, green in 8–15 and blue in 0–7. For example,
// 0x0080FF gives (0, 128, 255).
QColor qcolor(labels::TColor c) {
    const std::uint32_t rgb = labels::colorToRgb(c);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Any style other than dash or dot, unknown values included, draws solid.
Qt::PenStyle penStyle(int style) {
    switch (style) {
        case labels::psDash:
            return Qt::DashLine;
        case labels::psDot:
            return Qt::DotLine;
        default:
            return Qt::SolidLine;
    }
}

// The designer shows each data field by its field name.
std::string designValue(std::string_view field) { return std::string(field); }

}  // namespace

// Strong focus lets the arrow keys reach keyPressEvent. With mouse tracking off, Qt sends move
// events only while a button is held. The grey palette with auto-fill paints everything outside
// the band.
DesignSurface::DesignSurface(labels::LayoutDocument& document, const DesignerSettings& settings,
                             QWidget* parent)
    : QWidget(parent), document_(document), settings_(settings) {
    setObjectName("DesignSurface");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(160, 160, 160));
    setPalette(pal);
}

// Rulers switched off make this zero, so the band origin moves in to the bare margin: (16,16)
// instead of (38,38).
int DesignSurface::rulerSize() const { return document_.layout.Page.Ruler ? kRuler : 0; }

QPoint DesignSurface::bandOrigin() const {
    return QPoint(rulerSize() + kMargin, rulerSize() + kMargin);
}

// Sized for the origin, the band and two margins on each axis. For a 200×100 band with rulers on,
// that is (38+200+32, 38+100+32) = (270,170). The 4-pixel shadow fits inside this.
QSize DesignSurface::sizeHint() const {
    const labels::LabelBand* b = band();
    const QPoint o = bandOrigin();
    if (!b) return QSize(o.x() + kMargin, o.y() + kMargin);
    return QSize(o.x() + b->Width + 2 * kMargin, o.y() + b->Height + 2 * kMargin);
}

// The old indexes may not exist in the new layout, so this drops the selection, any drag and any
// pending placement, then refits the widget.
void DesignSurface::layoutReplaced() {
    selection_.clear();
    drag_ = Drag::None;
    placing_.reset();
    resize(sizeHint());
    updateGeometry();
    emit selectionChanged();
    update();
}

// Removes negative or out-of-range indexes, and every index when there is no band, before storing
// the selection.
void DesignSurface::setSelection(std::vector<int> indexes) {
    const labels::LabelBand* b = band();
    std::erase_if(indexes,
                  [b](int i) { return !b || i < 0 || i >= static_cast<int>(b->elements.size()); });
    selection_ = std::move(indexes);
    emit selectionChanged();
    update();
}

// The first selected index is the primary element. This relies on selection_ holding only valid
// indexes.
labels::LayoutElement* DesignSurface::selectedElement() {
    if (selection_.empty() || !band()) return nullptr;
    return &band()->elements[selection_.front()];
}

QRect DesignSurface::rectOf(const labels::LayoutElement& e) {
    const labels::ElementBox b = labels::LayoutEditor::boxOf(e);
    return QRect(b.left, b.top, b.width, b.height);
}

// Grid and keyboard step sizes from the settings, handed to every editor.
labels::EditorSteps DesignSurface::steps() const {
    return {settings_.GridSizeX, settings_.GridSizeY, settings_.KeyboardMoveX,
            settings_.KeyboardMoveY};
}

labels::LayoutEditor DesignSurface::editor() {
    return labels::LayoutEditor(document_.layout, selection_, steps(),
                                [this] { emit aboutToChange(); });
}

// Resetting dragChanged_ at each press means the first change of the next drag announces itself
// again.
labels::LayoutEditor DesignSurface::dragEditor() {
    return labels::LayoutEditor(document_.layout, selection_, steps(), [this] { changeOnce(); });
}

// Pass true for edits that add or remove elements (insert, delete, paste), since the set of
// selectable indexes changes.
void DesignSurface::edited(bool selectionToo) {
    emit changed();
    if (selectionToo) emit selectionChanged();
    update();
}

// Searches from the last element back, so the one painted on top wins an overlap. Each box is
// grown by one pixel so clicks on the frame line still hit.
int DesignSurface::elementAt(QPoint pos) const {
    const labels::LabelBand* b = band();
    if (!b) return -1;
    for (int i = static_cast<int>(b->elements.size()) - 1; i >= 0; --i)
        if (rectOf(b->elements[i]).adjusted(-1, -1, 1, 1).contains(pos)) return i;
    return -1;
}

// Handles 0..7 clockwise from the top-left corner.
static QPoint handlePoint(QRect r, int h) {
    const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    const int x[] = {r.left(),      cx, r.right() + 1, r.right() + 1,
                     r.right() + 1, cx, r.left(),      r.left()};
    const int y[] = {r.top(),        r.top(),        r.top(),        cy,
                     r.bottom() + 1, r.bottom() + 1, r.bottom() + 1, cy};
    return QPoint(x[h], y[h]);
}

// Handles work only with exactly one element selected. The tolerance is kHandle/2+1 = 4 pixels on
// each axis, and the first handle in 0..7 order that matches wins.
int DesignSurface::handleAt(QPoint pos) const {
    if (selection_.size() != 1 || !band()) return -1;
    const QRect r = rectOf(band()->elements[selection_.front()]);
    for (int h = 0; h < 8; ++h) {
        const QPoint c = handlePoint(r, h);
        if (std::abs(pos.x() - c.x()) <= kHandle / 2 + 1 &&
            std::abs(pos.y() - c.y()) <= kHandle / 2 + 1)
            return h;
    }
    return -1;
}

void DesignSurface::changeOnce() {
    if (dragChanged_) return;
    dragChanged_ = true;
    emit aboutToChange();
}

// A negative index means the editor refused the insert; in that case no signal is sent.
int DesignSurface::insertElement(labels::ElementKind kind, QPoint pos) {
    const int index = editor().insertElement(kind, pos.x(), pos.y());
    if (index >= 0) edited(true);
    return index;
}

// Each wrapper from here on signals and repaints only when the editor reports a change.
void DesignSurface::deleteSelected() {
    if (editor().deleteSelected()) edited(true);
}

void DesignSurface::bringToFront() {
    if (editor().bringToFront()) edited();
}

void DesignSurface::sendToBack() {
    if (editor().sendToBack()) edited();
}

void DesignSurface::alignSelected(labels::Edge edge) {
    if (editor().alignEdges(edge)) edited();
}

void DesignSurface::centerOnFirst(labels::Axis axis) {
    if (editor().centerOnFirst(axis)) edited();
}

void DesignSurface::centerOnLabel(labels::Axis axis) {
    if (editor().centerOnLabel(axis)) edited();
}

void DesignSurface::spaceEqually(labels::Axis axis) {
    if (editor().spaceEqually(axis)) edited();
}

void DesignSurface::pasteElements(std::vector<labels::LayoutElement> elements) {
    if (editor().pasteElements(std::move(elements))) edited(true);
}

void DesignSurface::moveSelected(int dx, int dy) {
    if (editor().moveSelected(dx, dy)) edited();
}

void DesignSurface::resizeSelected(int dw, int dh) {
    if (editor().resizeSelected(dw, dh)) edited();
}

void DesignSurface::changeSelectedTexts(const std::function<void(labels::LayoutElement&)>& change) {
    if (editor().changeSelectedTexts(change)) edited();
}

// pixelsPerTenth is the number of pixels in a tenth of a millimetre (254 tenths per inch), scaled
// by zoom. The fields are the step, the label interval in ticks, the number divisor and the corner
// text.
DesignSurface::RulerScale DesignSurface::rulerScale(bool horizontal) const {
    const double pixelsPerTenth = labels::kScreenPixelsPerInch / 254.0 * zoom() / 100.0;
    switch (document_.layout.Units) {
        case labels::LengthUnit::Inches:
            // Ticks every tenth inch, numbered every inch.
            return {25.4 * pixelsPerTenth, 10, 10, QStringLiteral("in")};
        case labels::LengthUnit::Characters: {
            // One tick a character of the layout's font; across a line and
            // down the page a character takes different room.
            const labels::UnitContext uc = document_.layout.unitContext();
            const double step = (horizontal ? uc.across() : uc.down()).toTenths(1) * pixelsPerTenth;
            const QFontMetrics fm(rulerFont());
            const int room =
                horizontal ? fm.horizontalAdvance(QStringLiteral("000")) + 4 : fm.height() + 2;
            // Labels go on every fifth tick when five steps leave room for a three-digit number,
            // otherwise every tenth. For example, a 7-pixel step and 20 pixels of room give 35 ≥
            // 20, so every fifth tick is labelled.
            return {step, 5 * step >= room ? 5 : 10, 1, QStringLiteral("ch")};
        }
        default:
            // Ticks every millimetre, numbered every centimetre.
            return {10 * pixelsPerTenth, 10, 10, QStringLiteral("cm")};
    }
}

QFont DesignSurface::rulerFont() const {
    QFont f = font();
    f.setPixelSize(9);
    return f;
}

void DesignSurface::paintRuler(QPainter& p, bool horizontal, int extent) const {
    const RulerScale scale = rulerScale(horizontal);
    // Written as !(step > 0), so a NaN step is also rejected.
    if (!(scale.step > 0)) return;
    const int rs = rulerSize();
    const QPoint o = bandOrigin();
    // The 0.5 slack still draws the tick that rounds onto the band's far edge.
    for (int i = 0; i * scale.step <= extent + 0.5; ++i) {
        const int at = (horizontal ? o.x() : o.y()) + static_cast<int>(std::lround(i * scale.step));
        // Ticks are 10 pixels long every tenth tick, 6 every fifth and 3 otherwise. The short ones
        // are skipped below 3 pixels of spacing, where they would run together.
        const int len = i % 10 == 0 ? 10 : i % 5 == 0 ? 6 : 3;
        if (scale.step < 3 && len == 3) continue;
        if (horizontal)
            p.drawLine(at, rs - 1 - len, at, rs - 1);
        else
            p.drawLine(rs - 1 - len, at, rs - 1, at);
        if (i == 0 || i % scale.labelEvery != 0) continue;
        // This is integer division, so on the centimetre ruler tick 20 shows "2". Tick 0 stays
        // unnumbered.
        const QString number = QString::number(i / scale.divisor);
        if (horizontal)
            p.drawText(at + 2, 9, number);
        else
            p.drawText(1, at + 10, number);
    }
}

void DesignSurface::paintRulers(QPainter& p) const {
    const int rs = rulerSize();
    if (!rs) return;
    const labels::LabelBand* b = band();
    p.fillRect(QRect(0, 0, width(), rs), QColor(240, 240, 232));
    p.fillRect(QRect(0, 0, rs, height()), QColor(240, 240, 232));
    p.setPen(Qt::darkGray);
    p.drawLine(0, rs - 1, width(), rs - 1);
    p.drawLine(rs - 1, 0, rs - 1, height());
    p.setFont(rulerFont());
    // With no band, the rulers span the whole widget instead.
    paintRuler(p, true, b ? b->Width : width());
    paintRuler(p, false, b ? b->Height : height());
    p.fillRect(QRect(0, 0, rs - 1, rs - 1), QColor(220, 220, 212));
    p.drawText(QRect(0, 0, rs - 1, rs - 1), Qt::AlignCenter, rulerScale(true).corner);
}

void DesignSurface::paintGrid(QPainter& p, QRect bandRect) const {
    const int gx = settings_.GridSizeX, gy = settings_.GridSizeY;
    // A grid finer than four pixels would be a grey wash, not a help.
    if (gx < 4 || gy < 4) return;
    p.setPen(QColor(200, 200, 200));
    for (int y = bandRect.top(); y <= bandRect.bottom(); y += gy)
        for (int x = bandRect.left(); x <= bandRect.right(); x += gx) p.drawPoint(x, y);
}

void DesignSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRulers(p);
    const labels::LabelBand* b = band();
    if (!b) return;
    const QPoint o = bandOrigin();
    const QRect bandRect(o, QSize(b->Width, b->Height));
    p.fillRect(bandRect.translated(4, 4), QColor(100, 100, 100));
    p.fillRect(bandRect, Qt::white);
    // The grid is drawn only while rulers are shown.
    if (document_.layout.Page.Ruler) paintGrid(p, bandRect);

    p.save();
    render::LabelRenderer renderer(document_.layout);
    // The scale is pixels per millimetre at the current zoom. The origin is passed divided by that
    // same factor. save/restore keeps the renderer's pen, font and transform from leaking into the
    // later painting.
    renderer.renderLabel(p, designValue, QPointF(o.x(), o.y()) / (96.0 / 25.4 * zoom() / 100.0),
                         96.0 / 25.4 * zoom() / 100.0);
    p.restore();

    if (settings_.ShowBandNames) {
        QFont f = font();
        f.setPointSize(8);
        p.setFont(f);
        p.setPen(qcolor(settings_.BandNameColor));
        p.drawText(bandRect.adjusted(3, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom,
                   QString::fromStdString(b->Name));
    }
    // From here on, painting uses band coordinates, the same space as rectOf and the shifted mouse
    // positions.
    p.translate(o);
    if (settings_.ShowComponentFrames) {
        QPen pen(qcolor(settings_.ComponentFrameColor));
        pen.setStyle(penStyle(settings_.ComponentFrameStyle));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const auto& e : b->elements) p.drawRect(rectOf(e).adjusted(0, 0, -1, -1));
    }
    // Handles are black when one element is selected, which is the only case handleAt can resize,
    // and grey for a multi-selection.
    const bool single = selection_.size() == 1;
    for (int i : selection_) {
        const QRect r = rectOf(b->elements[i]);
        for (int h = 0; h < 8; ++h) {
            const QPoint c = handlePoint(r, h);
            p.fillRect(QRect(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle, kHandle),
                       single ? Qt::black : Qt::gray);
        }
    }
    if (drag_ == Drag::Rubber) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(rubber_.normalized());
    }
}

void DesignSurface::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint() - bandOrigin();
    labels::LabelBand* b = band();
    if (!b) return;
    // A pending placement is used up by this click whether or not it falls inside the band. Only a
    // click inside the band inserts.
    if (placing_) {
        const labels::ElementKind kind = *placing_;
        placing_.reset();
        if (QRect(0, 0, b->Width, b->Height).contains(pos)) {
            const int index = insertElement(kind, pos);
            emit elementInserted(index);
        }
        return;
    }
    dragChanged_ = false;
    dragStart_ = pos;
    // Handles are tested before elements, so a handle over another element still starts a resize.
    handle_ = handleAt(pos);
    if (handle_ >= 0) {
        drag_ = Drag::Resize;
        dragStartBoxes_ = editor().selectedBoxes();
        return;
    }
    const int hit = elementAt(pos);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (hit >= 0) {
        const bool selected =
            std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
        // Shift toggles an element only when block edit is allowed; otherwise Shift acts as a
        // plain click. Clicking an element that is already selected keeps the group, so the whole
        // group can be dragged.
        if (shift && settings_.AllowBlockEdit) {
            if (selected)
                std::erase(selection_, hit);
            else
                selection_.push_back(hit);
        } else if (!selected) {
            selection_ = {hit};
        }
        emit selectionChanged();
        drag_ = Drag::Move;
        dragStartBoxes_ = editor().selectedBoxes();
    } else {
        // A click on empty space starts a rubber band. Shift keeps the current selection, and
        // bandSelected_ records whether the press fell inside the band.
        if (!shift) selection_.clear();
        bandSelected_ = QRect(0, 0, b->Width, b->Height).contains(pos);
        emit selectionChanged();
        drag_ = Drag::Rubber;
        rubber_ = QRect(pos, pos);
    }
    update();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event) {
    labels::LabelBand* b = band();
    if (!b || drag_ == Drag::None) return;
    const QPoint pos = event->position().toPoint() - bandOrigin();
    // The offset is measured from the press point and applied to the boxes saved at the press, so
    // rounding does not add up across move events.
    const QPoint d = pos - dragStart_;
    if (drag_ == Drag::Rubber) {
        rubber_ = QRect(dragStart_, pos);
    } else if (drag_ == Drag::Move) {
        if (dragEditor().dragSelected(dragStartBoxes_, d.x(), d.y(), dragChanged_)) emit changed();
    } else if (drag_ == Drag::Resize && !dragStartBoxes_.empty()) {
        // Resize uses only the first saved box and casts handle_ straight to ResizeHandle, so both
        // count 0..7 the same way.
        if (dragEditor().dragHandle(dragStartBoxes_.front(),
                                    static_cast<labels::ResizeHandle>(handle_), d.x(), d.y(),
                                    dragChanged_))
            emit changed();
    }
    update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent*) {
    labels::LabelBand* b = band();
    if (drag_ == Drag::Rubber && b) {
        const QRect r = rubber_.normalized();
        // A band larger than 2 pixels in either direction selects the elements it touches that are
        // not yet selected. Without block edit, each hit clears the selection first, so only the
        // last element touched stays selected.
        if (r.width() > 2 || r.height() > 2) {
            for (int i = 0; i < static_cast<int>(b->elements.size()); ++i)
                if (r.intersects(rectOf(b->elements[i])) &&
                    std::find(selection_.begin(), selection_.end(), i) == selection_.end()) {
                    if (!settings_.AllowBlockEdit) selection_.clear();
                    selection_.push_back(i);
                }
            emit selectionChanged();
        }
    }
    drag_ = Drag::None;
    update();
}

// A double-click on an element selects only that element and asks to edit it. On blank band area
// it asks to edit the band; outside the band nothing happens.
void DesignSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint() - bandOrigin();
    const int hit = elementAt(pos);
    drag_ = Drag::None;
    if (hit >= 0) {
        selection_ = {hit};
        emit selectionChanged();
        emit editRequested(hit);
    } else if (band() && QRect(0, 0, band()->Width, band()->Height).contains(pos)) {
        emit bandEditRequested();
    }
}

void DesignSurface::keyPressEvent(QKeyEvent* event) {
    labels::Nudge direction;
    switch (event->key()) {
        case Qt::Key_Left:
            direction = labels::Nudge::Left;
            break;
        case Qt::Key_Right:
            direction = labels::Nudge::Right;
            break;
        case Qt::Key_Up:
            direction = labels::Nudge::Up;
            break;
        case Qt::Key_Down:
            direction = labels::Nudge::Down;
            break;
        // Escape only cancels a pending placement. Every other non-arrow key goes to QWidget's
        // handler.
        case Qt::Key_Escape:
            placing_.reset();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Shift resizes instead of moving.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    if (editor().nudgeSelected(direction, resize)) edited();
}

}  // namespace kq::ui
