/*
 * Reads exactly size bytes of a file into a buffer the object owns and points data at them. Any
 * failure throws with the file name, and data stays empty.
 */
#include "convert/TextLog.h"

#include <fstream>
#include <stdexcept>

namespace kq::convert {

void TextLog::load(const std::string& fileName, std::size_t size) {
    // Cleared before the file is opened, so a failed load leaves no views into freed bytes. lines
    // is cleared here and not refilled.
    data = {};
    lines.clear();
    buffer_.reset();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error(fileName + ": cannot open the file");
    buffer_ = std::make_unique_for_overwrite<char[]>(size);
    in.read(buffer_.get(), static_cast<std::streamsize>(size));
    // A file shorter than size, for example one that shrank after it was measured, throws here
    // instead of leaving the buffer partly filled.
    if (static_cast<std::size_t>(in.gcount()) != size)
        throw std::runtime_error(fileName + ": read error");
    data = std::string_view(buffer_.get(), size);
}

}  // namespace kq::convert
