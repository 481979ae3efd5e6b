#pragma once
// Finds line ends (CR or LF) in a text walked from left to right. The next
// CR and the next LF are remembered, so a whole file costs one vectorised
// pass per character, also for files that use only one of the two.

#include <cstring>
#include <string_view>

namespace kq::convert {

class LineBreaks {
  public:
    explicit LineBreaks(std::string_view text)
        : text_(text), lf_(find('\n', 0)), cr_(find('\r', 0)) {}

    // Position of the first CR or LF at or after pos, or the text's size.
    std::size_t next(std::size_t pos) {
        if (pos >= text_.size()) return text_.size();
        if (lf_ < pos) lf_ = find('\n', pos);
        if (cr_ < pos) cr_ = find('\r', pos);
        return lf_ < cr_ ? lf_ : cr_;
    }

  private:
    std::size_t find(char c, std::size_t pos) const {
        if (pos >= text_.size()) return text_.size();
        const void* at = std::memchr(text_.data() + pos, c, text_.size() - pos);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text_.data())
                  : text_.size();
    }

    std::string_view text_;
    std::size_t lf_;
    std::size_t cr_;
};

}  // namespace kq::convert
