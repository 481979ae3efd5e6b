#pragma once
// The label count of the status bar: how many labels the queue holds and
// how many sheets they fill with the loaded layout.

#include <cstdint>
#include <optional>
#include <string>

namespace kq::ui {

struct LabelCountText {
    // n labels in the queue; perSheet = columns x rows of the layout's page,
    // start = the label of the first sheet printing starts at. No text when
    // it cannot be known (no layout loaded): the panel keeps what it shows.
    static std::optional<std::string> make(std::int64_t n, bool layoutLoaded, int perSheet,
                                           int start);
    // The text before any layout was asked: the count and " labels ".
    static std::string startUp(std::int64_t n);
};

}  // namespace kq::ui
