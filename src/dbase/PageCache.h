#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbase/FileHandle.h"

namespace kq::dbase {

// A bounded write-back cache of the index file's 1024-byte blocks, keyed by
// their first 512-byte page number. Blocks in use by an operation are pinned
// through Ref and never evicted; the others go by the clock rule.
class PageCache {
  public:
    static constexpr std::size_t kBlockSize = 1024;

    PageCache(FileHandle& file, std::size_t capacityBlocks);

    class Ref {
      public:
        Ref() = default;
        Ref(PageCache* cache, std::uint32_t slot);
        Ref(Ref&& other) noexcept;
        Ref& operator=(Ref&& other) noexcept;
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
        ~Ref();
        unsigned char* data() const;
        std::uint32_t page() const;
        void markDirty() const;
        explicit operator bool() const { return cache_ != nullptr; }

      private:
        void release();
        PageCache* cache_ = nullptr;
        std::uint32_t slot_ = 0;
    };

    Ref get(std::uint32_t page);      // reads the block when not cached
    Ref create(std::uint32_t page);   // a zeroed block, not read from the file
    void forget(std::uint32_t page);  // drops a block without writing it
    void flush();
    void clear();  // drops everything; dirty blocks are written first
    std::size_t capacity() const { return capacity_; }

  private:
    struct Slot {
        std::uint32_t page = 0;
        bool used = false;
        bool dirty = false;
        bool referenced = false;
        int pins = 0;
        std::unique_ptr<unsigned char[]> data;
    };
    std::uint32_t slotFor(std::uint32_t page, bool read);
    std::uint32_t freeSlot();
    void writeSlot(Slot& slot);

    FileHandle& file_;
    std::size_t capacity_;
    std::vector<Slot> slots_;
    // slot + 1 of every cached block, by block number (page / 2); 0 = not cached
    std::vector<std::uint32_t> index_;
    std::uint32_t& indexOf(std::uint32_t page);
    std::size_t hand_ = 0;
};

}  // namespace kq::dbase
