#pragma once
// Colours as stored in layout files: $00BBGGRR, system colours $FF0000nn.

#include <cstdint>
#include <optional>
#include <string>

namespace kq::labels {

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);

// The name a writer uses for a colour, when it has one every reader knows.
std::optional<std::string> colorToIdent(TColor c);
// Any known name, case-insensitively.
std::optional<TColor> identToColor(const std::string& name);
// Red, green, blue of a colour; system colours take classic Windows values.
std::uint32_t colorToRgb(TColor c);

}  // namespace kq::labels
