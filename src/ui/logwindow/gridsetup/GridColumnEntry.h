#pragma once
// One entry of the log grid setup's column list: a column being edited.
// Fonts are font texts as the column layout files hold them.

#include <cstdint>
#include <string>

namespace kq::ui {

struct GridColumnEntry {
    int position = 0;  // in the list when the entry was created
    std::string field;
    int titleAlignment = 0;  // 0 left, 1 right, 2 center
    std::string title;
    std::int32_t titleColour = 0;
    std::string titleFont;
    int dataAlignment = 0;
    std::int32_t dataColour = 0;
    std::string dataFont;
    int width = 0;  // characters; 0 = no width given
};

}  // namespace kq::ui
