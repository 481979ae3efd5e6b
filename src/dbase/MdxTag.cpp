/*
 * Keeps one index tag as a B+-tree stored in blocks fetched through the owning file's page cache,
 * and offers ordered positioning, insertion, removal and ordinal lookup over it. A position is a
 * Path holding one (page, index) per level from root to leaf. descend and descendEdge build it,
 * and settleForward or settleBackward repair it when a leaf index runs off either end; seek,
 * seekFirst, seekLast, next and prior all finish through one of them. readHeader must run before
 * any other call, since it loads the root and the entry geometry that the node helpers use.
 * Inserts and removes dirty blocks, split or drop nodes, and keep root_, firstLeaf_ and lastLeaf_
 * in members that writeHeader stores back. Cached subtree counts serve ordinal queries and are
 * adjusted or dropped by each change.
 */
#include "dbase/MdxTag.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "dbase/ByteOrder.h"
#include "dbase/Error.h"
#include "dbase/MdxFile.h"
#include "dbase/MdxLayoutInternal.h"

namespace kq::dbase {

using namespace mdx;

namespace {
constexpr int kMaxDepth = 32;  // no real tag is this deep: deeper means a loop

// Passed as the limit to subtreeCount so that counting never stops early.
constexpr std::uint64_t kAll = ~std::uint64_t(0);
}  // namespace

MdxTag::MdxTag(MdxFile& file, std::uint32_t headerPage, std::string name)
    : file_(file), headerPage_(headerPage), name_(std::move(name)) {}

// Loads the tag's geometry from its header block. It rejects headers whose key length, entry
// length and key capacity disagree, and tags with a FOR clause. It then checks the root page and
// reads the root's count.
void MdxTag::readHeader() {
    auto ref = file_.cache().get(headerPage_);
    const unsigned char* h = ref.data();
    const std::string& path = file_.path();
    root_ = bytes::le32(h + kTagRoot);
    descending_ = (h[kTagKeyFormat] & kDescendingBit) != 0;
    unique_ = (h[kTagKeyFormat] & kUniqueBit) != 0;
    keyType_ = static_cast<char>(h[kTagKeyType]);
    keyLength_ = bytes::le16(h + kTagKeyLength);
    maxKeys_ = bytes::le16(h + kTagMaxKeys);
    entryLength_ = bytes::le16(h + kTagEntryLength);
    const char* expr = reinterpret_cast<const char*>(h + kTagExpression);
    expressionText_.assign(expr, strnlen(expr, kTagExpressionSize));
    firstLeaf_ = bytes::le32(h + kTagFirstLeaf);
    lastLeaf_ = bytes::le32(h + kTagLastLeaf);
    // For example, a key length of 0 or a maxKeys_ of 1 is refused here. Every node offset is
    // computed from entryLength_, and every count is checked against maxKeys_, so both must be
    // consistent before any node is read.
    if (keyLength_ < 1 || keyLength_ > kMaxKeyLength ||
        entryLength_ != entryLengthFor(keyLength_) || maxKeys_ < 2 ||
        maxKeys_ > maxKeysFor(entryLength_))
        throw Error(ErrorKind::Damaged, path, "tag " + name_ + " has a damaged header");
    if (h[kTagHasForClause] != 0)
        throw Error(ErrorKind::Damaged, path,
                    "tag " + name_ + " has a FOR clause, which this engine does not keep");
    file_.checkPage(root_);
    auto rootNode = node(root_);
    if (count(rootNode.data()) > maxKeys_)
        throw Error(ErrorKind::Damaged, path, "tag " + name_ + " has a damaged root node");
}

// Stores the root and the leaf edges back into the header block. It dirties the block only when
// one of them moved or the has-keys flag is not yet 1. Each real write bumps the one-byte change
// counter, which wraps from 255 to 0.
void MdxTag::writeHeader() {
    auto ref = file_.cache().get(headerPage_);
    unsigned char* h = ref.data();
    bool changed = bytes::le32(h + kTagRoot) != root_ ||
                   bytes::le32(h + kTagFirstLeaf) != firstLeaf_ ||
                   bytes::le32(h + kTagLastLeaf) != lastLeaf_;
    if (!changed && h[kTagHasKeys] == 1) return;
    bytes::put32(h + kTagRoot, root_);
    bytes::put32(h + kTagFirstLeaf, firstLeaf_);
    bytes::put32(h + kTagLastLeaf, lastLeaf_);
    h[kTagChangeCount] = static_cast<unsigned char>(h[kTagChangeCount] + 1);
    h[kTagHasKeys] = 1;
    ref.markDirty();
}

// Every node access passes the page number to the file's checkPage before the cache fetches the
// block.
PageCache::Ref MdxTag::node(std::uint32_t page) {
    file_.checkPage(page);
    return file_.cache().get(page);
}

void MdxTag::overfullNode() const {
    throw Error(ErrorKind::Damaged, file_.path(),
                "tag " + name_ + ": node holds more keys than fit");
}

// Keys compare as raw unsigned bytes over keyLength_, so no terminator matters; a descending tag
// only flips the sign.
int MdxTag::compare(const char* a, const char* b) const {
    int c = std::memcmp(a, b, static_cast<std::size_t>(keyLength_));
    return descending_ ? -c : c;
}

// Entries order by key first, then by record number ascending; the record-number tie-break is not
// flipped for descending tags. For example, ("AB",7) sorts before ("AB",9) in both directions.
int MdxTag::compareEntry(const unsigned char* e, const char* key, std::uint32_t recNo) const {
    int c = compare(reinterpret_cast<const char*>(e + kEntryPointerSize), key);
    if (c != 0) return c;
    std::uint32_t r = bytes::le32(e);
    return r < recNo ? -1 : r > recNo ? 1 : 0;
}

// Walks down to the leaf position of (key, recNo). With after = false the
// position is the first entry >= (key, recNo) when the interior keys lead
// there, which callers complete by stepping over leaf ends; with after =
// true interior nodes are left at the first key > key (cheap for appends).
void MdxTag::descend(const char* key, std::uint32_t recNo, bool after, Path& path) {
    path.clear();
    std::uint32_t page = root_;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            throw Error(ErrorKind::Damaged, file_.path(),
                        "tag " + name_ + ": the tree is too deep (a loop?)");
        auto ref = node(page);
        unsigned char* n = ref.data();
        const int keys = count(n);
        if (isLeaf(n)) {
            // Lower bound on (key, recNo): lo ends at the first entry not below it, or at keys
            // when every entry is below.
            int lo = 0, hi = keys;
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (compareEntry(entry(n, mid), key, recNo) < 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            path.push_back({page, lo});
            return;
        }
        // Binary search over the keys only. lo may end at keys, which selects the rightmost,
        // keyless child.
        int lo = 0, hi = keys;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = compare(reinterpret_cast<const char*>(entry(n, mid) + kEntryPointerSize), key);
            // Each interior key is its child's largest key. With after = false the search stops at
            // the first child whose maximum is >= key; with after = true it skips children whose
            // maximum equals key. Example: with keys "B" and "D" and key "B", false picks child 0
            // and true picks child 1.
            if (c < 0 || (after && c == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        path.push_back({page, lo});
        // The child pointer is the first four bytes of the chosen slot; slot keys holds the
        // rightmost child.
        page = bytes::le32(entry(n, lo));
    }
}

// Appends the levels from page `from` down to its first or last leaf. Interior levels take slot 0
// or slot keys (the rightmost child). The leaf takes 0 or keys - 1, so a rightmost empty leaf gets
// index -1.
void MdxTag::descendEdge(bool leftmost, std::uint32_t from, Path& path) {
    std::uint32_t page = from;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth || path.size() > kMaxDepth)
            throw Error(ErrorKind::Damaged, file_.path(),
                        "tag " + name_ + ": the tree is too deep (a loop?)");
        auto ref = node(page);
        unsigned char* n = ref.data();
        const int keys = count(n);
        if (isLeaf(n)) {
            path.push_back({page, leftmost ? 0 : keys - 1});
            return;
        }
        int i = leftmost ? 0 : keys;
        path.push_back({page, i});
        page = bytes::le32(entry(n, i));
    }
}

bool MdxTag::seek(const char* key, std::uint32_t recNo, Path& path) {
    descend(key, recNo, false, path);
    // Equal keys may run on over several leaves; the record number decides.
    while (true) {
        if (!settleForward(path)) return false;
        auto ref = node(path.back().page);
        const unsigned char* n = ref.data();
        // Searches from the settled index onward. If every remaining entry in this leaf is below
        // (key, recNo), lo reaches the leaf's count, and the next pass lets settleForward carry
        // the search into the following leaf.
        int lo = path.back().index, hi = count(n);
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (compareEntry(entry(const_cast<unsigned char*>(n), mid), key, recNo) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        path.back().index = lo;
        if (lo < count(n)) return true;
    }
}

bool MdxTag::seekFirst(Path& path) {
    path.clear();
    descendEdge(true, root_, path);
    return settleForward(path);
}

bool MdxTag::seekLast(Path& path) {
    path.clear();
    descendEdge(false, root_, path);
    return settleBackward(path);
}

// next and prior only step the leaf index by one; crossing into a neighbouring leaf is left to the
// settle functions.
bool MdxTag::next(Path& path) {
    ++path.back().index;
    return settleForward(path);
}

bool MdxTag::prior(Path& path) {
    --path.back().index;
    return settleBackward(path);
}

// A leaf index at or past its leaf's end moves on to the next leaf; false
// (and a position past the last entry) at the end of the tag.
bool MdxTag::settleForward(Path& path) {
    // A negative index, as settleBackward leaves at the start of the tag, is treated as the first
    // entry.
    if (path.back().index < 0) path.back().index = 0;
    while (true) {
        {
            auto ref = node(path.back().page);
            if (path.back().index < count(ref.data())) return true;
        }
        // Climbs to the deepest interior level that still has a child to the right of the one
        // taken. An index equal to count means the rightmost child was taken.
        int level = static_cast<int>(path.size()) - 2;
        while (level >= 0) {
            auto ref = node(path[level].page);
            if (path[level].index < count(ref.data())) break;
            --level;
        }
        // When no such level exists, the tag has ended. The path is parked one past the last
        // leaf's last entry, so a later prior steps back onto that entry.
        if (level < 0) {
            path.clear();
            descendEdge(false, root_, path);
            path.back().index += 1;
            return false;
        }
        // Drops the levels below this one, moves to the next child and walks down its left edge.
        // If that leaf is empty, the loop repeats.
        path.resize(static_cast<std::size_t>(level) + 1);
        path[level].index += 1;
        std::uint32_t child;
        {
            auto ref = node(path[level].page);
            child = bytes::le32(entry(ref.data(), path[level].index));
        }
        descendEdge(true, child, path);
    }
}

// A leaf index before its leaf's start moves back to the previous leaf;
// false (and index -1 in the first leaf) at the start of the tag.
bool MdxTag::settleBackward(Path& path) {
    while (true) {
        // An index at or past the end of a non-empty leaf is clamped to the leaf's last entry, so
        // a past-the-end position steps back onto the last entry.
        if (path.back().index >= 0) {
            auto ref = node(path.back().page);
            int n = count(ref.data());
            if (path.back().index < n) return true;
            if (n > 0) {
                path.back().index = n - 1;
                return true;
            }
            // An empty leaf gets index -1, so the climb below treats it as exhausted.
            path.back().index = -1;
        }
        // Climbs to the deepest level whose index is above 0, that is, one with a child to the
        // left of the one taken.
        int level = static_cast<int>(path.size()) - 2;
        while (level >= 0 && path[level].index == 0) --level;
        // At the start of the tag the path rests at index -1 in the first leaf; next turns this
        // into entry 0.
        if (level < 0) {
            path.clear();
            descendEdge(true, root_, path);
            path.back().index = -1;
            return false;
        }
        path.resize(static_cast<std::size_t>(level) + 1);
        path[level].index -= 1;
        std::uint32_t child;
        {
            auto ref = node(path[level].page);
            child = bytes::le32(entry(ref.data(), path[level].index));
        }
        // Takes the previous child and walks down its right edge. If that leaf is empty, the loop
        // runs again.
        descendEdge(false, child, path);
    }
}

// The record number is in the entry's first four bytes, and the key follows at kEntryPointerSize.
std::uint32_t MdxTag::recNoAt(const Path& path) {
    auto ref = node(path.back().page);
    return bytes::le32(entry(ref.data(), path.back().index));
}

void MdxTag::keyAt(const Path& path, char* key) {
    auto ref = node(path.back().page);
    std::memcpy(key, entry(ref.data(), path.back().index) + kEntryPointerSize,
                static_cast<std::size_t>(keyLength_));
}

// Descends with after = true, so keys larger than all others go straight to the last leaf. On a
// unique tag, an existing equal key makes the call return without inserting anything.
void MdxTag::insert(const char* key, std::uint32_t recNo) {
    Path path;
    descend(key, recNo, true, path);
    // leftmost is true when every interior level took its first child, which means the leaf is the
    // tag's first leaf.
    bool leftmost =
        std::all_of(path.begin(), path.end() - 1, [](const Level& l) { return l.index == 0; });
    if (path.back().index == 0 && !leftmost) {
        // The entry before this leaf may hold the same key with a higher
        // record number; find the exact place.
        seek(key, recNo, path);
        auto ref = node(path.back().page);
        // seek can end one past a leaf's last entry; the index is capped at the count so insertAt
        // appends there.
        if (path.back().index > count(ref.data())) path.back().index = count(ref.data());
    }
    if (unique_) {
        Path probe;
        // Probes the lowest possible entry for this key (record number 0) and compares keys only,
        // so any record carrying the same key counts as a duplicate.
        descend(key, 0, false, probe);
        if (settleForward(probe)) {
            char found[kMaxKeyLength];
            keyAt(probe, found);
            if (compare(found, key) == 0) return;
        }
    }
    insertAt(path, key, recNo);
}

// Places the entry at the path's leaf index. beginChange is called before any block is touched.
void MdxTag::insertAt(Path& path, const char* key, std::uint32_t recNo) {
    file_.beginChange();
    auto ref = node(path.back().page);
    unsigned char* n = ref.data();
    const int keys = count(n);
    // The index is clamped into [0, keys], so an index of -1 or one past the end still yields a
    // valid slot.
    const int at = std::clamp(path.back().index, 0, keys);
    ref.markDirty();
    if (keys < maxKeys_) {
        std::memmove(entry(n, at + 1), entry(n, at),
                     static_cast<std::size_t>((keys - at) * entryLength_));
        unsigned char* e = entry(n, at);
        std::memset(e, 0, static_cast<std::size_t>(entryLength_));
        bytes::put32(e, recNo);
        std::memcpy(e + kEntryPointerSize, key, static_cast<std::size_t>(keyLength_));
        bytes::put32(n, static_cast<std::uint32_t>(keys + 1));
        // Zeroes the four bytes after the new last entry. isLeaf reads zero there as the mark of a
        // leaf, while interior nodes keep their rightmost child pointer in that place.
        bytes::put32(entry(n, keys + 1), 0);
        // Only the interior levels on the path gain one entry; cached counts for other nodes stay
        // correct.
        countChanged(path, 1);
        return;
    }
    // A split changes which entries lie under which nodes, so every cached count is dropped.
    forgetCounts();
    // Split: the new block takes the lower part, this block keeps the upper
    // part, so the parent's entry for this block stays right.
    std::vector<unsigned char> all(static_cast<std::size_t>((keys + 1) * entryLength_), 0);
    std::memcpy(all.data(), entry(n, 0), static_cast<std::size_t>(at * entryLength_));
    unsigned char* e = all.data() + at * entryLength_;
    bytes::put32(e, recNo);
    std::memcpy(e + kEntryPointerSize, key, static_cast<std::size_t>(keyLength_));
    std::memcpy(e + entryLength_, entry(n, at),
                static_cast<std::size_t>((keys - at) * entryLength_));
    const int total = keys + 1;
    // Example with maxKeys_ 4 and keys 4. Inserting at 4 gives total 5 and leftCount 4, so the new
    // block is full and this block keeps only the new entry. Inserting at 1 gives leftCount 2,
    // leaving 3 entries here.
    const int leftCount = at == keys ? keys : total / 2;  // appends keep full blocks
    const std::uint32_t page = path.back().page;
    const std::uint32_t newPage = file_.allocate();
    auto leftRef = file_.cache().get(newPage);
    unsigned char* left = leftRef.data();
    std::memset(left, 0, kBlockSize);
    bytes::put32(left, static_cast<std::uint32_t>(leftCount));
    std::memcpy(entry(left, 0), all.data(), static_cast<std::size_t>(leftCount * entryLength_));
    leftRef.markDirty();
    std::memset(n, 0, kBlockSize);
    bytes::put32(n, static_cast<std::uint32_t>(total - leftCount));
    std::memcpy(entry(n, 0), all.data() + leftCount * entryLength_,
                static_cast<std::size_t>((total - leftCount) * entryLength_));
    unsigned char leftMax[kMaxKeyLength];
    std::memcpy(leftMax, all.data() + (leftCount - 1) * entryLength_ + kEntryPointerSize,
                static_cast<std::size_t>(keyLength_));
    // The new block holds the lower entries, so it becomes the first leaf whenever this block was.
    if (firstLeaf_ == page) firstLeaf_ = newPage;
    // Both pins are dropped before climbing, because insertChild fetches and may allocate further
    // blocks through the same cache.
    ref = PageCache::Ref();
    leftRef = PageCache::Ref();
    // The parent receives the new block, with its largest key, just before this block's slot.
    insertChild(path, static_cast<int>(path.size()) - 2, newPage, leftMax);
    file_.tagChanged();
}

// Puts (child, childMax) into the interior node at path[level], just before
// the child the path went through.
void MdxTag::insertChild(Path& path, int level, std::uint32_t child,
                         const unsigned char* childMax) {
    // Splitting the root grows the tree. The new root holds one key, for child, and points to the
    // old root as its rightmost child.
    if (level < 0) {
        const std::uint32_t oldRoot = root_;
        const std::uint32_t newRoot = file_.allocate();
        auto ref = file_.cache().get(newRoot);
        unsigned char* n = ref.data();
        std::memset(n, 0, kBlockSize);
        bytes::put32(n, 1);
        bytes::put32(entry(n, 0), child);
        std::memcpy(entry(n, 0) + kEntryPointerSize, childMax,
                    static_cast<std::size_t>(keyLength_));
        bytes::put32(entry(n, 1), oldRoot);
        ref.markDirty();
        root_ = newRoot;
        file_.tagChanged();
        return;
    }
    auto ref = node(path[level].page);
    unsigned char* n = ref.data();
    const int keys = count(n);
    // An interior node with keys keys occupies keys + 1 slots; the last slot holds only a pointer.
    const int children = keys + 1;
    const int at = path[level].index;
    ref.markDirty();
    // A node is filled up to maxKeys_ children, that is, maxKeys_ - 1 keys.
    if (children + 1 <= maxKeys_) {
        std::memmove(entry(n, at + 1), entry(n, at),
                     static_cast<std::size_t>((children - at) * entryLength_));
        unsigned char* e = entry(n, at);
        std::memset(e, 0, static_cast<std::size_t>(entryLength_));
        bytes::put32(e, child);
        std::memcpy(e + kEntryPointerSize, childMax, static_cast<std::size_t>(keyLength_));
        bytes::put32(n, static_cast<std::uint32_t>(keys + 1));
        return;
    }
    // Split the interior node: slots are children with their keys; the
    // last slot's key is the node's own maximum, kept in the parent.
    const int total = children + 1;
    std::vector<unsigned char> all(static_cast<std::size_t>(total * entryLength_), 0);
    std::memcpy(all.data(), entry(n, 0), static_cast<std::size_t>(at * entryLength_));
    unsigned char* e = all.data() + at * entryLength_;
    bytes::put32(e, child);
    std::memcpy(e + kEntryPointerSize, childMax, static_cast<std::size_t>(keyLength_));
    std::memcpy(e + entryLength_, entry(n, at),
                static_cast<std::size_t>((children - at) * entryLength_));
    // Example: a full node with maxKeys_ 4 has 3 keys and 4 children, giving total 5 slots.
    // Inserting at 1 gives leftChildren 2, leaving 3 children here. Inserting at 3 gives
    // leftChildren 3, leaving 2 children here.
    const int leftChildren = at >= keys ? total - 2 : total / 2;
    const std::uint32_t newPage = file_.allocate();
    auto leftRef = file_.cache().get(newPage);
    unsigned char* left = leftRef.data();
    std::memset(left, 0, kBlockSize);
    // The new node has leftChildren children but one key fewer. Its last slot's key moves up as
    // leftMax.
    bytes::put32(left, static_cast<std::uint32_t>(leftChildren - 1));
    std::memcpy(entry(left, 0), all.data(), static_cast<std::size_t>(leftChildren * entryLength_));
    // the rightmost child of the new node carries no key
    std::memset(entry(left, leftChildren - 1) + kEntryPointerSize, 0,
                static_cast<std::size_t>(entryLength_ - kEntryPointerSize));
    leftRef.markDirty();
    unsigned char leftMax[kMaxKeyLength];
    std::memcpy(leftMax, all.data() + (leftChildren - 1) * entryLength_ + kEntryPointerSize,
                static_cast<std::size_t>(keyLength_));
    std::memset(n, 0, kBlockSize);
    // This node keeps the remaining slots, including the old keyless last slot, so its own maximum
    // in the parent is unchanged.
    bytes::put32(n, static_cast<std::uint32_t>(total - leftChildren - 1));
    std::memcpy(entry(n, 0), all.data() + leftChildren * entryLength_,
                static_cast<std::size_t>((total - leftChildren) * entryLength_));
    // Pins are dropped before recursing, for the same reason as in insertAt.
    ref = PageCache::Ref();
    leftRef = PageCache::Ref();
    insertChild(path, level - 1, newPage, leftMax);
}

// Removes the exact (key, recNo) entry and returns false when it is absent. seek lands on the
// first entry not below it, so the explicit comparison rejects a larger neighbour.
bool MdxTag::remove(const char* key, std::uint32_t recNo) {
    Path path;
    if (!seek(key, recNo, path)) return false;
    {
        auto ref = node(path.back().page);
        if (compareEntry(entry(ref.data(), path.back().index), key, recNo) != 0) return false;
    }
    file_.beginChange();
    auto ref = node(path.back().page);
    unsigned char* n = ref.data();
    const int keys = count(n);
    const int at = path.back().index;
    ref.markDirty();
    std::memmove(entry(n, at), entry(n, at + 1),
                 static_cast<std::size_t>((keys - at - 1) * entryLength_));
    // Clears the freed slot so the bytes after the new last entry read as zero, which keeps isLeaf
    // true for this leaf.
    std::memset(entry(n, keys - 1), 0, static_cast<std::size_t>(entryLength_));
    bytes::put32(n, static_cast<std::uint32_t>(keys - 1));
    const int level = static_cast<int>(path.size()) - 2;
    // A non-root leaf that becomes empty is unlinked from its parent and released. firstLeaf_ and
    // lastLeaf_ are then recomputed, since either may have been that leaf. A root leaf may stay
    // empty.
    if (keys - 1 == 0 && level >= 0) {
        forgetCounts();
        const std::uint32_t page = path.back().page;
        ref = PageCache::Ref();
        removeChild(path, level);
        file_.release(page);
        refreshEdges();
        file_.tagChanged();
    } else if (at == keys - 1 && keys - 1 > 0 && level >= 0) {
        // Removing a leaf's last entry lowers its maximum, so the key stored for it higher up is
        // rewritten with the new last key.
        unsigned char newMax[kMaxKeyLength];
        std::memcpy(newMax, entry(n, keys - 2) + kEntryPointerSize,
                    static_cast<std::size_t>(keyLength_));
        ref = PageCache::Ref();
        propagateMax(path, level, newMax);
    }
    // Cached counts were already dropped when a leaf was unlinked, so only the other cases adjust
    // them.
    if (keys - 1 > 0) countChanged(path, -1);
    return true;
}

// Rewrites the key of the child taken at each level, starting at level. A rightmost child has no
// key there, because its maximum is the node's own, so the walk moves one level up. It stops at
// the first key written.
void MdxTag::propagateMax(Path& path, int level, const unsigned char* newMax) {
    for (; level >= 0; --level) {
        auto ref = node(path[level].page);
        unsigned char* n = ref.data();
        if (path[level].index < count(n)) {
            std::memcpy(entry(n, path[level].index) + kEntryPointerSize, newMax,
                        static_cast<std::size_t>(keyLength_));
            ref.markDirty();
            return;
        }
    }
}

// Drops the child the path went through from the interior node at level.
void MdxTag::removeChild(Path& path, int level) {
    // Called after the child at path[level] is gone. It may recurse upward and may collapse the
    // root.
    auto ref = node(path[level].page);
    unsigned char* n = ref.data();
    const int keys = count(n);
    const int at = path[level].index;
    ref.markDirty();
    // A node with zero keys had only this child, so it is now empty. A root becomes an empty leaf;
    // any other node is unlinked from its own parent and released.
    if (keys == 0) {
        // its only child is gone
        if (level == 0) {
            std::memset(n, 0, kBlockSize);  // an empty root leaf
            return;
        }
        const std::uint32_t page = path[level].page;
        ref = PageCache::Ref();
        removeChild(path, level - 1);
        file_.release(page);
        return;
    }
    // Dropping a child that has a key: slots at+1..keys, including the pointer-only last slot,
    // move down by one.
    if (at < keys) {
        std::memmove(entry(n, at), entry(n, at + 1),
                     static_cast<std::size_t>((keys - at) * entryLength_));
        std::memset(entry(n, keys), 0, static_cast<std::size_t>(entryLength_));
        bytes::put32(n, static_cast<std::uint32_t>(keys - 1));
    } else {
        // Dropping the rightmost child: the previous child becomes rightmost. Its key is cleared
        // here and becomes the node's new maximum, which is written into the levels above.
        unsigned char newMax[kMaxKeyLength];
        std::memcpy(newMax, entry(n, keys - 1) + kEntryPointerSize,
                    static_cast<std::size_t>(keyLength_));
        std::memset(entry(n, keys - 1) + kEntryPointerSize, 0,
                    static_cast<std::size_t>(entryLength_ - kEntryPointerSize));
        std::memset(entry(n, keys), 0, static_cast<std::size_t>(entryLength_));
        bytes::put32(n, static_cast<std::uint32_t>(keys - 1));
        ref = PageCache::Ref();
        propagateMax(path, level - 1, newMax);
        // The block is fetched again because its pin was dropped for propagateMax.
        ref = node(path[level].page);
        n = ref.data();
    }
    // Example: a root with 1 key that loses a child ends with count 0 and one child pointer in
    // slot 0. That child becomes the root, and the old root block is released.
    if (level == 0 && count(n) == 0) {
        // a root with one child hands the root over to it
        const std::uint32_t oldRoot = root_;
        root_ = bytes::le32(entry(n, 0));
        ref = PageCache::Ref();
        file_.release(oldRoot);
    }
}

// Recomputes both leaf edges by walking the left and right edges down from the root.
void MdxTag::refreshEdges() {
    Path p;
    descendEdge(true, root_, p);
    firstLeaf_ = p.back().page;
    p.clear();
    descendEdge(false, root_, p);
    lastLeaf_ = p.back().page;
}

// Walks leaf by leaf. Each leaf adds its entries from the current index on; the index is then set
// to the count so settleForward moves to the next leaf.
std::uint64_t MdxTag::countEntries() {
    Path path;
    std::uint64_t total = 0;
    if (!seekFirst(path)) return 0;
    while (true) {
        auto ref = node(path.back().page);
        const int n = count(ref.data());
        total += static_cast<std::uint64_t>(n - path.back().index);
        path.back().index = n;
        ref = PageCache::Ref();
        if (!settleForward(path)) break;
    }
    return total;
}

// Entries below a node: a leaf's header holds them, an interior node's are
// summed over its children and then kept. Counting stops early once it is
// past limit (the result is then only known to be above limit).
std::uint64_t MdxTag::subtreeCount(std::uint32_t page, std::uint64_t limit, int depth) {
    // Interior results are cached only when fully counted. Leaf counts come straight from the node
    // header and are not cached.
    if (depth > kMaxDepth)
        throw Error(ErrorKind::Damaged, file_.path(),
                    "tag " + name_ + ": the tree is too deep (a loop?)");
    if (auto known = subtreeCounts_.find(page); known != subtreeCounts_.end()) return known->second;
    std::vector<std::uint32_t> children;
    {
        auto ref = node(page);
        unsigned char* n = ref.data();
        const int keys = count(n);
        if (isLeaf(n)) return static_cast<std::uint64_t>(keys);
        children.reserve(static_cast<std::size_t>(keys) + 1);
        for (int i = 0; i <= keys; ++i) children.push_back(bytes::le32(entry(n, i)));
    }
    std::uint64_t total = 0;
    for (std::uint32_t child : children) {
        // total is at most limit here, so limit - total does not wrap. Example: with limit 10 and
        // children of 4 and 8 entries, the second child is asked with limit 6 and returns 8. total
        // becomes 12 > 10, so counting stops and 12 is returned without being cached.
        total += subtreeCount(child, limit - total, depth + 1);
        if (total > limit) return total;
    }
    subtreeCounts_[page] = total;
    return total;
}

void MdxTag::countChanged(const Path& path, int delta) {
    // The leaf, last in the path, has no cache entry, so only interior levels are adjusted.
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
        auto known = subtreeCounts_.find(path[level].page);
        if (known != subtreeCounts_.end()) known->second += static_cast<std::uint64_t>(delta);
    }
}

// At each interior level, sums the entries of every child to the left of the one taken, then adds
// the leaf index. Example: root index 2 with children of 5 and 7 entries and leaf index 3 gives 5
// + 7 + 3 = 15.
std::uint64_t MdxTag::ordinalAt(const Path& path) {
    std::uint64_t before = 0;
    std::vector<std::uint32_t> left;
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
        left.clear();
        {
            auto ref = node(path[level].page);
            unsigned char* n = ref.data();
            // The index is capped at the number of children, count + 1.
            const int children = std::min(path[level].index, count(n) + 1);
            for (int i = 0; i < children; ++i) left.push_back(bytes::le32(entry(n, i)));
        }
        for (std::uint32_t child : left)
            before += subtreeCount(child, kAll, static_cast<int>(level) + 1);
    }
    // A leaf index of -1, as left at the start of the tag, adds nothing.
    if (!path.empty() && path.back().index > 0)
        before += static_cast<std::uint64_t>(path.back().index);
    return before;
}

// Builds the path in found and moves it into path only on success.
bool MdxTag::seekOrdinal(std::uint64_t n, Path& path) {
    Path found;
    std::uint32_t page = root_;
    std::vector<std::uint32_t> children;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            throw Error(ErrorKind::Damaged, file_.path(),
                        "tag " + name_ + ": the tree is too deep (a loop?)");
        children.clear();
        {
            auto ref = node(page);
            unsigned char* data = ref.data();
            const int keys = count(data);
            if (isLeaf(data)) {
                if (n >= static_cast<std::uint64_t>(keys)) return false;
                found.push_back({page, static_cast<int>(n)});
                path = std::move(found);
                return true;
            }
            for (int i = 0; i <= keys; ++i) children.push_back(bytes::le32(entry(data, i)));
        }
        std::size_t i = 0;
        for (; i < children.size(); ++i) {
            // Only whether entry n lies in this child matters, not its full size.
            const std::uint64_t below = subtreeCount(children[i], n, depth + 1);
            // Example: children hold 4 and 6 entries and n is 7. The first child gives 4, so n
            // becomes 3. The second, counted with limit 3, reports more than 3, so child 1 is
            // chosen with n = 3.
            if (n < below) break;
            n -= below;
        }
        // n lies past every child of this node, which means past the end of the tag.
        if (i == children.size()) return false;
        found.push_back({page, static_cast<int>(i)});
        page = children[i];
    }
}

}  // namespace kq::dbase
