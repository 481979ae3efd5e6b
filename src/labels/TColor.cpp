/*
 * Maps colours to and from their identifier names and to RGB. kColors serves both directions:
 * reading accepts every name, while writing uses only entries marked writtenAsName and takes the
 * first whose value matches.
 */
#include "labels/TColor.h"

#include "labels/TextUtil.h"

namespace kq::labels {

namespace {

struct Named {
    const char* name;
    std::uint32_t value;
    // False marks names that identToColor accepts but colorToIdent never returns.
    bool writtenAsName;
};

constexpr Named kColors[] = {
    {"clBlack", 0x000000, true},
    {"clMaroon", 0x000080, true},
    {"clGreen", 0x008000, true},
    {"clOlive", 0x008080, true},
    {"clNavy", 0x800000, true},
    {"clPurple", 0x800080, true},
    {"clTeal", 0x808000, true},
    {"clGray", 0x808080, true},
    {"clSilver", 0xC0C0C0, true},
    {"clRed", 0x0000FF, true},
    {"clLime", 0x00FF00, true},
    {"clYellow", 0x00FFFF, true},
    {"clBlue", 0xFF0000, true},
    {"clFuchsia", 0xFF00FF, true},
    {"clAqua", 0xFFFF00, true},
    {"clWhite", 0xFFFFFF, true},
    {"clMoneyGreen", 0xC0DCC0, false},
    {"clSkyBlue", 0xF0CAA6, false},
    {"clCream", 0xF0FBFF, false},
    {"clMedGray", 0xA4A0A0, false},
    {"clNone", 0x1FFFFFFF, true},
    {"clDefault", 0x20000000, true},
    {"clScrollBar", 0xFF000000, true},
    {"clBackground", 0xFF000001, true},
    {"clActiveCaption", 0xFF000002, true},
    {"clInactiveCaption", 0xFF000003, true},
    {"clMenu", 0xFF000004, true},
    {"clWindow", 0xFF000005, true},
    {"clWindowFrame", 0xFF000006, true},
    {"clMenuText", 0xFF000007, true},
    {"clWindowText", 0xFF000008, true},
    {"clCaptionText", 0xFF000009, true},
    {"clActiveBorder", 0xFF00000A, true},
    {"clInactiveBorder", 0xFF00000B, true},
    {"clAppWorkSpace", 0xFF00000C, true},
    {"clHighlight", 0xFF00000D, true},
    {"clHighlightText", 0xFF00000E, true},
    {"clBtnFace", 0xFF00000F, true},
    {"clBtnShadow", 0xFF000010, true},
    {"clGrayText", 0xFF000011, true},
    {"clBtnText", 0xFF000012, true},
    {"clInactiveCaptionText", 0xFF000013, true},
    {"clBtnHighlight", 0xFF000014, true},
    {"cl3DDkShadow", 0xFF000015, true},
    {"cl3DLight", 0xFF000016, true},
    {"clInfoText", 0xFF000017, true},
    {"clInfoBk", 0xFF000018, true},
    {"clHotLight", 0xFF00001A, false},
    {"clGradientActiveCaption", 0xFF00001B, false},
    {"clGradientInactiveCaption", 0xFF00001C, false},
    {"clMenuHighlight", 0xFF00001D, false},
    {"clMenuBar", 0xFF00001E, false},
    {"clDkGray", 0x808080, false},
    {"clLtGray", 0xC0C0C0, false},
};

// Classic Windows values of the system colours, as 0xRRGGBB.
constexpr std::uint32_t kSystemRgb[31] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,
    0xFFFFE1, 0x000000, 0x0000FF, 0x1084D0, 0xB5B5B5, 0x3399FF, 0xF0F0F0};

}  // namespace

std::optional<std::string> colorToIdent(TColor c) {
    for (const auto& n : kColors)
        if (n.writtenAsName && static_cast<TColor>(n.value) == c) return std::string(n.name);
    return std::nullopt;
}

std::optional<TColor> identToColor(const std::string& name) {
    // Lookup ignores the writtenAsName flag and case, so "clltgray" gives clLtGray's value.
    for (const auto& n : kColors)
        if (equalsIgnoreCase(name, n.name)) return static_cast<TColor>(n.value);
    return std::nullopt;
}

std::uint32_t colorToRgb(TColor c) {
    const auto v = static_cast<std::uint32_t>(c);
    // For system colours ($FF0000nn) the low byte is the index, and taking it modulo 31 keeps any
    // index inside kSystemRgb, e.g. clWindow, $FF000005, reads entry 5.
    if ((v & 0xFF000000u) == 0xFF000000u) return kSystemRgb[(v & 0xFF) % 31];
    // clNone and clDefault both map to 0xFFFFFF.
    if (c == clNone || c == 0x20000000) return 0xFFFFFF;
    // The stored order is $00BBGGRR, so the red and blue bytes swap: clRed, 0x0000FF, gives
    // 0xFF0000.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

}  // namespace kq::labels
