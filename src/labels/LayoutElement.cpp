/*
 * Maps each element kind to the class name that layout files store and to the prefix used for
 * element names, using one shared table. It also keeps an element's designer pixels and its
 * tenths-of-a-millimetre size in step at a zoom. setBounds writes both from pixels, and
 * pixelsFromSize rebuilds the pixels from the tenths after loading or zooming.
 */
#include "labels/LayoutElement.h"

#include "labels/Units.h"

namespace kq::labels {

namespace {
struct KindInfo {
    ElementKind kind;
    const char* className;  // as layout files store it
    const char* prefix;
};
// All three lookups read this one table, so a kind's class name and prefix cannot drift apart;
// each kind appears once, so the first match is the only one.
constexpr KindInfo kKinds[] = {
    {ElementKind::DBText, "TQRDesignDBText", "QRDBText"},
    {ElementKind::Label, "TQRDesignLabel", "QRLabel"},
    {ElementKind::Expr, "TQRDesignExpr", "QRExpr"},
    {ElementKind::Memo, "TQRDesignMemo", "QRMemo"},
    {ElementKind::Shape, "TQRDesignShape", "QRShape"},
    {ElementKind::Image, "TQRDesignImage", "QRImage"},
};
}  // namespace

const char* elementClassName(ElementKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.className;
    // A kind with no table row yields an empty string, never null.
    return "";
}

// The match is case-sensitive; on no match this returns false and leaves kind as it was.
bool elementKindFromClassName(const std::string& className, ElementKind& kind) {
    for (const auto& k : kKinds)
        if (className == k.className) {
            kind = k.kind;
            return true;
        }
    return false;
}

const char* elementNamePrefix(ElementKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.prefix;
    return "";
}

void LayoutElement::setBounds(int left, int top, int width, int height, double zoom) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    sizeLeft = pixelsToTenths(left, zoom);
    sizeTop = pixelsToTenths(top, zoom);
    sizeWidth = pixelsToTenths(width, zoom);
    sizeHeight = pixelsToTenths(height, zoom);
}

void LayoutElement::pixelsFromSize(double zoom) {
    Left = tenthsToPixels(sizeLeft, zoom);
    Top = tenthsToPixels(sizeTop, zoom);
    Width = tenthsToPixels(sizeWidth, zoom);
    Height = tenthsToPixels(sizeHeight, zoom);
}

LayoutElement makeElement(ElementKind kind) {
    LayoutElement e;
    e.kind = kind;
    // Only shapes get a pixel size here; other kinds keep 0 pixels beside the default 20 tenths
    // until setBounds or pixelsFromSize runs.
    if (kind == ElementKind::Shape) {
        e.Width = e.Height = 65;
    }
    // Images start without autosize; every other kind keeps the default true.
    if (kind == ElementKind::Image) e.AutoSize = false;
    return e;
}

}  // namespace kq::labels
