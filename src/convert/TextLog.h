#pragma once
// A text log read whole into memory: the bytes and its non-empty lines
// (views into the bytes, split at every run of CR and LF).

#include <string>
#include <string_view>
#include <vector>

namespace kq::convert {

struct TextLog {
    std::string data;
    std::vector<std::string_view> lines;
};

}  // namespace kq::convert
