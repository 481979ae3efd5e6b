#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbase/FieldDef.h"
#include "dbase/FileHandle.h"

namespace kq::dbase {

// The .dbf file itself: header, field descriptors and fixed-length records.
// Records are numbered from 1; byte 0 of a record is the deletion flag.
class DbfFile {
  public:
    static constexpr std::uint8_t kLanguageDriver = 0x57;  // DBWINUS0

    static void create(const std::string& path, const std::vector<FieldDef>& fields, int level,
                       bool hasIndex);

    DbfFile(const std::string& path, bool writable);
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::string& path() const { return file_.path(); }
    const std::vector<FieldDef>& fields() const { return fields_; }
    const std::vector<int>& offsets() const { return offsets_; }
    int recordLength() const { return recordLength_; }
    int headerLength() const { return headerLength_; }
    std::uint32_t recordCount() const { return recordCount_; }
    std::uint8_t version() const { return version_; }
    int level() const { return level_; }
    bool isFox() const { return fox_; }
    bool isLevel7() const { return level7_; }
    // Only dBase III/IV/5/7 tables without memo trouble are written by us.
    bool writableFormat() const { return writableFormat_; }
    bool hasIndexFlag() const { return mdxFlag_; }
    bool writable() const { return file_.writable(); }
    // Direct access writes any deferred appends first, so that what is read
    // or stat'ed through the handle is the whole table.
    FileHandle& file() {
        flushAppends();
        return file_;
    }

    void readRecord(std::uint32_t recNo, char* buffer) const;
    // Reads records first..first+count-1 into buffer in one go.
    void readRecords(std::uint32_t first, std::uint32_t count, char* buffer) const;
    void writeRecord(std::uint32_t recNo, const char* buffer);
    // Writes the record after the last one, then the header count and date.
    std::uint32_t appendRecord(const char* buffer);
    // Header date to today when it is not already; called on every post.
    void touchDate();
    void setIndexFlags(bool hasIndex, const std::vector<std::string>& keyFields);
    // Keeps the first count records, drops the rest (pack, delete all).
    void truncateTo(std::uint32_t count);
    // Re-reads the record count from the header (another handle may append).
    void reloadCount();

    // Deferred appends, for filling a table nobody else has open: records
    // collect in memory and go out in large sequential writes, each followed
    // by the end-of-file marker and the header count. Reads see pending
    // records; a crash loses only what is still pending.
    void deferAppends(bool on);
    bool defersAppends() const { return deferring_; }
    void flushAppends();

  private:
    void parse();
    void writeCountAndDate();

    FileHandle file_;
    std::vector<FieldDef> fields_;
    std::vector<int> offsets_;
    std::uint8_t version_ = 0;
    int level_ = 4;
    bool fox_ = false;
    bool level7_ = false;
    bool writableFormat_ = false;
    bool mdxFlag_ = false;
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::uint32_t recordCount_ = 0;
    unsigned char date_[3] = {0, 0, 0};
    std::string appendBuffer_;
    bool deferring_ = false;
    std::uint32_t flushedCount_ = 0;  // records on disk while deferring
    std::string pending_;             // deferred records, then room for the marker
    // The first header bytes mapped into memory, so that the record count
    // after every post costs no system call; null when mapping failed.
    unsigned char* mappedHeader_ = nullptr;
};

}  // namespace kq::dbase
