/*
 * Keeps a file of ADIF record lines in the temporary folder through a stdio handle that each
 * append opens when needed, and exports it by merging its lines with an existing destination into
 * a new file. The header is written only when the file is created, and a failed write closes the
 * handle so the next append reopens it. The export reads both files whole, drops the first three
 * lines of each and keeps each line once, compared in upper case.
 */
#include "printqueue/AdifShadowFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "convert/AdifWriter.h"
#include "core/Cp1252Text.h"
#include "core/Error.h"

namespace kq::printqueue {

namespace fs = std::filesystem;

namespace {

constexpr int kHeaderLines = 3;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::Error(path + ": cannot be opened for reading");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw core::Error(path + ": read error");
    return s.str();
}

// Lines after the header; CR LF and LF both end a line. Returns how many
// were new; twice counts lines that were there already.
int addRecords(const std::string& path, std::vector<std::string>& lines,
               std::unordered_set<std::string>& seen, int* twice = nullptr) {
    const std::string text = readWhole(path);
    size_t pos = 0;
    int lineNo = 0, added = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // After the final LF, pos reaches the text size and the loop ends, so a trailing line end
        // adds no empty record, and a last line without one is still read.
        pos = end + 1;
        if (lineNo++ < kHeaderLines) continue;
        // The upper-cased copy is only the key: "<CALL:5>DL1AB" and "<call:5>dl1ab" count as one
        // line, and the stored line keeps the case of its first occurrence.
        if (seen.insert(core::cp1252Upper(line)).second) {
            lines.emplace_back(line);
            ++added;
        } else if (twice) {
            ++*twice;
        }
    }
    return added;
}

}  // namespace

AdifShadowFile::AdifShadowFile(const std::string& tmpFolder)
    : path_((fs::path(tmpFolder) / kFileName).string()) {}

AdifShadowFile::~AdifShadowFile() { closeAdifShadowFile(); }

bool AdifShadowFile::openAdifShadowFile() {
    if (file_) return true;
    std::error_code ec;
    // Checked before fopen, because mode "ab" creates a missing file and the header belongs only
    // in a new one.
    const bool exists = fs::exists(path_, ec);
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) return false;
    if (!exists) {
        const std::string header = convert::AdifWriter::header();
        if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
            closeAdifShadowFile();
            return false;
        }
    }
    return true;
}

void AdifShadowFile::appendAdifShadowFile(std::string_view line) {
    // A record that cannot be written is dropped; the fill goes on.
    if (!openAdifShadowFile()) return;
    std::string out(line);
    out += convert::AdifWriter::kLineEnd;
    // A short write closes the handle, so the next append reopens the file in append mode.
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) closeAdifShadowFile();
}

void AdifShadowFile::closeAdifShadowFile() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

void AdifShadowFile::discardAdifShadowFile() {
    closeAdifShadowFile();
    std::error_code ec;
    fs::remove(path_, ec);
}

AdifShadowFile::ExportCounts AdifShadowFile::exportAdifShadowFile(const std::string& destination,
                                                                  bool append) {
    ExportCounts counts;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return counts;
    // Records still buffered by a running fill belong in the export.
    if (file_) std::fflush(file_);
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    // The destination's records go first so they keep their place, and a queue line they already
    // hold counts in alreadyThere instead of added.
    if (append && fs::exists(destination, ec)) counts.kept = addRecords(destination, lines, seen);
    counts.added = addRecords(path_, lines, seen, &counts.alreadyThere);

    std::string text = convert::AdifWriter::header();
    for (const auto& l : lines) {
        text += l;
        text += convert::AdifWriter::kLineEnd;
    }
    // Written beside the destination and renamed, so a failed write never
    // leaves a half file in place of the user's ADIF file.
    const std::string temp = destination + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw core::Error(destination + ": cannot be created");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            throw core::Error(destination + ": write error");
        }
    }
    // The rename's error goes into ec; on failure the temporary file is removed before the error
    // is thrown.
    fs::rename(temp, destination, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw core::Error(destination + ": cannot be replaced");
    }
    counts.written = true;
    return counts;
}

}  // namespace kq::printqueue
