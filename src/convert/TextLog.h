#pragma once
// A text log read whole into memory: the bytes and its non-empty lines
// (views into the bytes, split at every run of CR and LF).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kq::convert {

class TextLog {
  public:
    // Replaces the bytes with the file's; errors name the file. The file is
    // copied, not mapped: a logger still writing it cannot pull the bytes
    // away under the reader.
    void load(const std::string& fileName, std::size_t size);

    std::string_view data;
    std::vector<std::string_view> lines;

  private:
    std::unique_ptr<char[]> buffer_;  // not zeroed first: the read fills it
};

}  // namespace kq::convert
