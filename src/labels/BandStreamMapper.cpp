/*
 * Converts a label band and its elements to and from a generic streamed component made of a class
 * name, a name, an ordered property list and children. Writing lists each component's properties
 * in a fixed order per element kind and leaves out many values that equal their defaults. Reading
 * walks properties by case-insensitive name, lets the shared frame and font readers try each one
 * first, falls back on defaults for unreadable values and skips unknown names. Geometry is then
 * reconciled between pixel values and the Size.Values tenths at the given zoom.
 */
#include "labels/BandStreamMapper.h"

#include <array>
#include <cmath>

#include "labels/ByteReader.h"
#include "labels/ByteWriter.h"
#include "labels/LabelsError.h"
#include "labels/TextUtil.h"
#include "labels/Units.h"

namespace kq::labels {

namespace {

// A name's position in each table is its numeric value: writers index by value and enumIndex
// returns the position, so the order must stay as it is.
constexpr std::array<const char*, 3> kAlignments = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::array<const char*, 7> kPenStyles = {
    "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
constexpr std::array<const char*, 16> kPenModes = {
    "pmBlack",       "pmWhite",      "pmNop",         "pmNot",        "pmCopy",  "pmNotCopy",
    "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
    "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};
constexpr std::array<const char*, 8> kBrushStyles = {"bsSolid",    "bsClear",     "bsHorizontal",
                                                     "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                                     "bsCross",    "bsDiagCross"};
constexpr std::array<const char*, 6> kShapes = {
    "qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine", "qrsTopAndBottom", "qrsRightAndLeft"};
constexpr std::array<const char*, 4> kFontStyles = {"fsBold", "fsItalic", "fsUnderline",
                                                    "fsStrikeOut"};

struct Charset {
    const char* name;
    int value;
};
// Searched both ways, by value when writing and by name when reading; values missing here are
// written as plain integers.
constexpr Charset kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255}};

// An identifier maps to its table position whatever its case, and an in-range integer is accepted
// as it is; for kPenStyles, "psclear" gives 5 while the integer 9 gives the fallback.
template <size_t N>
int enumIndex(const std::array<const char*, N>& names, const StreamValue& v, int fallback) {
    if (v.tag == ValueTag::Ident)
        for (size_t i = 0; i < N; ++i)
            if (equalsIgnoreCase(v.bytes, names[i])) return static_cast<int>(i);
    if (v.isInteger() && v.integer >= 0 && v.integer < static_cast<std::int64_t>(N))
        return static_cast<int>(v.integer);
    return fallback;
}

// Builds the property list of one component in streaming order.
class Props {
  public:
    // Insertion order is the order the properties are streamed in.
    void add(const std::string& name, StreamValue v) { list.push_back({name, std::move(v)}); }
    void integer(const std::string& name, std::int64_t v) { add(name, StreamValue::ofInteger(v)); }
    void boolean(const std::string& name, bool v) { add(name, StreamValue::ofBool(v)); }
    void ident(const std::string& name, const std::string& v) {
        add(name, StreamValue::ofIdent(v));
    }
    void text(const std::string& name, const std::string& v) {
        // Empty strings are left out, so reading keeps the element's default for them.
        if (!v.empty()) add(name, StreamValue::ofString(v));
    }
    void color(const std::string& name, TColor c) {
        if (auto id = colorToIdent(c))
            ident(name, *id);
        else
            integer(name, c);
    }
    // Pitch is written only for 1 or 2. Style bit i maps to kFontStyles[i], so style 5 gives
    // {fsBold, fsUnderline}; the set is written even when empty.
    void font(const ReportFont& f) {
        bool known = false;
        for (const auto& cs : kCharsets)
            if (cs.value == f.charset) {
                ident("Font.Charset", cs.name);
                known = true;
            }
        if (!known) integer("Font.Charset", f.charset);
        color("Font.Color", f.color);
        integer("Font.Height", f.height());
        text("Font.Name", f.name);
        if (f.pitch == 1) ident("Font.Pitch", "fpVariable");
        if (f.pitch == 2) ident("Font.Pitch", "fpFixed");
        std::vector<std::string> styles;
        for (int i = 0; i < 4; ++i)
            if (f.style & (1 << i)) styles.push_back(kFontStyles[i]);
        add("Font.Style", StreamValue::ofSet(styles));
    }
    // Draw flags are always written; Style is left out when solid or out of range, Width when it
    // is 1.
    void frame(const FrameSpec& fr) {
        color("Frame.Color", fr.color);
        boolean("Frame.DrawTop", fr.drawTop);
        boolean("Frame.DrawBottom", fr.drawBottom);
        boolean("Frame.DrawLeft", fr.drawLeft);
        boolean("Frame.DrawRight", fr.drawRight);
        if (fr.style != psSolid && fr.style >= 0 && fr.style < 7)
            ident("Frame.Style", kPenStyles[fr.style]);
        if (fr.width != 1) integer("Frame.Width", fr.width);
    }
    // Values go out in the caller's order: elements pass height, left, top, width and bands
    // height, width, which is the order their readers expect.
    void sizeValues(std::vector<double> values) {
        std::vector<StreamValue> items;
        for (double v : values) items.push_back(StreamValue::ofReal(v));
        add("Size.Values", StreamValue::ofList(std::move(items)));
    }
    std::vector<StreamProperty> list;
};

// Layout: class name as a short string, then for any class but TIcon a 32-bit byte count, then the
// bytes; readPicture reads the same layout.
std::string pictureData(const LayoutElement& e) {
    ByteWriter w;
    w.shortString(e.PictureClass);
    if (e.PictureClass != "TIcon") w.u32(static_cast<std::uint32_t>(e.Picture.size()));
    w.bytes(e.Picture);
    return w.data();
}

// Shapes leave out a width or height of 65, so reading keeps makeElement's default. An
// out-of-range alignment is written as the first name. The lambdas share p and e so each kind can
// place the common groups at its own point in the order.
StreamComponent elementComponent(const LayoutElement& e) {
    Props p;
    const bool shape = e.kind == ElementKind::Shape;
    p.integer("Left", e.Left);
    p.integer("Top", e.Top);
    if (!shape || e.Width != 65) p.integer("Width", e.Width);
    if (!shape || e.Height != 65) p.integer("Height", e.Height);
    if (!e.Enabled) p.boolean("Enabled", false);
    p.frame(e.Frame);
    p.sizeValues({e.sizeHeight, e.sizeLeft, e.sizeTop, e.sizeWidth});
    const int align = e.Alignment >= 0 && e.Alignment < 3 ? e.Alignment : 0;
    auto textStart = [&] {
        p.ident("Alignment", kAlignments[align]);
        p.boolean("AlignToBand", e.AlignToBand);
        p.boolean("AutoSize", e.AutoSize);
        p.boolean("AutoStretch", e.AutoStretch);
    };
    auto fontGroup = [&] {
        // An element that inherits its parent's font writes neither the font group nor ParentFont;
        // only ParentFont false writes both.
        if (e.ParentFont) return;
        p.font(e.Font);
    };
    auto parentFont = [&] {
        if (!e.ParentFont) p.boolean("ParentFont", false);
    };
    auto fontSize = [&] { p.integer("FontSize", e.Font.size); };
    switch (e.kind) {
        case ElementKind::Label:
            textStart();
            p.text("Caption", e.Caption);
            p.color("Color", e.Color);
            fontGroup();
            parentFont();
            p.boolean("Transparent", e.Transparent);
            p.boolean("WordWrap", e.WordWrap);
            if (e.Degree != 0) p.integer("Degree", e.Degree);
            fontSize();
            break;
        case ElementKind::DBText:
            textStart();
            p.color("Color", e.Color);
            p.text("DataField", e.DataField);
            fontGroup();
            p.text("Mask", e.Mask);
            parentFont();
            p.boolean("Transparent", e.Transparent);
            p.boolean("WordWrap", e.WordWrap);
            p.text("Caption", e.Caption);
            fontSize();
            break;
        case ElementKind::Expr:
            textStart();
            fontGroup();
            p.color("Color", e.Color);
            parentFont();
            p.boolean("ResetAfterPrint", false);
            p.boolean("Transparent", e.Transparent);
            p.boolean("WordWrap", e.WordWrap);
            p.text("Expression", e.Expression);
            p.text("Mask", e.Mask);
            if (e.Degree != 0) p.integer("Degree", e.Degree);
            fontSize();
            break;
        case ElementKind::Memo: {
            textStart();
            p.color("Color", e.Color);
            fontGroup();
            if (!e.Lines.empty()) {
                std::vector<StreamValue> lines;
                for (const auto& l : e.Lines) lines.push_back(StreamValue::ofString(l));
                p.add("Lines.Strings", StreamValue::ofList(std::move(lines)));
            }
            parentFont();
            p.boolean("Transparent", e.Transparent);
            p.boolean("WordWrap", e.WordWrap);
            fontSize();
            break;
        }
        case ElementKind::Shape:
            // Each brush and pen value is written only when it differs from its default; Pen.Mode
            // 4 is pmCopy in kPenModes. An out-of-range shape is written as the first name.
            if (e.Brush.color != clWhite) p.color("Brush.Color", e.Brush.color);
            if (e.Brush.style != bsSolid && e.Brush.style >= 0 && e.Brush.style < 8)
                p.ident("Brush.Style", kBrushStyles[e.Brush.style]);
            if (e.Pen.color != clBlack) p.color("Pen.Color", e.Pen.color);
            if (e.Pen.mode != 4 && e.Pen.mode >= 0 && e.Pen.mode < 16)
                p.ident("Pen.Mode", kPenModes[e.Pen.mode]);
            if (e.Pen.style != psSolid && e.Pen.style >= 0 && e.Pen.style < 7)
                p.ident("Pen.Style", kPenStyles[e.Pen.style]);
            if (e.Pen.width != 1) p.integer("Pen.Width", e.Pen.width);
            p.ident("Shape", kShapes[e.Shape >= 0 && e.Shape < 6 ? e.Shape : 0]);
            break;
        // The booleans appear only when true, and picture data only when a picture class is set.
        case ElementKind::Image:
            if (e.AutoSize) p.boolean("AutoSize", true);
            if (e.Center) p.boolean("Center", true);
            if (!e.PictureClass.empty())
                p.add("Picture.Data", StreamValue::ofBinary(pictureData(e)));
            if (e.Stretch) p.boolean("Stretch", true);
            p.text("Filename", e.Filename);
            break;
    }
    StreamComponent c;
    c.className = elementClassName(e.kind);
    c.name = e.Name;
    c.properties = std::move(p.list);
    return c;
}

// Reading ------------------------------------------------------------------

TColor readColor(const StreamValue& v, TColor fallback) {
    if (v.tag == ValueTag::Ident) return identToColor(v.bytes).value_or(fallback);
    if (v.isInteger()) return static_cast<TColor>(v.integer);
    return fallback;
}

bool readBool(const StreamValue& v, bool fallback) { return v.asBool().value_or(fallback); }
int readInt(const StreamValue& v, int fallback) {
    return static_cast<int>(v.asInteger().value_or(fallback));
}
std::string readText(const StreamValue& v) { return v.asText().value_or(""); }

// Point sizes outside what any printer font offers mean a damaged file.
int readFontSize(const StreamValue& v, int fallback) {
    const auto size = v.asInteger().value_or(fallback);
    if (size < -1638 || size > 1638) throw LabelsError("font size out of range");
    return static_cast<int>(size);
}

// Applies one property shared by bands and elements; false when not one.
bool readFrameProperty(const std::string& name, const StreamValue& v, FrameSpec& f) {
    if (equalsIgnoreCase(name, "Frame.Color"))
        f.color = readColor(v, f.color);
    else if (equalsIgnoreCase(name, "Frame.DrawTop"))
        f.drawTop = readBool(v, f.drawTop);
    else if (equalsIgnoreCase(name, "Frame.DrawBottom"))
        f.drawBottom = readBool(v, f.drawBottom);
    else if (equalsIgnoreCase(name, "Frame.DrawLeft"))
        f.drawLeft = readBool(v, f.drawLeft);
    else if (equalsIgnoreCase(name, "Frame.DrawRight"))
        f.drawRight = readBool(v, f.drawRight);
    else if (equalsIgnoreCase(name, "Frame.Style"))
        f.style = enumIndex(kPenStyles, v, f.style);
    else if (equalsIgnoreCase(name, "Frame.Width"))
        f.width = readInt(v, f.width);
    else
        return false;
    return true;
}

// Font.Height is not stored in the font: it sets sawHeight and height so elementFrom can derive
// the point size after every property is read. An unknown charset name leaves the charset as it
// was, and an integer one is cut to a byte, so 300 becomes 44. Font.Style clears all bits and sets
// only recognised names.
bool readFontProperty(const std::string& name, const StreamValue& v, ReportFont& f, bool& sawHeight,
                      int& height) {
    if (equalsIgnoreCase(name, "Font.Charset")) {
        if (v.tag == ValueTag::Ident) {
            for (const auto& cs : kCharsets)
                if (equalsIgnoreCase(v.bytes, cs.name))
                    f.charset = static_cast<std::uint8_t>(cs.value);
        } else {
            f.charset = static_cast<std::uint8_t>(readInt(v, f.charset));
        }
    } else if (equalsIgnoreCase(name, "Font.Color")) {
        f.color = readColor(v, f.color);
    } else if (equalsIgnoreCase(name, "Font.Height")) {
        sawHeight = true;
        height = readFontSize(v, -13);
    } else if (equalsIgnoreCase(name, "Font.Name")) {
        f.name = readText(v);
    } else if (equalsIgnoreCase(name, "Font.Pitch")) {
        f.pitch = static_cast<std::uint8_t>(
            enumIndex(std::array<const char*, 3>{"fpDefault", "fpVariable", "fpFixed"}, v, 0));
    } else if (equalsIgnoreCase(name, "Font.Style")) {
        f.style = 0;
        for (const auto& n : v.names)
            for (int i = 0; i < 4; ++i)
                if (equalsIgnoreCase(n, kFontStyles[i])) f.style |= 1 << i;
    } else {
        return false;
    }
    return true;
}

// Non-real items are skipped, so a list with one leaves fewer values and the caller's count check
// rejects it; an infinite or NaN value throws.
std::vector<double> readReals(const StreamValue& v) {
    std::vector<double> out;
    for (const auto& item : v.items)
        if (auto d = item.asReal()) {
            if (!std::isfinite(*d)) throw LabelsError("size value is not a number");
            out.push_back(*d);
        }
    return out;
}

// A TIcon takes all remaining bytes; any other class reads its byte count and throws when fewer
// bytes remain.
void readPicture(const std::string& data, LayoutElement& e) {
    ByteReader r(data);
    e.PictureClass = r.shortString();
    if (e.PictureClass == "TIcon") {
        e.Picture = r.bytes(r.remaining());
        return;
    }
    const std::uint32_t size = r.u32();
    if (size > r.remaining()) throw LabelsError("picture data shorter than its size");
    e.Picture = r.bytes(size);
}

// Starts from makeElement's defaults for the kind, so a property that is absent keeps its default.
LayoutElement elementFrom(const StreamComponent& c, ElementKind kind, double zoom) {
    LayoutElement e = makeElement(kind);
    e.Name = c.name;
    bool sawSize = false, sawHeight = false, sawFontSize = false;
    int fontHeight = -13;
    for (const auto& prop : c.properties) {
        const std::string& n = prop.name;
        const StreamValue& v = prop.value;
        if (readFrameProperty(n, v, e.Frame)) continue;
        if (readFontProperty(n, v, e.Font, sawHeight, fontHeight)) continue;
        if (equalsIgnoreCase(n, "Left"))
            e.Left = readInt(v, e.Left);
        else if (equalsIgnoreCase(n, "Top"))
            e.Top = readInt(v, e.Top);
        else if (equalsIgnoreCase(n, "Width"))
            e.Width = readInt(v, e.Width);
        else if (equalsIgnoreCase(n, "Height"))
            e.Height = readInt(v, e.Height);
        else if (equalsIgnoreCase(n, "Enabled"))
            e.Enabled = readBool(v, true);
        else if (equalsIgnoreCase(n, "Size.Values")) {
            auto r = readReals(v);
            // Only exactly four values are used; any other count leaves geometry to Left, Top,
            // Width and Height.
            if (r.size() == 4) {
                e.sizeHeight = r[0];
                e.sizeLeft = r[1];
                e.sizeTop = r[2];
                e.sizeWidth = r[3];
                sawSize = true;
            }
        } else if (equalsIgnoreCase(n, "Alignment"))
            e.Alignment = enumIndex(kAlignments, v, 0);
        else if (equalsIgnoreCase(n, "AlignToBand"))
            e.AlignToBand = readBool(v, false);
        else if (equalsIgnoreCase(n, "AutoSize"))
            e.AutoSize = readBool(v, e.AutoSize);
        else if (equalsIgnoreCase(n, "AutoStretch"))
            e.AutoStretch = readBool(v, false);
        else if (equalsIgnoreCase(n, "Transparent"))
            e.Transparent = readBool(v, false);
        else if (equalsIgnoreCase(n, "WordWrap"))
            e.WordWrap = readBool(v, true);
        else if (equalsIgnoreCase(n, "ParentFont"))
            e.ParentFont = readBool(v, true);
        else if (equalsIgnoreCase(n, "Color"))
            e.Color = readColor(v, e.Color);
        else if (equalsIgnoreCase(n, "Caption"))
            e.Caption = readText(v);
        else if (equalsIgnoreCase(n, "DataField"))
            e.DataField = readText(v);
        else if (equalsIgnoreCase(n, "Mask"))
            e.Mask = readText(v);
        else if (equalsIgnoreCase(n, "Expression"))
            e.Expression = readText(v);
        else if (equalsIgnoreCase(n, "Degree"))
            e.Degree = readInt(v, 0);
        else if (equalsIgnoreCase(n, "FontSize")) {
            e.Font.size = readFontSize(v, e.Font.size);
            sawFontSize = true;
        } else if (equalsIgnoreCase(n, "Lines.Strings")) {
            e.Lines.clear();
            for (const auto& item : v.items) e.Lines.push_back(readText(item));
        } else if (equalsIgnoreCase(n, "Shape"))
            e.Shape = enumIndex(kShapes, v, 0);
        else if (equalsIgnoreCase(n, "Pen.Color"))
            e.Pen.color = readColor(v, e.Pen.color);
        else if (equalsIgnoreCase(n, "Pen.Mode"))
            e.Pen.mode = enumIndex(kPenModes, v, 4);
        else if (equalsIgnoreCase(n, "Pen.Style"))
            e.Pen.style = enumIndex(kPenStyles, v, 0);
        else if (equalsIgnoreCase(n, "Pen.Width"))
            e.Pen.width = readInt(v, 1);
        else if (equalsIgnoreCase(n, "Brush.Color"))
            e.Brush.color = readColor(v, e.Brush.color);
        else if (equalsIgnoreCase(n, "Brush.Style"))
            e.Brush.style = enumIndex(kBrushStyles, v, 0);
        else if (equalsIgnoreCase(n, "Picture.Data") && v.tag == ValueTag::Binary)
            readPicture(v.bytes, e);
        else if (equalsIgnoreCase(n, "Filename"))
            e.Filename = readText(v);
        else if (equalsIgnoreCase(n, "Stretch"))
            e.Stretch = readBool(v, false);
        else if (equalsIgnoreCase(n, "Center"))
            e.Center = readBool(v, false);
        // Anything else (events, DataSet, later versions' additions) is skipped.
    }
    // FontSize wins when both are present; Font.Height -13 gives (936 + 48) / 96 = 10 by integer
    // division.
    if (sawHeight && !sawFontSize) e.Font.size = (-fontHeight * 72 + 48) / 96;
    // With Size.Values the pixel geometry read above is recomputed from the tenths; without them
    // the tenths are derived from the pixels first and the pixels then recomputed, so both agree
    // through the same rounding.
    if (sawSize) {
        e.pixelsFromSize(zoom);
    } else {
        e.sizeLeft = pixelsToTenths(e.Left, zoom);
        e.sizeTop = pixelsToTenths(e.Top, zoom);
        e.sizeWidth = pixelsToTenths(e.Width, zoom);
        e.sizeHeight = pixelsToTenths(e.Height, zoom);
        e.pixelsFromSize(zoom);
    }
    return e;
}

}  // namespace

// AlignToBottom, ForceNewColumn and ForceNewPage are always written as false; Enabled only when
// false and BlockDelete only when true. Children follow the band's elements in order.
StreamComponent BandStreamMapper::toComponent(const LabelBand& band) {
    Props p;
    p.integer("Left", band.Left);
    p.integer("Top", band.Top);
    p.integer("Width", band.Width);
    p.integer("Height", band.Height);
    p.frame(band.Frame);
    p.boolean("AlignToBottom", false);
    p.color("Color", band.Color);
    if (!band.Enabled) p.boolean("Enabled", false);
    p.boolean("ForceNewColumn", false);
    p.boolean("ForceNewPage", false);
    p.sizeValues({band.sizeHeight, band.sizeWidth});
    p.ident("BandType", band.BandType);
    if (band.BlockDelete) p.boolean("BlockDelete", true);
    StreamComponent c;
    c.className = "TQRDesignBand";  // the class name layout files store
    c.name = band.Name;
    c.properties = std::move(p.list);
    for (const auto& e : band.elements) c.children.push_back(elementComponent(e));
    return c;
}

// Only width and height are taken from Size.Values, and only when exactly two values are present;
// otherwise sizeWidth and sizeHeight keep their defaults. BandType is accepted only as an
// identifier.
LabelBand BandStreamMapper::fromComponent(const StreamComponent& c, double zoom) {
    // Layout files store a band under one of these class names.
    if (c.className != "TQRDesignBand" && c.className != "TQRBand")
        throw LabelsError("band expected, found class " + c.className);
    LabelBand band;
    band.Name = c.name;
    band.BlockDelete = false;
    bool sawSize = false;
    for (const auto& prop : c.properties) {
        const std::string& n = prop.name;
        const StreamValue& v = prop.value;
        if (readFrameProperty(n, v, band.Frame)) continue;
        if (equalsIgnoreCase(n, "Left"))
            band.Left = readInt(v, 0);
        else if (equalsIgnoreCase(n, "Top"))
            band.Top = readInt(v, 0);
        else if (equalsIgnoreCase(n, "Width"))
            band.Width = readInt(v, 0);
        else if (equalsIgnoreCase(n, "Height"))
            band.Height = readInt(v, 0);
        else if (equalsIgnoreCase(n, "Color"))
            band.Color = readColor(v, band.Color);
        else if (equalsIgnoreCase(n, "Enabled"))
            band.Enabled = readBool(v, true);
        else if (equalsIgnoreCase(n, "BandType") && v.tag == ValueTag::Ident)
            band.BandType = v.bytes;
        else if (equalsIgnoreCase(n, "BlockDelete"))
            band.BlockDelete = readBool(v, false);
        else if (equalsIgnoreCase(n, "Size.Values")) {
            auto r = readReals(v);
            if (r.size() == 2) {
                band.sizeHeight = r[0];
                band.sizeWidth = r[1];
                sawSize = true;
            }
        }
    }
    if (sawSize) {
        band.Width = tenthsToPixels(band.sizeWidth, zoom);
        band.Height = tenthsToPixels(band.sizeHeight, zoom);
    }
    for (const auto& child : c.children) {
        ElementKind kind;
        // Children whose class names no known element kind are skipped rather than failing the
        // band.
        if (!elementKindFromClassName(child.className, kind)) continue;  // foreign element kinds
        band.elements.push_back(elementFrom(child, kind, zoom));
    }
    return band;
}

}  // namespace kq::labels
