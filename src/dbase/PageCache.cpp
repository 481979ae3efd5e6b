/*
 * Holds a bounded number of index blocks in memory, reads them on first use and writes dirty ones
 * back when they are evicted or flushed. get and create hand out Ref objects that pin a slot.
 * While any Ref to a slot lives, that slot is never evicted, and markDirty through a Ref schedules
 * its write. A table keyed by page number maps each cached block to its slot, and eviction picks
 * victims with a clock sweep over the reference bits.
 */
#include "dbase/PageCache.h"

#include <algorithm>
#include <cstring>

#include "dbase/Error.h"

namespace kq::dbase {

// Capacity is at least 16 blocks; slots are added one by one up to it.
PageCache::PageCache(FileHandle& file, std::size_t capacityBlocks)
    : file_(file), capacity_(std::max<std::size_t>(capacityBlocks, 16)) {
    slots_.reserve(capacity_);
}

PageCache::Ref::Ref(PageCache* cache, std::uint32_t slot) : cache_(cache), slot_(slot) {
    ++cache_->slots_[slot_].pins;
}
PageCache::Ref::Ref(Ref&& other) noexcept : cache_(other.cache_), slot_(other.slot_) {
    other.cache_ = nullptr;
}
PageCache::Ref& PageCache::Ref::operator=(Ref&& other) noexcept {
    if (this != &other) {
        release();
        cache_ = other.cache_;
        slot_ = other.slot_;
        other.cache_ = nullptr;
    }
    return *this;
}
PageCache::Ref::~Ref() { release(); }
// A moved-from or already released Ref has no cache and releases nothing.
void PageCache::Ref::release() {
    if (cache_) --cache_->slots_[slot_].pins;
    cache_ = nullptr;
}
unsigned char* PageCache::Ref::data() const { return cache_->slots_[slot_].data.get(); }
std::uint32_t PageCache::Ref::page() const { return cache_->slots_[slot_].page; }
void PageCache::Ref::markDirty() const { cache_->slots_[slot_].dirty = true; }

PageCache::Ref PageCache::get(std::uint32_t page) { return Ref(this, slotFor(page, true)); }

// For a block that is not yet on disk: nothing is read, and the block is zeroed and marked dirty
// so it is written out later.
PageCache::Ref PageCache::create(std::uint32_t page) {
    Ref ref(this, slotFor(page, false));
    std::memset(ref.data(), 0, kBlockSize);
    ref.markDirty();
    return ref;
}

// Table entries hold slot + 1, with 0 meaning not cached; two consecutive page numbers share one
// entry. The table grows to at least double its size.
std::uint32_t& PageCache::indexOf(std::uint32_t page) {
    const std::size_t block = page / 2;
    if (block >= index_.size()) index_.resize(std::max(block + 1, index_.size() * 2), 0);
    return index_[block];
}

// Discards a cached block without writing it. A pinned slot stays mapped but is no longer dirty.
void PageCache::forget(std::uint32_t page) {
    std::uint32_t& entry = indexOf(page);
    if (entry == 0) return;
    Slot& slot = slots_[entry - 1];
    slot.dirty = false;
    if (slot.pins == 0) {
        slot.used = false;
        entry = 0;
    }
}

std::uint32_t PageCache::slotFor(std::uint32_t page, bool read) {
    if (std::uint32_t entry = indexOf(page); entry != 0) {
        slots_[entry - 1].referenced = true;
        return entry - 1;
    }
    std::uint32_t s = freeSlot();
    Slot& slot = slots_[s];
    if (read) {
        // The block is read from byte offset page * 512; a short read raises a Damaged error.
        std::size_t got = file_.readAt(std::uint64_t(page) * 512, slot.data.get(), kBlockSize);
        if (got != kBlockSize)
            throw Error(
                ErrorKind::Damaged, file_.path(),
                "index block at page " + std::to_string(page) + " lies beyond the end of the file");
    }
    slot.page = page;
    slot.used = true;
    slot.dirty = false;
    slot.referenced = true;
    indexOf(page) = s + 1;
    return s;
}

std::uint32_t PageCache::freeSlot() {
    if (slots_.size() < capacity_) {
        slots_.emplace_back();
        slots_.back().data = std::make_unique<unsigned char[]>(kBlockSize);
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    // Clock sweep: pinned slots are skipped, and referenced ones lose their bit and get a second
    // chance. The first unpinned, unreferenced slot is written if dirty and then reused. If three
    // full turns find none, every slot is pinned.
    for (std::size_t sweep = 0; sweep < 3 * slots_.size(); ++sweep) {
        std::size_t s = hand_;
        hand_ = (hand_ + 1) % slots_.size();
        Slot& slot = slots_[s];
        if (!slot.used) return static_cast<std::uint32_t>(s);
        if (slot.pins > 0) continue;
        if (slot.referenced) {
            slot.referenced = false;
            continue;
        }
        if (slot.dirty) writeSlot(slot);
        indexOf(slot.page) = 0;
        slot.used = false;
        return static_cast<std::uint32_t>(s);
    }
    throw Error(file_.path(), "index cache exhausted (every block is in use)");
}

void PageCache::writeSlot(Slot& slot) {
    file_.writeAt(std::uint64_t(slot.page) * 512, slot.data.get(), kBlockSize);
    slot.dirty = false;
}

// Dirty blocks are written in page order.
void PageCache::flush() {
    std::vector<Slot*> dirty;
    for (auto& slot : slots_)
        if (slot.used && slot.dirty) dirty.push_back(&slot);
    std::sort(dirty.begin(), dirty.end(),
              [](const Slot* a, const Slot* b) { return a->page < b->page; });
    for (Slot* slot : dirty) writeSlot(*slot);
}

// Everything is written first, so clearing loses no changes; the slot buffers are kept for reuse.
void PageCache::clear() {
    flush();
    index_.assign(index_.size(), 0);
    for (auto& slot : slots_) slot.used = false;
}

}  // namespace kq::dbase
