/*
 * Draws the label band of one layout for one queue record through QPainter, onto a printed sheet,
 * a preview or an image. renderLabel moves the painter to the label's corner and scales it so that
 * one unit is a hundredth of a millimetre. Every element is then drawn in those units, clipped to
 * the band, with the band's frame drawn last. Pictures are decoded once in the constructor and
 * keyed by the address of their element in the layout's band, the same key drawImage looks up.
 * Text comes from elementText, which reads the record, the caption, an expression or the memo
 * lines.
 */
#include "render/LabelRenderer.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

#include "core/Cp1252.h"
#include "render/PictureDecoder.h"

namespace kq::render {

using labels::ElementKind;
using labels::LayoutElement;

namespace {

// Inside the renderer one unit is a hundredth of a millimetre, so that
// integer font pixel sizes still scale finely.
constexpr double kUnitsPerMm = 100.0;
// Layout positions and sizes are tenths of a millimetre, and times 10 they become renderer units.
constexpr double kTenths = 10.0;  // hundredths per tenth of a millimetre

QString text(const std::string& cp1252) {
    return QString::fromStdString(core::Cp1252::toUtf8(cp1252));
}

QColor color(labels::TColor c) {
    const std::uint32_t rgb = labels::colorToRgb(c);
    // colorToRgb gives red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Screen pixels of pen and frame widths, as hundredths of a millimetre.
double screenPixels(int px) { return px * 25.4 / 96.0 * kUnitsPerMm; }

Qt::PenStyle penStyle(int s) {
    switch (s) {
        case labels::psDash:
            return Qt::DashLine;
        case labels::psDot:
            return Qt::DotLine;
        case labels::psDashDot:
            return Qt::DashDotLine;
        case labels::psDashDotDot:
            return Qt::DashDotDotLine;
        case labels::psClear:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

Qt::BrushStyle brushStyle(int s) {
    switch (s) {
        case labels::bsClear:
            return Qt::NoBrush;
        case labels::bsHorizontal:
            return Qt::HorPattern;
        case labels::bsVertical:
            return Qt::VerPattern;
        case labels::bsFDiagonal:
            return Qt::FDiagPattern;
        case labels::bsBDiagonal:
            return Qt::BDiagPattern;
        case labels::bsCross:
            return Qt::CrossPattern;
        case labels::bsDiagCross:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

QRectF elementRect(const LayoutElement& e) {
    return QRectF(e.sizeLeft * kTenths, e.sizeTop * kTenths, e.sizeWidth * kTenths,
                  e.sizeHeight * kTenths);
}

void drawFrame(QPainter& p, const labels::FrameSpec& f, const QRectF& r) {
    // Nothing is drawn when no side is on or the style is clear.
    if (!(f.drawTop || f.drawBottom || f.drawLeft || f.drawRight) || f.style == labels::psClear)
        return;
    // The frame is at least one screen pixel wide; 1 px is 25.4/96 mm, about 26.46 units.
    QPen pen(color(f.color), screenPixels(std::max(1, f.width)), penStyle(f.style), Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (f.drawTop) p.drawLine(r.topLeft(), r.topRight());
    if (f.drawBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (f.drawLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.drawRight) p.drawLine(r.topRight(), r.bottomRight());
}

// The layout's fonts name Windows fonts; the metric-compatible Liberation
// fonts stand in for them.
void installSubstitutions() {
    // The static is initialised once, so the substitutions are added by the first renderer only.
    static const bool done = [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Helvetica", "Liberation Sans");
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        QFont::insertSubstitution("Courier", "Liberation Mono");
        return true;
    }();
    (void)done;
}

}  // namespace

LabelRenderer::LabelRenderer(const labels::LabelLayout& layout, labels::ExprClock clock)
    : layout_(layout), clock_(std::move(clock)) {
    installSubstitutions();
    // A layout without a label band decodes nothing here and later draws nothing.
    if (const auto* band = layout_.labelBand())
        for (const auto& e : band->elements)
            if (e.kind == ElementKind::Image && !e.Picture.empty())
                pictures_[&e] = PictureDecoder::decode(e.PictureClass, e.Picture);
}

std::string LabelRenderer::elementText(const LayoutElement& e,
                                       const labels::QueueRecord& record) const {
    switch (e.kind) {
        case ElementKind::DBText: {
            // A null record gives empty text.
            std::string v = record ? record(e.DataField) : std::string();
            while (!v.empty() && v.back() == ' ') v.pop_back();  // dBase pads with blanks
            return v;
        }
        case ElementKind::Label:
            return e.Caption;
        case ElementKind::Expr: {
            // A mask formats numeric results, as FORMATNUMERIC would.
            if (!e.Mask.empty()) {
                std::string mask;
                // Quotes in the mask are doubled so that it stays one string literal inside the
                // expression.
                for (char c : e.Mask) mask += c == '\'' ? std::string("''") : std::string(1, c);
                const std::string masked = labels::ExpressionEvaluator::printedText(
                    "FORMATNUMERIC('" + mask + "', " + e.Expression + ")", record, clock_);
                // An empty masked result falls back to the plain expression.
                if (!masked.empty()) return masked;
            }
            return labels::ExpressionEvaluator::printedText(e.Expression, record, clock_);
        }
        case ElementKind::Memo: {
            std::string all;
            // Memo lines are joined with newlines, with no newline after the last.
            for (size_t i = 0; i < e.Lines.size(); ++i) all += (i ? "\n" : "") + e.Lines[i];
            return all;
        }
        default:
            return {};
    }
}

QFont LabelRenderer::font(const LayoutElement& e) const {
    const labels::ReportFont& f = e.ParentFont ? layout_.Font : e.Font;
    QFont font(text(f.name));
    // A size of 0 or less counts as 10 points.
    const int size = f.size > 0 ? f.size : 10;
    // Points become hundredths of a millimetre: 10 points gives 352.78, rounded to 353.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 25.4 / 72.0 * kUnitsPerMm))));
    font.setBold(f.style & labels::fsBold);
    font.setItalic(f.style & labels::fsItalic);
    font.setUnderline(f.style & labels::fsUnderline);
    font.setStrikeOut(f.style & labels::fsStrikeOut);
    // Hinting is off so glyph outlines are not fitted to a pixel grid at the renderer's scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void LabelRenderer::renderLabel(QPainter& p, const labels::QueueRecord& record, QPointF topLeftMm,
                                double unitsPerMm) const {
    const labels::LabelBand* band = layout_.labelBand();
    if (!band) return;
    p.save();
    // The translation is in device units, so it comes before the scale, and after the scale one
    // unit is 0.01 mm. At 600 dpi (about 23.62 per mm) the scale is about 0.236.
    p.translate(topLeftMm * unitsPerMm);
    p.scale(unitsPerMm / kUnitsPerMm, unitsPerMm / kUnitsPerMm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF bandRect(0, 0, layout_.Page.labelWidth() * kTenths,
                          layout_.Page.labelHeight() * kTenths);
    // White and no colour leave the background as it is.
    if (band->Color != labels::clWhite && band->Color != labels::clNone)
        p.fillRect(bandRect, color(band->Color));
    p.setClipRect(bandRect);
    for (const auto& e : band->elements)
        if (e.Enabled) drawElement(p, e, record, bandRect.width());
    // Clipping ends before the band frame so the frame's pen is not cut at the band's edge.
    p.setClipping(false);
    drawFrame(p, band->Frame, bandRect);
    p.restore();
}

void LabelRenderer::renderSheet(QPainter& p, const std::vector<labels::LabelPlacement>& placements,
                                const std::vector<labels::QueueRecord>& records,
                                double unitsPerMm) const {
    for (const auto& l : placements) {
        // Placements whose record index is outside the records are skipped.
        if (l.record < 0 || l.record >= static_cast<int>(records.size())) continue;
        // Placement offsets are tenths of a millimetre.
        renderLabel(p, records[l.record], QPointF(l.left / 10.0, l.top / 10.0), unitsPerMm);
    }
}

QImage LabelRenderer::renderToImage(const labels::QueueRecord& record, double dpi) const {
    const double pxPerMm = dpi / 25.4;
    // The image size in pixels is the label's size at the given dpi, at least 1 by 1.
    const int w =
        std::max(1, static_cast<int>(std::lround(layout_.Page.labelWidth() / 10 * pxPerMm)));
    const int h =
        std::max(1, static_cast<int>(std::lround(layout_.Page.labelHeight() / 10 * pxPerMm)));
    QImage image(w, h, QImage::Format_RGB32);
    // The resolution is stored as dots per metre, so 300 dpi gives 11811.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    // The image is filled white first, since renderLabel paints no background for a white band.
    image.fill(Qt::white);
    QPainter p(&image);
    renderLabel(p, record, QPointF(0, 0), pxPerMm);
    p.end();
    return image;
}

void LabelRenderer::drawElement(QPainter& p, const LayoutElement& e,
                                const labels::QueueRecord& record, double bandWidth) const {
    switch (e.kind) {
        case ElementKind::Shape:
            drawShape(p, e);
            break;
        case ElementKind::Image:
            drawImage(p, e);
            // Images get their element frame here, while text elements draw their own in drawText.
            drawFrame(p, e.Frame, elementRect(e));
            break;
        default:
            drawText(p, e, elementText(e, record), bandWidth);
            break;
    }
}

void LabelRenderer::drawText(QPainter& p, const LayoutElement& e, const std::string& value,
                             double bandWidth) const {
    const QFont f = font(e);
    const QFontMetricsF metrics(f, p.device());
    const QString s = text(value);
    QRectF r = elementRect(e);
    // Degree is in tenths, so 900 means 90 degrees.
    const double angle = e.Degree / 10.0;
    const bool rotated = std::fmod(std::fabs(angle), 360.0) != 0;
    // A rotated text is laid out in the box turned by the angle.
    QSizeF box = r.size();
    // At 90 or 270 degrees width and height swap, so the text runs along the element's height.
    if (rotated && std::fmod(std::fabs(angle), 180.0) == 90.0) box.transpose();

    // AutoSize turns word wrap off, and the box grows to fit the text instead.
    const bool wrap = e.WordWrap && !e.AutoSize;
    const int alignFlag = e.Alignment == labels::taRightJustify ? Qt::AlignRight
                          : e.Alignment == labels::taCenter     ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    const int flags = alignFlag | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // Without wrapping the width is left open, which gives the text's one-line width.
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, wrap ? box.width() : 1e9, 1e9), flags, s);
    // AutoSize keeps the edge the alignment names: right keeps the right edge, centre keeps the
    // centre and left keeps the left edge.
    if (e.AutoSize && !rotated) {
        const double w = std::max(needed.width(), 1.0);
        if (e.Alignment == labels::taRightJustify)
            r.setLeft(r.right() - w);
        else if (e.Alignment == labels::taCenter)
            r = QRectF(r.center().x() - w / 2, r.top(), w, r.height());
        else
            r.setWidth(w);
        box.setWidth(r.width());
    }
    // AutoStretch only grows the box downward, never shrinks it, and a rotated element keeps its
    // rectangle.
    if (e.AutoStretch && needed.height() > box.height()) {
        box.setHeight(needed.height());
        if (!rotated) r.setHeight(needed.height());
    }
    // AlignToBand moves the element sideways to the band's right edge, centre or left edge and
    // keeps its width.
    if (e.AlignToBand && !rotated) {
        const double w = r.width();
        if (e.Alignment == labels::taRightJustify)
            r.moveLeft(bandWidth - w);
        else if (e.Alignment == labels::taCenter)
            r.moveLeft((bandWidth - w) / 2);
        else
            r.moveLeft(0);
    }

    p.save();
    // Drawing around the centre lets one local rectangle serve both the rotated and the plain
    // case.
    p.translate(r.center());
    if (rotated) p.rotate(-angle);  // counter-clockwise, as the layout's degrees count
    const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    // The background fills only the laid-out box, turned with the text.
    if (!e.Transparent && e.Color != labels::clNone) p.fillRect(local, color(e.Color));
    p.setFont(f);
    const labels::ReportFont& rf = e.ParentFont ? layout_.Font : e.Font;
    p.setPen(color(rf.color));
    p.drawText(local, flags, s);
    p.restore();
    // The frame follows the unrotated rectangle.
    drawFrame(p, e.Frame, r);
}

void LabelRenderer::drawShape(QPainter& p, const LayoutElement& e) const {
    const QRectF r = elementRect(e);
    p.save();
    // The pen width is in screen pixels, at least 1.
    QPen pen(color(e.Pen.color), screenPixels(std::max(1, e.Pen.width)), penStyle(e.Pen.style));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(QBrush(color(e.Brush.color), brushStyle(e.Brush.style)));
    // Pen mode 14 draws by XOR with what is already on the device.
    if (e.Pen.mode == 14) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const double half = pen.widthF() / 2;
    // The shape is inset by half the pen width so the stroke stays inside the element's rectangle.
    const QRectF inner = r.adjusted(half, half, -half, -half);
    switch (e.Shape) {
        case labels::qrsCircle: {
            // A circle takes the smaller side as its diameter and is centred in the element.
            const double d = std::min(inner.width(), inner.height());
            p.drawEllipse(QRectF(inner.center().x() - d / 2, inner.center().y() - d / 2, d, d));
            break;
        }
        case labels::qrsVertLine:
            // Single lines run through the centre across the full rectangle, not the inset one.
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            break;
        case labels::qrsHorLine:
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            break;
        case labels::qrsTopAndBottom:
            p.drawLine(inner.topLeft(), inner.topRight());
            p.drawLine(inner.bottomLeft(), inner.bottomRight());
            break;
        case labels::qrsRightAndLeft:
            p.drawLine(inner.topLeft(), inner.bottomLeft());
            p.drawLine(inner.topRight(), inner.bottomRight());
            break;
        default:
            p.drawRect(inner);
            break;
    }
    p.restore();
}

void LabelRenderer::drawImage(QPainter& p, const LayoutElement& e) const {
    auto it = pictures_.find(&e);
    // A missing picture, or one that decoded to nothing, draws nothing; drawElement still draws
    // the frame.
    if (it == pictures_.end() || it->second.isNull()) return;
    const QImage& image = it->second;
    const QRectF r = elementRect(e);
    // Pictures without their own resolution count as screen pixels.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    // Natural size in renderer units is pixels over dots per metre, times 1000 mm, times 100. A
    // 378-pixel width at 96 dpi gives about 100 mm, or 10000 units.
    QSizeF natural(image.width() / dpmX * 1000 * kUnitsPerMm,
                   image.height() / dpmY * 1000 * kUnitsPerMm);
    QRectF target;
    if (e.Stretch) {
        target = r;
    } else {
        // An unstretched picture keeps its natural size at the element's top-left corner, or at
        // its centre when Center is set.
        target = QRectF(r.topLeft(), natural);
        if (e.Center) target.moveCenter(r.center());
    }
    p.save();
    // The picture is clipped to the element, inside the band's clip.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, image);
    p.restore();
}

}  // namespace kq::render
