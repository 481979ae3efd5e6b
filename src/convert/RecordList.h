#pragma once
// The records of a conversion, sorted by their whole text without regard to
// letter case, with "|" before every digit and letter (a call sorts before a
// longer call that begins with it). Without import of duplicates, a record
// equal to one already stored is dropped (the first one stays).
// Records are gathered unsorted and put in order once, when a writer asks;
// the key lookup of the merge between inputs uses a hash index.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kq::convert {

class RecordList {
  public:
    void setImportDupes(bool on) { importDupes_ = on; }
    bool importDupes() const { return importDupes_; }

    void add(std::string record);
    // Index of a stored record with this key (case-insensitive), if any.
    bool findKey(std::string_view key, std::size_t& index);
    void remove(std::size_t index);
    void clear();

    // Sorts and drops duplicates; after it, size() and at() give the list.
    void finish();
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const std::string& at(std::size_t i) const { return records_[i]; }

    // The order of the list: negative, zero or positive.
    static int compare(std::string_view a, std::string_view b);

  private:
    static std::string foldedKey(std::string_view key);

    std::vector<std::string> records_;  // an empty text is a removed record
    std::unordered_map<std::string, std::vector<std::size_t>> keyIndex_;
    bool keyIndexBuilt_ = false;
    bool importDupes_ = false;
    bool finished_ = true;
};

}  // namespace kq::convert
