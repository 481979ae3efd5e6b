#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbase/KeyExpression.h"
#include "dbase/MdxLayoutInternal.h"
#include "dbase/PageCache.h"

namespace kq::dbase {

class MdxFile;

// One tag of an .mdx: a B+-tree of (key, record number) entries in 1024-byte
// nodes. Leaves hold record numbers; interior entries hold a child and the
// largest key of its subtree, the rightmost child without a key. Entries
// are ordered by key (unsigned bytes), then by record number.
class MdxTag {
  public:
    struct Level {
        std::uint32_t page = 0;
        int index = 0;
    };
    using Path = std::vector<Level>;  // root first, leaf last

    MdxTag(MdxFile& file, std::uint32_t headerPage, std::string name);

    const std::string& name() const { return name_; }
    const std::string& expressionText() const { return expressionText_; }
    bool descending() const { return descending_; }
    bool unique() const { return unique_; }
    int keyLength() const { return keyLength_; }
    std::uint32_t headerPage() const { return headerPage_; }
    // Null when the key type or expression is one this engine cannot build.
    const KeyExpression* expression() const { return expression_.get(); }
    void bindExpression(std::unique_ptr<KeyExpression> expression) {
        expression_ = std::move(expression);
    }
    bool keyTypeSupported() const { return keyType_ == 'C'; }

    void insert(const char* key, std::uint32_t recNo);
    bool remove(const char* key, std::uint32_t recNo);

    // Positions at the first entry >= (key, recNo); false when there is none.
    bool seek(const char* key, std::uint32_t recNo, Path& path);
    bool seekFirst(Path& path);
    bool seekLast(Path& path);
    bool next(Path& path);
    bool prior(Path& path);
    // Moves a position past a leaf's end (or before its start) onto the
    // next (previous) entry; false at the end (start) of the tag.
    bool settleForward(Path& path);
    bool settleBackward(Path& path);
    // Entry at a valid position.
    std::uint32_t recNoAt(const Path& path);
    void keyAt(const Path& path, char* key);

    int compare(const char* a, const char* b) const;  // honours descending
    std::uint64_t countEntries();                     // walks every leaf

    // Entries before a valid position, counted over the whole tag.
    std::uint64_t ordinalAt(const Path& path);
    // Positions on entry n (from 0); false, path untouched, when n is past
    // the last entry.
    bool seekOrdinal(std::uint64_t n, Path& path);

  private:
    friend class MdxFile;
    void readHeader();
    void writeHeader();
    unsigned char* entry(unsigned char* node, int i) const {
        return node + mdx::kNodeHeaderSize + i * entryLength_;
    }
    bool isLeaf(const unsigned char* node) const {
        const int n = count(node);
        const unsigned char* after = node + mdx::kNodeHeaderSize + n * entryLength_;
        return (after[0] | after[1] | after[2] | after[3]) == 0;
    }
    int count(const unsigned char* node) const {
        const std::uint32_t n = std::uint32_t(node[0]) | (std::uint32_t(node[1]) << 8) |
                                (std::uint32_t(node[2]) << 16) | (std::uint32_t(node[3]) << 24);
        if (n > static_cast<std::uint32_t>(maxKeys_)) [[unlikely]]
            overfullNode();
        return static_cast<int>(n);
    }
    [[noreturn]] void overfullNode() const;
    PageCache::Ref node(std::uint32_t page);
    void descend(const char* key, std::uint32_t recNo, bool after, Path& path);
    void descendEdge(bool leftmost, std::uint32_t from, Path& path);
    int compareEntry(const unsigned char* e, const char* key, std::uint32_t recNo) const;
    void insertAt(Path& path, const char* key, std::uint32_t recNo);
    void insertChild(Path& path, int level, std::uint32_t child, const unsigned char* childMax);
    void removeChild(Path& path, int level);
    void propagateMax(Path& path, int level, const unsigned char* newMax);
    void refreshEdges();
    std::uint64_t subtreeCount(std::uint32_t page, std::uint64_t limit, int depth);
    void countChanged(const Path& path, int delta);
    void forgetCounts() {
        if (!subtreeCounts_.empty()) subtreeCounts_.clear();
    }

    MdxFile& file_;
    std::uint32_t headerPage_;
    std::string name_;
    std::string expressionText_;
    std::unique_ptr<KeyExpression> expression_;
    char keyType_ = 'C';
    bool descending_ = false;
    bool unique_ = false;
    int keyLength_ = 0;
    int entryLength_ = 0;
    int maxKeys_ = 0;
    std::uint32_t root_ = 0;
    std::uint32_t firstLeaf_ = 0;
    std::uint32_t lastLeaf_ = 0;
    // Entries below interior nodes, learnt by ordinalAt/seekOrdinal. Kept
    // up to date by plain inserts and removes, dropped when nodes split or go.
    std::unordered_map<std::uint32_t, std::uint64_t> subtreeCounts_;
};

}  // namespace kq::dbase
