/*
 * Writes an export under the target's name plus ".kqtmp" and renames it over the target only in
 * commit. Every write checks the stream and throws with the target's name on failure.
 */
#include "convert/OutputFile.h"

#include <filesystem>
#include <stdexcept>

namespace kq::convert {

namespace fs = std::filesystem;

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    temporary_ = target_ + ".kqtmp";
    // Truncation empties any existing file of the temporary name before writing starts.
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error(target_ + ": cannot create the file");
}

OutputFile::~OutputFile() {
    // After a throw from write or commit, committed_ is still false, so the partial temporary file
    // is removed; errors from the removal are ignored.
    if (committed_) return;
    out_.close();
    std::error_code ec;
    fs::remove(temporary_, ec);
}

void OutputFile::write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) throw std::runtime_error(target_ + ": write error");
}

void OutputFile::line(std::string_view text) {
    write(text);
    write("\r\n");
}

void OutputFile::commit() {
    out_.flush();
    out_.close();
    // A failed flush or close leaves the stream in a failed state, so the rename never happens
    // over the target.
    if (!out_) throw std::runtime_error(target_ + ": write error");
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) throw std::runtime_error(target_ + ": cannot replace the file (" + ec.message() + ")");
    committed_ = true;
}

}  // namespace kq::convert
