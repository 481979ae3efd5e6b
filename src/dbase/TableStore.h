#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbase/DbfFile.h"
#include "dbase/MdxFile.h"
#include "dbase/OpenOptions.h"
#include "dbase/TagDef.h"

namespace kq::dbase {

// What every handle on one table file shares inside this process: the open
// .dbf and .mdx, the lock that tells other processes the table is in use,
// and a change counter that tells handles their positions may be stale.
class TableStore {
  public:
    // Finds the store of the file or opens a new one; throws InUse when the
    // file is held in a way that conflicts with the wish.
    static std::shared_ptr<TableStore> acquire(const std::string& path, const OpenOptions& options);
    static bool heldInProcess(const std::string& path);
    // True when another process (or another store) holds the file's lock.
    static bool lockedElsewhere(const std::string& path);

    ~TableStore();

    const std::string& path() const { return path_; }
    const std::string& indexPath() const { return indexPath_; }
    DbfFile& dbf() { return *dbf_; }
    MdxFile* mdx() { return mdx_.get(); }
    bool writable() const { return writable_; }
    bool exclusive() const { return exclusive_; }
    std::uint64_t version() const { return version_; }
    // Changes whenever the index file object is replaced (rebuild, pack).
    std::uint64_t indexGeneration() const { return indexGeneration_; }
    void bump() { ++version_; }

    std::uint32_t liveCount();  // records not marked deleted
    void adjustLive(int delta);

    // Call before the first change of a post; marks the index as changing.
    void beginChange();
    void flush();
    // An index update failed halfway: never stamp this index as clean.
    void markIndexBroken() { indexBroken_ = true; }
    std::vector<TagDef> tagDefs() const;
    void rebuildIndex(const std::vector<TagDef>& tags);
    void replaceTableFile(const std::string& newFile);  // pack: renames over the table
    void release();                                     // one handle fewer

  private:
    TableStore() = default;
    void open(const std::string& path, const OpenOptions& options);
    void openIndex(const OpenOptions& options);
    void lock();
    MdxFile::Stamp currentStamp();

    std::string path_;
    std::string indexPath_;
    std::unique_ptr<DbfFile> dbf_;
    std::unique_ptr<MdxFile> mdx_;
    bool indexOnDisk_ = false;
    bool writable_ = false;
    bool exclusive_ = false;
    bool changed_ = false;
    bool indexBroken_ = false;
    int handles_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t indexGeneration_ = 0;
    std::int64_t live_ = -1;
    std::uint32_t deletedAtOpen_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace kq::dbase
