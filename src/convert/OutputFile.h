#pragma once
// A file written beside its target under a temporary name and put in place
// only by commit(), so that a failed export never leaves half a file where
// a good one was. Destroyed without commit, it removes the temporary file.

#include <fstream>
#include <string>
#include <string_view>

namespace kq::convert {

class OutputFile {
  public:
    explicit OutputFile(std::string target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text);
    // Writes text and CR LF.
    void line(std::string_view text);
    // Flushes, closes and renames over the target; throws on failure.
    void commit();

  private:
    std::string target_;
    std::string temporary_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace kq::convert
