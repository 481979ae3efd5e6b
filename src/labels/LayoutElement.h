#pragma once
// One element of the label band: data field, text, expression, memo, shape
// or image. Position and size are kept twice, as the file does: designer
// pixels at the layout's zoom and the authoritative tenths of a millimetre.

#include <string>
#include <vector>

#include "labels/ElementStyle.h"

namespace kq::labels {

enum class ElementKind { DBText, Label, Expr, Memo, Shape, Image };

// "TQRDesignDBText", "TQRDesignLabel", ... and back.
const char* elementClassName(ElementKind kind);
bool elementKindFromClassName(const std::string& className, ElementKind& kind);
// "QRDBText", "QRLabel", "QRExpr", "QRMemo", "QRShape", "QRImage".
const char* elementNamePrefix(ElementKind kind);

enum Alignment : int { taLeftJustify, taRightJustify, taCenter };
// Shape types of the shape element, in stored order.
enum ShapeType : int {
    qrsRectangle,
    qrsCircle,
    qrsVertLine,
    qrsHorLine,
    qrsTopAndBottom,
    qrsRightAndLeft
};

struct LayoutElement {
    ElementKind kind = ElementKind::Label;
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;  // designer pixels
    // Size.Values in tenths of a millimetre.
    double sizeLeft = 20, sizeTop = 20, sizeWidth = 20, sizeHeight = 20;
    bool Enabled = true;
    FrameSpec Frame;

    // Text elements.
    int Alignment = taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = true;
    bool AutoStretch = false;
    bool Transparent = false;
    bool WordWrap = true;
    bool ParentFont = true;
    TColor Color = clWhite;
    ReportFont Font;
    std::string DataField;
    std::string Mask;
    std::string Caption;
    std::string Expression;
    std::vector<std::string> Lines;
    int Degree = 0;  // rotation in tenths of a degree

    // Shapes.
    int Shape = qrsRectangle;
    PenSpec Pen;
    BrushSpec Brush;

    // Images: the picture as its graphic class and file bytes.
    std::string PictureClass;
    std::string Picture;
    std::string Filename;
    bool Stretch = false;
    bool Center = false;

    bool isText() const {
        return kind == ElementKind::DBText || kind == ElementKind::Label ||
               kind == ElementKind::Expr || kind == ElementKind::Memo;
    }
    // Sets the pixel bounds and the matching tenths at a zoom.
    void setBounds(int left, int top, int width, int height, double zoomPercent);
    void setLeft(int v, double zoom) { setBounds(v, Top, Width, Height, zoom); }
    void setTop(int v, double zoom) { setBounds(Left, v, Width, Height, zoom); }
    // Recomputes the pixels from the tenths (after loading or zooming).
    void pixelsFromSize(double zoomPercent);

    bool operator==(const LayoutElement&) const = default;
};

LayoutElement makeElement(ElementKind kind);

}  // namespace kq::labels
