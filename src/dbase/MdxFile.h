#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbase/FileHandle.h"
#include "dbase/MdxTag.h"
#include "dbase/PageCache.h"

namespace kq::dbase {

// A dBase IV multiple-index file: the 2048-byte header with its tag table,
// one header block per tag and the tags' B-tree nodes, reached through a
// bounded page cache. Besides the standard layout it keeps a small stamp in
// the header's unused area: whether every change reached the file, and the
// table's record count, size and modification time at that moment. An index
// without a clean stamp that matches its table is not trusted.
class MdxFile {
  public:
    static constexpr int kHeaderSize = 2048;
    static constexpr int kMaxTags = 47;

    struct Stamp {
        bool present = false;
        bool clean = false;
        std::uint32_t recordCount = 0;
        std::uint32_t deletedCount = 0;
        std::uint64_t tableSize = 0;
        std::int64_t tableTimeSec = 0;
        std::int64_t tableTimeNsec = 0;
    };

    // Reads and checks the header and tag headers; throws Error (Damaged)
    // when the file is not a usable index.
    MdxFile(FileHandle file, std::size_t cacheBlocks);
    ~MdxFile();

    const std::string& path() const { return file_.path(); }
    FileHandle& file() { return file_; }
    PageCache& cache() { return *cache_; }
    const std::vector<std::unique_ptr<MdxTag>>& tags() const { return tags_; }
    MdxTag* findTag(const std::string& name) const;

    std::uint32_t allocate();
    void release(std::uint32_t page);
    void checkPage(std::uint32_t page) const;

    const Stamp& stamp() const { return stamp_; }
    // Marks the file as changing (on disk at once) before the first change.
    void beginChange();
    // Writes every cached block and the header, then the clean stamp.
    void flush(const Stamp& clean);
    void tagChanged() { headerDirty_ = true; }

  private:
    void readStamp();
    void writeStamp();

    FileHandle file_;
    std::unique_ptr<PageCache> cache_;
    unsigned char header_[kHeaderSize];
    std::vector<std::unique_ptr<MdxTag>> tags_;
    Stamp stamp_;
    bool headerDirty_ = false;
};

}  // namespace kq::dbase
