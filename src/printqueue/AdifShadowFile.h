#pragma once
// The print queue's ADIF shadow file KQADIFExport.adi in the temporary
// folder: one ADIF record line per QSO put on a label, kept open for
// appending during a fill and closed when the fill ends. Exporting copies
// its records into an ADIF file of the user's choice.

#include <cstdio>
#include <string>
#include <string_view>

namespace kq::printqueue {

class AdifShadowFile {
  public:
    static constexpr std::string_view kFileName = "KQADIFExport.adi";

    // tmpFolder: the temporary folder (KQTmpPath), without a trailing separator.
    explicit AdifShadowFile(const std::string& tmpFolder);
    ~AdifShadowFile();
    AdifShadowFile(const AdifShadowFile&) = delete;
    AdifShadowFile& operator=(const AdifShadowFile&) = delete;

    const std::string& path() const { return path_; }
    bool isOpen() const { return file_ != nullptr; }

    // Opens for appending when the file exists, else creates it with the
    // ADIF header. False when neither works.
    bool openAdifShadowFile();
    // Writes one record line (without line end). A file that cannot be
    // opened or written loses only this line; the next one tries again.
    void appendAdifShadowFile(std::string_view line);
    void closeAdifShadowFile();
    // Closes and deletes the file (the queue was emptied).
    void discardAdifShadowFile();

    // What an export did, for telling the user.
    struct ExportCounts {
        bool written = false;  // false: there was no shadow file
        int kept = 0;          // records of the destination kept (append)
        int added = 0;         // records of the queue written
        int alreadyThere = 0;  // records of the queue the file held already
        int total() const { return kept + added; }
    };
    // Writes destination anew: the header, then the destination's records
    // (append) and this file's records, each line once regardless of letter
    // case. Nothing happens when there is no shadow file. Throws core::Error
    // naming the file when reading or writing fails.
    ExportCounts exportAdifShadowFile(const std::string& destination, bool append);

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace kq::printqueue
