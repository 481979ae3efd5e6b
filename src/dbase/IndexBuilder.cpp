/*
 * Builds a whole dBase IV production index from a table in one go. build checks the tag
 * definitions, then reads the table in chunks of about 1 MiB and gathers every tag's keys in
 * record order. It sorts each tag's record numbers, splitting the tags over two threads for large
 * tables. It then writes each tag's B-tree from the bottom up through BlockWriter: full leaves
 * first, then interior levels until one root remains. The tag header blocks at pages 4, 6, 8 and
 * on, and the 2048-byte file header with its tag table and name tree, are written last.
 */
#include "dbase/IndexBuilder.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <numeric>
#include <thread>

#include "dbase/AsciiTextInternal.h"
#include "dbase/ByteOrder.h"
#include "dbase/Error.h"
#include "dbase/KeyExpression.h"
#include "dbase/MdxLayoutInternal.h"

namespace kq::dbase {

namespace {

constexpr int kBlock = mdx::kBlockSize;

// Stores the local date in three bytes: years since 1900, month from 1 to 12, and day.
void today(unsigned char* out) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out[0] = static_cast<unsigned char>(local.tm_year);
    out[1] = static_cast<unsigned char>(local.tm_mon + 1);
    out[2] = static_cast<unsigned char>(local.tm_mday);
}

// Appends whole blocks to the output in page order.
class BlockWriter {
  public:
    // Pages are 512 bytes and each block takes two, so next_ advances by 2 per block; start_ is
    // the page where the buffered bytes begin.
    BlockWriter(FileHandle& out, std::uint32_t firstPage)
        : out_(out), next_(firstPage), start_(firstPage) {}
    std::uint32_t nextPage() const { return next_; }
    unsigned char* add() {
        // About 1 MiB is written out before the buffer grows further; a pointer returned by add is
        // valid only until the next add.
        if (buffer_.size() >= (1u << 20)) flush();
        buffer_.resize(buffer_.size() + kBlock, 0);
        next_ += 2;
        return buffer_.data() + buffer_.size() - kBlock;
    }
    void flush() {
        // Writes the buffered blocks contiguously from page start_ (page × 512 bytes), so each
        // block lands on the page nextPage reported when it was added.
        out_.writeAt(std::uint64_t(start_) * 512, buffer_.data(), buffer_.size());
        start_ = next_;
        buffer_.clear();
    }

  private:
    FileHandle& out_;
    std::uint32_t next_;
    std::uint32_t start_;
    std::vector<unsigned char> buffer_;
};

struct TagBuild {
    const TagDef* def;
    KeyExpression expression;
    // Keys are laid end to end at key length each, so record i starts at i × length.
    std::vector<char> keys;  // record order
    // root, firstLeaf and lastLeaf are page numbers; blocks counts the tag's tree blocks.
    std::uint32_t root = 0, firstLeaf = 0, lastLeaf = 0, blocks = 0;
};

// Record numbers (from 0) in key order, equal keys by record number.
// Comparing keys in place misses the cache at every step; their first 16
// bytes, held inline as two big-endian numbers, decide almost every
// comparison.
std::vector<std::uint32_t> sortedOrder(const char* keys, int keyLength, std::uint32_t records,
                                       bool descending) {
    struct Entry {
        std::uint64_t high, low;
        std::uint32_t index;
    };
    const std::size_t length = static_cast<std::size_t>(keyLength);
    std::vector<Entry> entries(records);
    for (std::uint32_t i = 0; i < records; ++i) {
        // The first 16 key bytes are packed big-endian into high and low, zero-filled for shorter
        // keys, so integer order matches memcmp order; for example, key "AB" gives high
        // 0x4142000000000000.
        const auto* key = reinterpret_cast<const unsigned char*>(keys + std::size_t(i) * length);
        std::uint64_t k[2] = {0, 0};
        for (std::size_t b = 0; b < 16 && b < length; ++b)
            k[b / 8] |= std::uint64_t(key[b]) << (8 * (7 - b % 8));
        entries[i] = {k[0], k[1], i};
    }
    auto keyLess = [&](const Entry& x, const Entry& y) {
        if (x.high != y.high) return x.high < y.high;
        if (x.low != y.low) return x.low < y.low;
        // Keys of 16 bytes or less are fully decided by the two numbers, so equal numbers mean
        // equal keys.
        if (length <= 16) return false;
        return std::memcmp(keys + std::size_t(x.index) * length + 16,
                           keys + std::size_t(y.index) * length + 16, length - 16) < 0;
    };
    std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
        // Descending swaps only the key comparison; ties still go by ascending record number in
        // both directions.
        if (descending ? keyLess(y, x) : keyLess(x, y)) return true;
        if (descending ? keyLess(x, y) : keyLess(y, x)) return false;
        return x.index < y.index;
    });
    std::vector<std::uint32_t> order(records);
    for (std::uint32_t i = 0; i < records; ++i) order[i] = entries[i].index;
    return order;
}

}  // namespace

void IndexBuilder::checkTags(const std::vector<TagDef>& tags, const std::vector<FieldDef>& fields,
                             const std::vector<int>& offsets, const std::string& file) {
    // Besides the count limit, names must be 1 to 10 characters of A–Z, digits or '_', must not
    // repeat, and expressions must be at most 219 bytes.
    if (tags.size() > 47) throw Error(file, "an index holds at most 47 tags");
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::string& name = tags[i].name;
        bool ok =
            !name.empty() && name.size() <= 10 && std::all_of(name.begin(), name.end(), [](char c) {
                return detail::isAsciiUpper(c) || detail::isAsciiDigit(c) || c == '_';
            });
        if (!ok)
            throw Error(file,
                        "invalid tag name \"" + name + "\" (upper case, at most 10 characters)");
        for (std::size_t j = 0; j < i; ++j)
            if (tags[j].name == name) throw Error(file, "duplicate tag \"" + name + "\"");
        if (tags[i].expression.size() > 219)
            throw Error(file, "tag " + name + ": expression too long");
        // The expression is built only so that its constructor throws on an unknown or
        // non-character field or a key over 100 bytes; the object is discarded.
        KeyExpression(tags[i].expression, fields, offsets, file);
    }
}

std::uint32_t IndexBuilder::build(FileHandle& out, const DbfFile& table,
                                  const std::vector<TagDef>& tags) {
    const std::string& file = out.path();
    checkTags(tags, table.fields(), table.offsets(), file);
    std::vector<TagBuild> builds;
    builds.reserve(tags.size());
    for (const auto& t : tags)
        builds.push_back(
            TagBuild{&t, KeyExpression(t.expression, table.fields(), table.offsets(), file), {}});
    const std::uint32_t records = table.recordCount();
    for (auto& b : builds) b.keys.resize(std::size_t(records) * b.expression.length());

    // One sequential pass over the records for every tag.
    std::uint32_t deleted = 0;
    const int recordLength = table.recordLength();
    const std::uint32_t chunk =
        std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(recordLength));
    std::vector<char> buffer(std::size_t(chunk) * recordLength);
    for (std::uint32_t first = 1; first <= records; first += chunk) {
        // The last chunk is shorter: with 10000 records and a chunk of 3495, the third read starts
        // at record 6991 and takes 3010.
        std::uint32_t n = std::min(chunk, records - first + 1);
        table.readRecords(first, n, buffer.data());
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = buffer.data() + std::size_t(i) * recordLength;
            // A leading '*' marks a deleted record; it is counted but still gets a key in every
            // tag.
            if (record[0] == '*') ++deleted;
            for (auto& b : builds)
                b.expression.build(
                    record, b.keys.data() + std::size_t(first - 1 + i) * b.expression.length());
        }
    }

    // Old content is discarded before any block is written.
    out.truncate(0);
    const std::uint32_t tagCount = static_cast<std::uint32_t>(tags.size());
    // Pages 0 to 3 hold the 2048-byte file header and each tag header takes two pages from page 4,
    // so the tree blocks start at 4 + 2 × tagCount.
    BlockWriter writer(out, 4 + 2 * tagCount);
    // The tags sort independently, so a second thread takes every other one;
    // the blocks are then written in order by this one.
    std::vector<std::vector<std::uint32_t>> orders(builds.size());
    const auto sortTags = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < builds.size(); i += step)
            orders[i] = sortedOrder(builds[i].keys.data(), builds[i].expression.length(), records,
                                    builds[i].def->descending);
    };
    // A second thread is used only with more than one tag and at least 20000 records; the block
    // scope joins the jthread before failed is checked.
    if (builds.size() > 1 && records >= 20000) {
        std::exception_ptr failed;
        {
            std::jthread second([&] {
                try {
                    sortTags(1, 2);
                } catch (...) {
                    // An exception cannot leave the thread, so it is kept and rethrown once the
                    // thread has joined.
                    failed = std::current_exception();
                }
            });
            sortTags(0, 2);
        }
        if (failed) std::rethrow_exception(failed);
    } else {
        sortTags(0, 1);
    }
    for (std::size_t t = 0; t < builds.size(); ++t) {
        TagBuild& b = builds[t];
        const int keyLength = b.expression.length();
        const int entryLength = mdx::entryLengthFor(keyLength);
        const int maxKeys = mdx::maxKeysFor(entryLength);
        const char* keys = b.keys.data();
        std::vector<std::uint32_t> order = std::move(orders[t]);
        // std::unique keeps the first of each run of equal keys, which after the sort is the
        // lowest record number (highest comes later only for equal keys).
        if (b.def->unique) {
            auto last =
                std::unique(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
                    return std::memcmp(keys + std::size_t(x) * keyLength,
                                       keys + std::size_t(y) * keyLength,
                                       static_cast<std::size_t>(keyLength)) == 0;
                });
            order.erase(last, order.end());
        }
        // Leaves, then one interior level after another.
        struct Child {
            std::uint32_t page;
            const char* max;
        };
        std::vector<Child> level;
        const std::uint32_t blocksBefore = writer.nextPage();
        std::size_t done = 0;
        // The do-while writes at least one leaf, so a tag with no keys still gets an empty leaf
        // whose max is null.
        do {
            const std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(maxKeys), order.size() - done);
            const std::uint32_t page = writer.nextPage();
            unsigned char* node = writer.add();
            // The block comes zero-filled, so the left sibling stays 0 and the pointer after the
            // last entry stays 0, which marks the node as a leaf; maxKeysFor leaves room for it.
            bytes::put32(node, static_cast<std::uint32_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                unsigned char* e = node + mdx::kNodeHeaderSize + i * entryLength;
                const std::uint32_t r = order[done + i];
                // Leaf pointers are record numbers counted from 1.
                bytes::put32(e, r + 1);
                std::memcpy(e + mdx::kEntryPointerSize, keys + std::size_t(r) * keyLength,
                            static_cast<std::size_t>(keyLength));
            }
            // Each node is remembered with its last key, the greatest in sort order, for use as a
            // separator one level up.
            level.push_back(
                {page, n ? keys + std::size_t(order[done + n - 1]) * keyLength : nullptr});
            done += n;
        } while (done < order.size());
        b.firstLeaf = level.front().page;
        b.lastLeaf = level.back().page;
        while (level.size() > 1) {
            std::vector<Child> upper;
            std::size_t at = 0;
            while (at < level.size()) {
                std::size_t n =
                    std::min<std::size_t>(static_cast<std::size_t>(maxKeys), level.size() - at);
                // For example, with maxKeys 10 and 21 children the nodes take 10, then 9 instead
                // of 10, then the last 2.
                if (level.size() - at - n == 1) --n;  // never leave a lone child for the last node
                const std::uint32_t page = writer.nextPage();
                unsigned char* node = writer.add();
                // An interior node stores n − 1 keys for n child pointers: key i is the greatest
                // key under child i, and the last child has no key.
                bytes::put32(node, static_cast<std::uint32_t>(n - 1));
                for (std::size_t i = 0; i < n; ++i) {
                    unsigned char* e = node + mdx::kNodeHeaderSize + i * entryLength;
                    bytes::put32(e, level[at + i].page);
                    if (i + 1 < n)
                        std::memcpy(e + mdx::kEntryPointerSize, level[at + i].max,
                                    static_cast<std::size_t>(keyLength));
                }
                // A node's greatest key is the greatest key of its last child.
                upper.push_back({page, level[at + n - 1].max});
                at += n;
            }
            level.swap(upper);
        }
        b.root = level.front().page;
        // The pages used by this tag's tree, halved, give its block count.
        b.blocks = (writer.nextPage() - blocksBefore) / 2;
        // Each tag's keys are freed once its tree is written, so memory does not hold every tag's
        // keys to the end.
        b.keys.clear();
        b.keys.shrink_to_fit();
    }
    // The tag headers and the file header are written directly afterwards, at fixed pages below
    // the trees.
    writer.flush();

    // Tag header blocks.
    unsigned char date[3];
    today(date);
    for (std::uint32_t t = 0; t < tagCount; ++t) {
        const auto& b = builds[t];
        unsigned char h[kBlock] = {};
        const int keyLength = b.expression.length();
        const int entryLength = mdx::entryLengthFor(keyLength);
        bytes::put32(h + mdx::kTagRoot, b.root);
        // Counts pages for the tag's header block plus its tree blocks: (1 + blocks) × 2.
        bytes::put32(h + 4, (1 + b.blocks) * 2);
        h[mdx::kTagKeyFormat] =
            static_cast<unsigned char>(0x10 | (b.def->descending ? mdx::kDescendingBit : 0) |
                                       (b.def->unique ? mdx::kUniqueBit : 0));
        h[mdx::kTagKeyType] = 'C';
        h[11] = DbfFile::kLanguageDriver;
        bytes::put16(h + mdx::kTagKeyLength, static_cast<std::uint16_t>(keyLength));
        bytes::put16(h + mdx::kTagMaxKeys,
                     static_cast<std::uint16_t>(mdx::maxKeysFor(entryLength)));
        bytes::put16(h + mdx::kTagEntryLength, static_cast<std::uint16_t>(entryLength));
        h[mdx::kTagChangeCount] = 1;
        h[23] = b.def->unique ? 1 : 0;
        // checkTags limits the expression to 219 bytes, so the zero-filled block keeps a
        // terminating NUL within the 220-byte field.
        std::memcpy(h + mdx::kTagExpression, b.def->expression.data(), b.def->expression.size());
        h[mdx::kTagHasKeys] = 1;
        bytes::put32(h + mdx::kTagFirstLeaf, b.firstLeaf);
        bytes::put32(h + mdx::kTagLastLeaf, b.lastLeaf);
        std::memcpy(h + 257, date, 3);
        // Set only when the key is one field on its own.
        h[480] = b.expression.singleField().empty() ? 0 : 1;
        out.writeAt(std::uint64_t(4 + 2 * t) * 512, h, kBlock);
    }

    // File header and tag table with its name tree.
    unsigned char header[2048] = {};
    header[0] = 2;
    std::memcpy(header + 1, date, 3);
    const std::string base =
        detail::asciiUpper(std::filesystem::path(table.path()).stem().string());
    std::memcpy(header + 4, base.data(), std::min<std::size_t>(base.size(), 15));
    // The values 2 and 1024 at bytes 20 and 22 are what MdxFile requires when it opens the file.
    bytes::put16(header + 20, 2);
    bytes::put16(header + 22, kBlock);
    header[24] = 1;
    header[25] = 48;
    header[26] = 32;
    bytes::put16(header + 28, static_cast<std::uint16_t>(tagCount));
    header[30] = static_cast<unsigned char>(tagCount + 1);
    header[31] = DbfFile::kLanguageDriver;
    // The page count is the next free page after every block; MdxFile checks it against the file
    // size and allocates from it.
    bytes::put32(header + 32, writer.nextPage());
    std::memcpy(header + 44, date, 3);
    header[529] = 1;
    for (std::uint32_t t = 0; t < tagCount; ++t) {
        // Tag slots are 32 bytes from byte 544, so 47 tags end exactly at 2048; each slot points
        // at its tag's header page.
        unsigned char* slot = header + 544 + 32 * t;
        bytes::put32(slot, 4 + 2 * t);
        std::memcpy(slot + 4, tags[t].name.data(), tags[t].name.size());
        slot[15] = 0x10;
        slot[19] = 0x02;
        slot[20] = 'C';
        if (t == 0) continue;
        // The slots form a binary search tree of names rooted at slot 0: bytes 16 and 17 hold the
        // left and right child as slot number + 1, 0 for none, and byte 18 holds the parent. With
        // tags B, A, C, slot 0 gets byte 16 = 2 and byte 17 = 3.
        std::uint32_t at = 0;  // walk the name tree from the first entry
        while (true) {
            unsigned char* node = header + 544 + 32 * at;
            const bool left = tags[t].name < tags[at].name;
            unsigned char& link = node[left ? 16 : 17];
            if (link == 0) {
                link = static_cast<unsigned char>(t + 1);
                slot[18] = static_cast<unsigned char>(at + 1);
                break;
            }
            at = link - 1u;
        }
    }
    out.writeAt(0, header, sizeof header);
    // The file is grown when needed so that the page count in the header never reaches past its
    // end, which MdxFile would reject.
    if (out.size() < std::uint64_t(writer.nextPage()) * 512)
        out.truncate(std::uint64_t(writer.nextPage()) * 512);
    return deleted;
}

}  // namespace kq::dbase
