/*
 * Keeps the conversion records as strings, gathered unsorted and sorted once by finish(). A
 * 256-entry collation table upper-cases ASCII letters and maps "|" to 1; compare, the key index
 * and the sort all go through it. Removal blanks a record in place, which keeps the stored
 * positions valid until finish() erases the blanks and drops the key index.
 */
#include "convert/RecordList.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

const std::array<unsigned char, 256>& collation() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>(core::asciiUpper(static_cast<char>(i)));
        // 1 sorts below every digit and letter, so a record beginning "DL1AB|" sorts before one
        // beginning "DL1ABC|".
        t['|'] = 1;
        return t;
    }();
    return table;
}

std::string_view keyOf(std::string_view record) {
    // The key is the text before the first "="; a record without "=" is its own key.
    std::size_t eq = record.find('=');
    return eq == std::string_view::npos ? record : record.substr(0, eq);
}

}  // namespace

int RecordList::compare(std::string_view a, std::string_view b) {
    const auto& t = collation();
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = t[static_cast<unsigned char>(a[i])];
        unsigned char y = t[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    // Texts equal up to the shorter length are ordered by length, the shorter first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string RecordList::foldedKey(std::string_view key) {
    std::string k(key);
    const auto& t = collation();
    for (char& c : k) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return k;
}

void RecordList::add(std::string record) {
    // Once built, the index is kept current on each add; the new record's position is its index
    // before push_back.
    if (keyIndexBuilt_) keyIndex_[foldedKey(keyOf(record))].push_back(records_.size());
    records_.push_back(std::move(record));
    finished_ = false;
}

bool RecordList::findKey(std::string_view key, std::size_t& index) {
    if (!keyIndexBuilt_) {
        keyIndex_.clear();
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (!records_[i].empty()) keyIndex_[foldedKey(keyOf(records_[i]))].push_back(i);
        keyIndexBuilt_ = true;
    }
    auto it = keyIndex_.find(foldedKey(key));
    if (it == keyIndex_.end()) return false;
    // Positions of records removed after the index was built stay in its lists and are skipped
    // here; the first live record wins.
    for (std::size_t i : it->second) {
        if (!records_[i].empty()) {
            index = i;
            return true;
        }
    }
    return false;
}

void RecordList::remove(std::size_t index) {
    // Cleared rather than erased, so every position held in keyIndex_ still points at the same
    // record.
    records_[index].clear();
    finished_ = false;
}

void RecordList::clear() {
    records_.clear();
    records_.shrink_to_fit();
    keyIndex_.clear();
    keyIndexBuilt_ = false;
    finished_ = true;
}

void RecordList::finish() {
    if (finished_) return;
    std::erase_if(records_, [](const std::string& r) { return r.empty(); });
    // Sorting a million heap strings by comparing them directly misses the
    // cache at every step; the first 16 collated bytes, held inline, decide
    // almost every comparison.
    struct Entry {
        std::uint64_t high, low;
        std::uint32_t index;
    };
    const auto& t = collation();
    std::vector<Entry> entries(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const std::string& r = records_[i];
        std::uint64_t k[2] = {0, 0};
        for (std::size_t b = 0; b < 16; ++b) {
            // Bytes past the end sort first, as a shorter text does.
            std::uint64_t c = b < r.size() ? t[static_cast<unsigned char>(r[b])] : 0;
            // Byte b goes into word b/8 at shift 8*(7-b%8), highest byte first, so comparing the
            // two words as integers orders records like comparing their first 16 collated bytes.
            k[b / 8] |= c << (8 * (7 - b % 8));
        }
        entries[i] = {k[0], k[1], static_cast<std::uint32_t>(i)};
    }
    // A stable sort keeps collation-equal records in the order they were added, so the first added
    // one stays when duplicates are dropped.
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return compare(records_[a.index], records_[b.index]) < 0;
    });
    std::vector<std::string> sorted;
    sorted.reserve(records_.size());
    for (const auto& e : entries) {
        std::string& r = records_[e.index];
        // Duplicates are judged under the collation, so records that differ only in letter case
        // count as one.
        if (!importDupes_ && !sorted.empty() && compare(sorted.back(), r) == 0) continue;
        sorted.push_back(std::move(r));
    }
    records_ = std::move(sorted);
    // Positions shift after the erase and the sort, so the key index is dropped, and the next
    // findKey rebuilds it.
    keyIndex_.clear();
    keyIndexBuilt_ = false;
    finished_ = true;
}

}  // namespace kq::convert
