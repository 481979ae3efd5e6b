#pragma once
// Byte layout of an .mdx tag header block and of its B+-tree nodes, shared
// by the reader and writer of tags and the builder of whole indexes. The
// values are fixed by the dBase IV index format.

#include <cstddef>

#include "dbase/PageCache.h"

namespace kq::dbase::mdx {

// Every node and tag header is one block of two 512-byte pages.
constexpr int kBlockSize = static_cast<int>(PageCache::kBlockSize);

// Tag header block: byte offsets.
constexpr int kTagRoot = 0;          // uint32 page of the root node
constexpr int kTagKeyFormat = 8;     // flag bits below
constexpr int kTagKeyType = 9;       // 'C', 'N' or 'D'
constexpr int kTagKeyLength = 12;    // uint16
constexpr int kTagMaxKeys = 14;      // uint16 entries one node may hold
constexpr int kTagEntryLength = 18;  // uint16
constexpr int kTagChangeCount = 20;  // bumped whenever the tree changes shape
constexpr int kTagExpression = 24;   // key expression text, NUL-terminated
constexpr int kTagExpressionSize = 220;
constexpr int kTagHasForClause = 245;  // 1 when a FOR expression filters the tag
constexpr int kTagHasKeys = 246;       // 1 once the tag holds a key
constexpr int kTagFirstLeaf = 248;     // uint32 page of the leftmost leaf
constexpr int kTagLastLeaf = 252;      // uint32 page of the rightmost leaf

// Bits of the key format byte.
constexpr unsigned char kDescendingBit = 0x08;
constexpr unsigned char kUniqueBit = 0x40;

// Node block: a uint32 key count and a uint32 left sibling, then entries of
// a uint32 pointer (record number in a leaf, child page inside the tree)
// followed by the key, padded to the entry length. A zero pointer after the
// last entry marks a leaf.
constexpr int kNodeHeaderSize = 8;
constexpr int kEntryPointerSize = 4;
constexpr int kMaxKeyLength = 100;  // dBase's limit for a character key

// Entry length: pointer and key, rounded up to a multiple of 4.
constexpr int entryLengthFor(int keyLength) { return (keyLength + kEntryPointerSize + 3) & ~3; }
// Entries that fit a node and still leave room for the pointer after the last.
constexpr int maxKeysFor(int entryLength) {
    return (kBlockSize - kNodeHeaderSize - kEntryPointerSize) / entryLength;
}

}  // namespace kq::dbase::mdx
