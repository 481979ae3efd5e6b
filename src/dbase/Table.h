#pragma once

// The dBase table engine. A Table is one handle on a .dbf file with its
// production .mdx index:
//  - create tables (dBase IV by default, level 7 on request) from ordered
//    field definitions and tags; add tags; pack; delete all; delete a table;
//  - open with folder, file name, index file, active tag, shared or
//    exclusive, read-only or not; other programs' dBase III/IV/5/7 tables
//    are read and written alike, FoxPro/VFP tables only read, each field
//    with its type (dates, date-times, numbers as text);
//  - navigate in index or physical order (first/last/next/prior/moveBy,
//    eof/bof, record number, record count, bookmarks), deleted records
//    skipped; a record's position in the tag's order read from the index;
//  - findKey/findNearest and key ranges (partial keys) on the active tag;
//  - filter texts ("BAND = '20m'  and MARK") plus a per-record callback;
//  - edit/insert/append/post/cancel/deleteRecord, required fields checked;
//  - append-update copies with a field mapping, master/detail links.
// Keys compare as DBWINUS0 does: unsigned Windows-1252 byte order. Field
// values are Windows-1252 bytes, right-trimmed when read as text.
// The .mdx is an on-disk B-tree kept current on every post; an index that
// is missing, damaged or out of step is rebuilt at open. Handles on the same
// file inside this process share one store; another process that opens the
// table for writing gets ErrorKind::InUse. Every failure throws Error.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/Engine.h"
#include "dbase/Error.h"
#include "dbase/FieldDef.h"
#include "dbase/FieldMapping.h"
#include "dbase/OpenOptions.h"
#include "dbase/TagDef.h"

namespace kq::dbase {

// A position that survives other navigation; valid while the record exists.
struct Bookmark {
    std::uint32_t recNo = 0;
    bool isValid() const { return recNo != 0; }
    bool operator==(const Bookmark&) const = default;
};

class Table {
  public:
    enum class State { Closed, Browse, Edit, Insert };

    // Creates (replacing) path (.dbf) and, when tags are given, its
    // production index beside it with the extension ".mdx". level: 0 for
    // Engine::level() (4 unless configured), 3 to 6 (the dBase IV layout;
    // 3 without language driver) or 7.
    static void create(const std::string& path, const std::vector<FieldDef>& fields,
                       const std::vector<TagDef>& tags = {}, int level = 0);
    // Deletes the table and its production index; missing files are no error.
    static void deleteTable(const std::string& path);
    // True when this or another process holds the table open (the log
    // catalogue's "log in use"); false when it does not exist or is free.
    static bool isInUse(const std::string& path);
    // The production index path of a table path: same base name, ".mdx".
    static std::string indexPathFor(const std::string& path);

    explicit Table(const OpenOptions& options);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();  // posts nothing: a pending edit is cancelled; closes

    void close();
    bool isOpen() const;
    State state() const;
    const std::string& path() const;       // full path of the .dbf
    const std::string& indexPath() const;  // empty when the table has no index
    bool readOnly() const;
    bool exclusive() const;
    int level() const;  // 3, 4, 5 or 7; 0 for FoxPro tables
    std::uint8_t versionByte() const;
    bool isForeign() const;  // a table the engine only reads

    // Structure
    const std::vector<FieldDef>& fields() const;
    int fieldIndex(std::string_view name) const;  // -1 when absent
    bool hasField(std::string_view name) const;
    const FieldDef& field(std::string_view name) const;  // throws when absent
    std::vector<TagDef> tags() const;
    void addTag(const TagDef& tag);              // needs exclusive; builds the tag at once
    void setActiveTag(const std::string& name);  // "" = physical order; cancels the range
    const std::string& activeTag() const;
    void regenerateIndexes();  // rebuilds every tag from the records

    // Navigation over the visible records (not deleted, in range, passing
    // the filter), in the order of the active tag.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int count);  // returns how far it moved (signed)
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    std::uint32_t recNo() const;  // 1-based physical number; 0 when none
    // Visible records; counts by walking when a range or filter is active.
    std::uint32_t recordCount() const;
    std::uint32_t physicalRecordCount() const;  // header count, deleted included
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);  // throws when it is gone
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoRecord(std::uint32_t recNo);  // physical number, ignores range and filter
    // True while some records are marked deleted; they keep their index entries.
    bool hasDeletedRecords() const;

    // Positions in the active tag's order counted over all its entries, found
    // from the index without walking. They are rows of the visible order only
    // when the table has no range, master link or filter and no deleted
    // records; otherwise, and without an active tag, keyPosition() is -1 and
    // gotoKeyPosition() false. keyPosition() is also -1 without a current record.
    std::int64_t keyPosition() const;
    // Puts the cursor on the record at the position (from 0); false, the
    // cursor unchanged, when the position is past the last record.
    bool gotoKeyPosition(std::int64_t position);

    // Searching on the active tag. Keys are blank-padded to the key length.
    bool findKey(std::string_view key);      // exact; stays put when not found
    void findNearest(std::string_view key);  // first key >= key, else eof on the last record
    // Keeps only keys from startKey to endKey. Both are blank-padded to the
    // key length like the keys, so a short start key takes in every key
    // beginning with it and a short end key stops at exactly that text; an
    // end key padded with "z" or "|" takes in every longer key as well.
    void setRange(std::string_view startKey, std::string_view endKey);
    void cancelRange();
    bool hasRange() const;
    std::string currentKey() const;  // active tag's key of the current record

    // Filtering. setFilter stores the text and switches filtering on (an
    // empty text with no callback switches it off); setFiltered toggles.
    void setFilter(const std::string& expression);
    const std::string& filter() const;
    void setFilterCallback(std::function<bool(const Table&)> accept);
    void setFiltered(bool on);
    bool filtered() const;

    // Field values of the current record (or the edit buffer while editing).
    std::string fieldText(std::string_view name) const;  // right-trimmed text
    std::string fieldText(int index) const;
    std::string fieldRaw(std::string_view name) const;  // bytes as stored
    bool fieldBool(std::string_view name) const;        // logical true; false when unset
    bool fieldIsNull(std::string_view name) const;      // blank, or "?" logical
    std::string fieldDate(
        std::string_view name) const;  // "yyyymmdd" of D/T/@ fields, "" when empty
    FieldType fieldType(std::string_view name) const;

    // Every live record in physical order, read in large blocks past the
    // cursor, range and filter: visit gets the bytes as stored (as fieldRaw
    // gives them) of the fields asked for, in that order, valid during the
    // call. For whole-table reads that must be fast.
    void scan(const std::vector<int>& fields,
              const std::function<void(const std::vector<std::string_view>& raw)>& visit) const;

    // Editing. setField/setLogical need state Edit or Insert.
    void edit();
    void insert();  // new record; its place follows the active tag once posted
    void append();
    void setField(std::string_view name, std::string_view value);  // cut to width, blank-padded
    void setLogical(std::string_view name, bool value);
    // By field number (fieldIndex), for loops over many records.
    void setField(int index, std::string_view value);
    void setLogical(int index, bool value);
    void clearField(std::string_view name);
    void post();  // writes the record, header and every tag; refuses empty required fields
    void cancel();
    void deleteRecord();  // marks deleted; the cursor moves to the next visible record
    void deleteAll();     // exclusive: empties the file; shared: marks every record deleted
    void pack();          // exclusive: drops deleted records and rebuilds the index
    void flush();         // index pages and header to disk
    // Exclusive only: appended records are written in large blocks, not one
    // by one (filling a new table); off, flush() and close() write them out.
    void deferAppends(bool on);

    // Copies every visible record of source: a record whose key on this
    // table's active tag exists here replaces that record's mapped fields,
    // any other is appended. Empty mapping: fields of the same name.
    CopyResult appendUpdateFrom(Table& source, const std::vector<FieldMapping>& mapping = {});

    // Shows only the records whose active-tag key equals master's field,
    // following master as it moves. unlinkMaster() shows all again.
    void linkToMaster(Table& master, const std::string& masterField);
    void unlinkMaster();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace kq::dbase
