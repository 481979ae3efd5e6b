#pragma once
// One column of a log grid. Colours are colour values as the settings file
// holds them: $00BBGGRR, or a system colour $FF0000nn. Fonts are
// "name,size,style,colour" with style a set of the letters B, I, U, S; an
// empty font is the window's font.

#include <cstdint>
#include <string>

namespace kq::logs {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

struct GridColumn {
    static constexpr std::int32_t kWindowColour = static_cast<std::int32_t>(0xFF000005);
    static constexpr std::int32_t kButtonFaceColour = static_cast<std::int32_t>(0xFF00000F);

    std::string field;
    std::string title;
    Alignment titleAlignment = Alignment::Left;
    std::int32_t titleColour = kButtonFaceColour;
    std::string titleFont;
    Alignment dataAlignment = Alignment::Left;
    std::int32_t dataColour = kWindowColour;
    std::string dataFont;
    int width = 0;  // pixels; 0 = the grid default from the field width
    bool visible = true;

    bool operator==(const GridColumn&) const = default;
};

}  // namespace kq::logs
