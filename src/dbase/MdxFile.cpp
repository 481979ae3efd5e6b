/*
 * Opens an existing .mdx file, checks its header against the layout the builder writes, and
 * creates one MdxTag per tag slot, each reading its own header. allocate and release manage blocks
 * through a free list headed at header byte 36 and grow the page count at byte 32 when the list is
 * empty. beginChange puts an unclean stamp on disk before the first change. flush writes the
 * cached blocks and tag headers, then the header with a clean stamp, so an interruption between
 * the two leaves the index marked unclean.
 */
#include "dbase/MdxFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "dbase/AsciiTextInternal.h"
#include "dbase/ByteOrder.h"
#include "dbase/Error.h"

namespace kq::dbase {

namespace {
constexpr int kStampOffset = 48;
constexpr unsigned char kStampMagic[4] = {'K', 'Q', 0x01, 0x00};
}  // namespace

MdxFile::MdxFile(FileHandle file, std::size_t cacheBlocks) : file_(std::move(file)) {
    const std::string& path = file_.path();
    const std::uint64_t size = file_.size();
    // Both the file size and the read must cover all 2048 bytes.
    if (size < kHeaderSize || file_.readAt(0, header_, kHeaderSize) != kHeaderSize)
        throw Error(ErrorKind::Damaged, path, "not a dBase index (file shorter than its header)");
    if (header_[0] != 2)
        throw Error(ErrorKind::Damaged, path,
                    "not a dBase IV index (version byte " + std::to_string(header_[0]) + ")");
    if (bytes::le16(header_ + 20) != 2 || bytes::le16(header_ + 22) != 1024)
        throw Error(ErrorKind::Damaged, path, "index block size other than 1024 bytes");
    const std::uint32_t pages = bytes::le32(header_ + 32);
    // Pages are 512 bytes and the first four are the header, so a valid count is at least 4 and
    // must not pass the file's end.
    if (pages < 4 || std::uint64_t(pages) * 512 > size)
        throw Error(ErrorKind::Damaged, path,
                    "index header counts " + std::to_string(pages) + " pages, the file is shorter");
    const int tagCount = bytes::le16(header_ + 28);
    const int slotLength = header_[26];
    if (tagCount > kMaxTags || slotLength < 32)
        throw Error(ErrorKind::Damaged, path, "damaged tag table");
    cache_ = std::make_unique<PageCache>(file_, cacheBlocks);
    for (int i = 0; i < tagCount; ++i) {
        // Slot i starts at byte 512 + slotLength × (i + 1); with 32-byte slots, slot 0 is at 544.
        const unsigned char* slot = header_ + 512 + slotLength * (i + 1);
        if (544 + slotLength * i + 32 > kHeaderSize)
            throw Error(ErrorKind::Damaged, path, "damaged tag table");
        std::uint32_t headerPage = bytes::le32(slot);
        const std::string name(
            detail::trimRight(std::string_view(reinterpret_cast<const char*>(slot + 4),
                                               std::find(slot + 4, slot + 15, 0) - (slot + 4))));
        checkPage(headerPage);
        if (name.empty())
            throw Error(ErrorKind::Damaged, path, "tag " + std::to_string(i + 1) + " has no name");
        auto tag = std::make_unique<MdxTag>(*this, headerPage, name);
        tag->readHeader();
        tags_.push_back(std::move(tag));
    }
    readStamp();
}

MdxFile::~MdxFile() = default;

MdxTag* MdxFile::findTag(const std::string& name) const {
    for (const auto& t : tags_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void MdxFile::checkPage(std::uint32_t page) const {
    const std::uint32_t pages = bytes::le32(header_ + 32);
    // A block covers page and page + 1, so page + 2 may not pass the page count; pages below 4
    // belong to the file header.
    if (page < 4 || page + 2 > pages)
        throw Error(ErrorKind::Damaged, file_.path(),
                    "index points at page " + std::to_string(page) + " outside the file");
}

std::uint32_t MdxFile::allocate() {
    // Byte 36 heads a list of released blocks, and each holds the next one's page at its byte 4.
    std::uint32_t page = bytes::le32(header_ + 36);
    if (page != 0) {
        checkPage(page);
        auto ref = cache_->get(page);
        bytes::put32(header_ + 36, bytes::le32(ref.data() + 4));
    } else {
        page = bytes::le32(header_ + 32);
        // With no free block the file grows by one block: a count of 40 hands out page 40 and
        // becomes 42.
        bytes::put32(header_ + 32, page + 2);
    }
    headerDirty_ = true;
    cache_->create(page);
    return page;
}

void MdxFile::release(std::uint32_t page) {
    auto ref = cache_->create(page);
    // The released block becomes the new head of the free list and points at the old head.
    bytes::put32(ref.data() + 4, bytes::le32(header_ + 36));
    bytes::put32(header_ + 36, page);
    headerDirty_ = true;
}

void MdxFile::readStamp() {
    const unsigned char* s = header_ + kStampOffset;
    stamp_ = Stamp{};
    if (std::memcmp(s, kStampMagic, 4) != 0) return;
    stamp_.present = true;
    stamp_.clean = s[4] == 1;
    stamp_.recordCount = bytes::le32(s + 8);
    stamp_.deletedCount = bytes::le32(s + 12);
    // Size and times are stored as two 32-bit halves, low half first.
    stamp_.tableSize = bytes::le32(s + 16) | (std::uint64_t(bytes::le32(s + 20)) << 32);
    stamp_.tableTimeSec =
        static_cast<std::int64_t>(bytes::le32(s + 24) | (std::uint64_t(bytes::le32(s + 28)) << 32));
    stamp_.tableTimeNsec =
        static_cast<std::int64_t>(bytes::le32(s + 32) | (std::uint64_t(bytes::le32(s + 36)) << 32));
}

void MdxFile::writeStamp() {
    unsigned char* s = header_ + kStampOffset;
    std::memset(s, 0, 40);
    std::memcpy(s, kStampMagic, 4);
    s[4] = stamp_.clean ? 1 : 0;
    bytes::put32(s + 8, stamp_.recordCount);
    bytes::put32(s + 12, stamp_.deletedCount);
    bytes::put32(s + 16, static_cast<std::uint32_t>(stamp_.tableSize));
    bytes::put32(s + 20, static_cast<std::uint32_t>(stamp_.tableSize >> 32));
    bytes::put32(s + 24, static_cast<std::uint32_t>(stamp_.tableTimeSec));
    bytes::put32(s + 28, static_cast<std::uint32_t>(std::uint64_t(stamp_.tableTimeSec) >> 32));
    bytes::put32(s + 32, static_cast<std::uint32_t>(stamp_.tableTimeNsec));
    bytes::put32(s + 36, static_cast<std::uint32_t>(std::uint64_t(stamp_.tableTimeNsec) >> 32));
}

void MdxFile::beginChange() {
    // Only the first change after a clean state writes anything; later calls return until flush
    // marks the file clean again.
    if (stamp_.present && !stamp_.clean) return;
    stamp_.present = true;
    stamp_.clean = false;
    writeStamp();
    // Only the 40-byte stamp area is written, so the unclean mark reaches disk before any block
    // changes.
    file_.writeAt(kStampOffset, header_ + kStampOffset, 40);
}

void MdxFile::flush(const Stamp& clean) {
    cache_->flush();
    for (auto& t : tags_) t->writeHeader();
    // The cache is flushed again after the tag headers, so anything they placed in it is on disk
    // before the header.
    cache_->flush();
    // The caller's table figures are taken over, with present and clean forced on.
    stamp_ = clean;
    stamp_.present = true;
    stamp_.clean = true;
    writeStamp();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Bytes 44 to 46 get today's date in the same three-byte form the builder uses.
    header_[44] = static_cast<unsigned char>(local.tm_year);
    header_[45] = static_cast<unsigned char>(local.tm_mon + 1);
    header_[46] = static_cast<unsigned char>(local.tm_mday);
    // The stamp goes last so that it never claims blocks not yet written.
    file_.writeAt(0, header_, kHeaderSize);
    headerDirty_ = false;
}

}  // namespace kq::dbase
