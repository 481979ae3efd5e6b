#pragma once
// Layout files (.kqd): version 1030, the tagged records 254 (title), 255
// (report settings), 253 (script), the end tag 256, then the bands as
// component streams closed by a 0 byte. Read and written as a whole.

#include <string>

#include "labels/LabelLayout.h"

namespace kq::labels {

class KqdFile {
  public:
    static constexpr std::uint16_t kVersion = 1030;

    static std::string toBytes(const LabelLayout& layout);
    // Throws LabelsError with userMessage() "Error in report file!".
    static LabelLayout fromBytes(const std::string& bytes, const std::string& fileName = "");

    // Keeps the previous file as ".BAK" and writes through a temporary file,
    // so that a failed write never leaves a half file in place of a good one.
    // Throws LabelsError with userMessage() "Error writing <path>!".
    static void save(const LabelLayout& layout, const std::string& path);
    // "Report file <path> not found!" or "Error in report file!".
    static LabelLayout load(const std::string& path);
};

}  // namespace kq::labels
