/*
 * Keeps one open handle's cursor, cached record bytes, edit buffer, range, filter and master link
 * over a TableStore that other handles of the file share, and moves that cursor in tag or physical
 * order. doFirst, doLast and step seek a path in the active MdxTag and walk it with scanForward or
 * scanBackward, or use scanPhysical when no tag is active. Every candidate goes through
 * loadCandidate, which rejects deleted records and applies the filter text and callback. Store
 * versions drive the caching: seenVersion says whether path_ still stands on the current record,
 * recordVersion whether the cached bytes are current, and the index generation whether the tag
 * pointer must be looked up again.
 */
#pragma once

// The state of one open Table handle over the store it shares with other
// handles of the same file: its cursor in the active tag or in physical
// order, range, filter, master link and edit buffer, and the navigation
// that keeps the cursor right while other handles change the table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbase/AsciiTextInternal.h"
#include "dbase/DbfFile.h"
#include "dbase/Error.h"
#include "dbase/FieldCodec.h"
#include "dbase/KeyExpression.h"
#include "dbase/MdxTag.h"
#include "dbase/OpenOptions.h"
#include "dbase/RecordFilter.h"
#include "dbase/Table.h"
#include "dbase/TableStore.h"

namespace kq::dbase {

class TableHandle {
  public:
    using State = Table::State;

    // The owner is what filter callbacks receive, so they read the candidate through the public
    // Table interface.
    explicit TableHandle(Table* owner) : self(owner) {}

    std::shared_ptr<TableStore> store;
    OpenOptions options;
    std::string path;
    std::string indexPath;
    std::vector<FieldDef> fields;
    State state = State::Closed;

    // active tag, looked up again whenever the index file was replaced
    std::string tagName;
    // Cached pointer, trusted only while tagGeneration equals the store's index generation.
    MdxTag* tag = nullptr;
    std::uint64_t tagGeneration = 0;

    // cursor
    std::uint32_t recNo = 0;
    // bof and eof both true is the "no current record" state that markEmpty sets.
    bool bof = true;
    bool eof = true;
    // The position in the tag's B-tree; it stands on the current record only while seenVersion
    // equals the store version.
    MdxTag::Path path_;
    std::string curKey;
    // Set to ~0ull wherever the path may not stand on the current record, so the next step resyncs
    // it from curKey and recNo.
    std::uint64_t seenVersion = ~0ull;

    std::string record;  // current record's bytes
    std::uint32_t recordRecNo = 0;
    // Together with recordRecNo, tells currentRecord whether the cached bytes must be read again.
    std::uint64_t recordVersion = ~0ull;
    std::string editBuffer;
    std::string original;

    bool ranged = false;
    std::string lo, hi;

    std::string filterText;
    RecordFilter filter;
    std::function<bool(const Table&)> callback;
    bool filtered = false;

    Table* master = nullptr;
    std::string masterField;
    bool linked = false;
    std::string linkKey;
    // While linked, these replace lo and hi as the bounds (see lower and upper).
    std::string linkLo, linkHi;

    Table* self;

    // ---- helpers ----
    DbfFile& dbf() { return store->dbf(); }

    void requireOpen() const {
        if (!store) throw Error(ErrorKind::State, path, "table is not open");
    }
    void requireBrowse() {
        requireOpen();
        if (state != State::Browse)
            throw Error(ErrorKind::State, path, "table is being edited (post or cancel first)");
    }
    void requireWritable() {
        requireOpen();
        if (options.readOnly || !store->writable())
            throw Error(ErrorKind::ReadOnly, path, "table is opened read-only");
    }

    // Returns null for physical order. The tag is looked up again after the index file was
    // replaced, and NoIndex is thrown when the tag is gone or has no key expression.
    MdxTag* activeTag() {
        if (tagName.empty()) return nullptr;
        MdxFile* mdx = store->mdx();
        if (tagGeneration != store->indexGeneration() || !tag) {
            tag = mdx ? mdx->findTag(tagName) : nullptr;
            tagGeneration = store->indexGeneration();
            if (!tag || !tag->expression())
                throw Error(ErrorKind::NoIndex, indexPath.empty() ? path : indexPath,
                            "tag " + tagName + " not found");
        }
        return tag;
    }

    int fieldIndex(std::string_view name) const {
        // Callers mostly spell names as stored; only then compare loosely.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name) return static_cast<int>(i);
        // The loose pass uppercases only the argument, so "band" finds a stored "BAND", but a
        // stored lowercase name is found only by the exact pass.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& f = fields[i].name;
            if (f.size() == name.size() &&
                std::equal(f.begin(), f.end(), name.begin(),
                           [](char a, char b) { return a == detail::asciiUpper(b); }))
                return static_cast<int>(i);
        }
        return -1;
    }
    int requireField(std::string_view name) const {
        int i = fieldIndex(name);
        if (i < 0) throw Error(path, "no field \"" + std::string(name) + "\"");
        return i;
    }

    // Cuts to length, then blank-pads: pad("20m", 5) gives "20m  " and pad("abcdef", 4) gives
    // "abcd".
    std::string pad(std::string_view key, int length) const {
        std::string k(
            key.substr(0, std::min<std::size_t>(key.size(), static_cast<std::size_t>(length))));
        k.resize(static_cast<std::size_t>(length), ' ');
        return k;
    }

    bool bounded() const { return ranged || linked; }
    const std::string& lower() const { return linked ? linkLo : lo; }
    const std::string& upper() const { return linked ? linkHi : hi; }

    // The flag alone does not filter; there must also be a filter text or a callback.
    bool filtering() const { return filtered && (!filter.empty() || callback); }

    // Reads record r as the current record and says whether callers see it.
    bool loadCandidate(std::uint32_t r) {
        // The bytes stay cached even when the record is rejected, so record may hold a candidate
        // rather than the current record; recordRecNo records which one it is.
        record.resize(static_cast<std::size_t>(dbf().recordLength()));
        dbf().readRecord(r, record.data());
        recordRecNo = r;
        recordVersion = store->version();
        // '*' in the first byte is the deletion mark.
        if (record[0] == '*') return false;
        if (!filtering()) return true;
        if (!filter.empty() && !filter.matches(record.data())) return false;
        if (callback) {
            // recNo briefly names the candidate so that the callback, reading through the Table,
            // sees r; it is restored afterwards.
            const std::uint32_t saved = recNo;
            recNo = r;
            bool ok = callback(*self);
            recNo = saved;
            if (!ok) return false;
        }
        return true;
    }

    const std::string& currentRecord() {
        // Reads again when the cursor moved to another record or any handle changed the store.
        if (recNo != 0 && (recordRecNo != recNo || recordVersion != store->version())) {
            record.resize(static_cast<std::size_t>(dbf().recordLength()));
            dbf().readRecord(recNo, record.data());
            recordRecNo = recNo;
            recordVersion = store->version();
        }
        return record;
    }

    const char* valueBuffer() {
        // While editing, values come from the edit buffer, not the file.
        if (state == State::Edit || state == State::Insert) return editBuffer.data();
        if (recNo == 0) return nullptr;
        return currentRecord().data();
    }

    void setCurrent(std::uint32_t r, const char* key) {
        recNo = r;
        // A key is given only on tag walks, and its length comes from tag, so tag must be set
        // then.
        if (key) curKey.assign(key, static_cast<std::size_t>(tag->keyLength()));
        seenVersion = store->version();
        bof = eof = false;
    }

    void markEmpty() {
        recNo = 0;
        bof = eof = true;
        path_.clear();
    }

    bool withinUpper(MdxTag* t, const char* key) const {
        return !bounded() || t->compare(key, upper().data()) <= 0;
    }
    bool withinLower(MdxTag* t, const char* key) const {
        return !bounded() || t->compare(key, lower().data()) >= 0;
    }

    // Walks from the path position forward to the first visible record.
    bool scanForward(MdxTag* t, bool ok) {
        std::string key(static_cast<std::size_t>(t->keyLength()), ' ');
        while (ok) {
            t->keyAt(path_, key.data());
            // Keys ascend along the path, so the first key above the upper bound ends the walk;
            // the lower bound is tested per key instead.
            if (!withinUpper(t, key.data())) return false;
            std::uint32_t r = t->recNoAt(path_);
            if (withinLower(t, key.data()) && loadCandidate(r)) {
                setCurrent(r, key.data());
                return true;
            }
            ok = t->next(path_);
        }
        return false;
    }
    bool scanBackward(MdxTag* t, bool ok) {
        std::string key(static_cast<std::size_t>(t->keyLength()), ' ');
        while (ok) {
            t->keyAt(path_, key.data());
            if (!withinLower(t, key.data())) return false;
            std::uint32_t r = t->recNoAt(path_);
            if (withinUpper(t, key.data()) && loadCandidate(r)) {
                setCurrent(r, key.data());
                return true;
            }
            ok = t->prior(path_);
        }
        return false;
    }
    bool scanPhysical(std::uint32_t from, int step) {
        const std::uint32_t count = dbf().recordCount();
        // A signed 64-bit counter lets a backward walk go below 1 without wrapping round.
        for (std::int64_t r = from; r >= 1 && r <= count; r += step) {
            if (loadCandidate(static_cast<std::uint32_t>(r))) {
                recNo = static_cast<std::uint32_t>(r);
                bof = eof = false;
                return true;
            }
        }
        return false;
    }

    // Puts the path on the current record; false when it left the index
    // (the path then stands on its successor).
    bool resync(MdxTag* t) {
        // The seek uses both key and record number, so duplicate keys still resolve to this
        // record; a mismatch means the record's key changed or the record left the tag.
        bool ok = t->seek(curKey.data(), recNo, path_);
        seenVersion = store->version();
        return ok && t->recNoAt(path_) == recNo;
    }

    void reloadCurrent() {
        if (recNo != 0) {
            // Zeroing recordRecNo forces currentRecord to read the bytes again.
            recordRecNo = 0;
            currentRecord();
        }
    }

    void doFirst() {
        MdxTag* t = activeTag();
        bool found;
        if (t) {
            // Seeking the lower bound with record number 0 puts the path on the first entry with
            // that key or above.
            bool ok = bounded() ? t->seek(lower().data(), 0, path_) : t->seekFirst(path_);
            found = scanForward(t, ok);
        } else {
            found = scanPhysical(1, 1);
        }
        if (!found) markEmpty();
    }

    void doLast() {
        MdxTag* t = activeTag();
        bool found;
        if (t) {
            bool ok;
            if (bounded()) {
                // Seeking the upper bound with the highest record number lands just past every
                // entry equal to it, so prior stands on the last entry not above it.
                t->seek(upper().data(), 0xFFFFFFFFu, path_);
                ok = t->prior(path_);
            } else {
                ok = t->seekLast(path_);
            }
            found = scanBackward(t, ok);
        } else {
            found = scanPhysical(dbf().recordCount(), -1);
        }
        if (!found) markEmpty();
    }

    // One step; false (and the cursor unchanged) at the end.
    bool step(bool forward) {
        // Without a current record, a step acts as first or last.
        if (recNo == 0) {
            forward ? doFirst() : doLast();
            return recNo != 0;
        }
        const std::uint32_t saved = recNo;
        const std::string savedKey = curKey;
        MdxTag* t = activeTag();
        bool found;
        if (t) {
            // The path is still on the current record unless the table
            // changed or the cursor was put somewhere without it.
            bool exact = seenVersion == store->version() || resync(t);
            bool ok;
            if (forward)
                ok = exact ? t->next(path_) : t->settleForward(path_);
            else
                ok = t->prior(path_);
            found = forward ? scanForward(t, ok) : scanBackward(t, ok);
        } else {
            found =
                forward ? scanPhysical(recNo + 1, 1) : (recNo > 1 && scanPhysical(recNo - 1, -1));
        }
        if (!found) {
            // On failure the cursor is put back; path_ was moved by the scan and the record cache
            // overwritten by candidates, hence ~0ull and the reload.
            recNo = saved;
            curKey = savedKey;
            seenVersion = ~0ull;
            reloadCurrent();
        }
        return found;
    }

    // Makes record r current; its index position is found when needed.
    void positionOn(std::uint32_t r) {
        record.resize(static_cast<std::size_t>(dbf().recordLength()));
        dbf().readRecord(r, record.data());
        takeRecord(r);
    }
    void takeRecord(std::uint32_t r) {
        seenVersion = ~0ull;  // the index position is looked up when needed
        recordRecNo = r;
        recordVersion = store->version();
        recNo = r;
        bof = eof = false;
        // curKey is rebuilt from the bytes so that a later resync can find this record in the tag.
        if (MdxTag* t = activeTag()) curKey = t->expression()->build(record.data());
    }

    void syncLink() {
        if (!master) return;
        MdxTag* t = activeTag();
        std::string key;
        // A master that is closed, has no record, or is both bof and eof yields the sentinel key.
        if (master->isOpen() && master->recNo() != 0 && !(master->eof() && master->bof()))
            key = pad(master->fieldRaw(masterField), t->keyLength());
        else
            key = "\x01";  // no master record: nothing matches
        // The same master key keeps the current position, so the detail does not jump back to its
        // first record.
        if (linked && key == linkKey) return;
        linkKey = key;
        linked = true;
        if (key == "\x01") {
            // A lower bound of all 0xFF bytes above an upper bound of all zero bytes lets no key
            // through under unsigned byte order.
            linkLo.assign(static_cast<std::size_t>(t->keyLength()), '\xFF');
            linkHi.assign(static_cast<std::size_t>(t->keyLength()), '\0');
        } else {
            linkLo = linkHi = key;
        }
        // During an edit the cursor stays put; only the bounds change.
        if (state == State::Browse) doFirst();
    }

    void checkRequired(const char* buffer) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].required) continue;
            // offsets()[i] is the byte position of field i within the record buffer.
            if (FieldCodec::isBlank(fields[i], buffer + dbf().offsets()[i]))
                throw Error(ErrorKind::RequiredField, path,
                            "field " + fields[i].name + " must have a value");
        }
    }
};

}  // namespace kq::dbase
