/*
 * Implements Table, a cursor over a dBase-style data file and its multi-tag index, plus static
 * helpers that create, delete and locate tables. Each Table keeps its cursor state (record number,
 * bof/eof flags, active tag, range, filter, master link) in an Impl, while a TableStore acquired
 * at open holds the data file, index, live count and change version behind a shared pointer.
 * Editing runs as a state machine: edit or append fills an edit buffer, setField encodes into it,
 * post stores it and updates every tag, and cancel drops it. Most public calls start with
 * requireOpen, requireBrowse or requireWritable and syncLink, so a detail table follows its master
 * before acting.
 */
#include "dbase/Table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "dbase/AsciiTextInternal.h"
#include "dbase/ByteOrder.h"
#include "dbase/DbfFile.h"
#include "dbase/FieldCodec.h"
#include "dbase/IndexBuilder.h"
#include "dbase/KeyExpression.h"
#include "dbase/MdxTag.h"
#include "dbase/RecordFilter.h"
#include "dbase/TableHandle.h"
#include "dbase/TableStore.h"

namespace kq::dbase {

namespace fs = std::filesystem;

// Adds nothing of its own; all private state lives in TableHandle, whose constructors are
// inherited.
struct Table::Impl : TableHandle {
    using TableHandle::TableHandle;
};

// ---------------------------------------------------------------- statics

namespace {

// Whether the index of the table's base name belongs to this table: a
// ".dbf" does, and so does any table whose header says it has one. A log's
// descriptor "N.kq7" must never take "N.mdx", the index of "N.dbf", along.
bool ownsIndexName(const std::string& path) {
    const std::string extension = detail::asciiLower(fs::path(path).extension().string());
    if (extension == ".dbf") return true;
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    try {
        // A file that cannot be read as a table counts as not owning the index instead of failing
        // the caller.
        return DbfFile(path, false).hasIndexFlag();
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

void Table::create(const std::string& path, const std::vector<FieldDef>& fields,
                   const std::vector<TagDef>& tags, int level) {
    // Refuses when this process holds the path or, for an existing file, another holder has it
    // locked.
    if (TableStore::heldInProcess(path) || (fs::exists(path) && TableStore::lockedElsewhere(path)))
        throw Error(ErrorKind::InUse, path, "cannot replace a table that is in use");
    // Check the tags against the fields before any file is touched.
    {
        // Offsets start at 1 because byte 0 of each record is the deletion flag; fields of stored
        // widths 10 and 4 get offsets 1 and 11.
        std::vector<int> offsets;
        int offset = 1;
        for (const auto& f : fields) {
            offsets.push_back(offset);
            offset += f.storedWidth();
        }
        std::vector<FieldDef> upper = fields;
        // Names are upper-cased to match the form used when the table is opened.
        for (auto& f : upper) f.name = detail::asciiUpper(f.name);
        IndexBuilder::checkTags(tags, upper, offsets, indexPathFor(path));
    }
    const std::string index = indexPathFor(path);
    std::error_code ec;
    // An old index is removed whenever new tags are given or the name belongs to this table, so no
    // stale index is left beside the new file.
    if (!tags.empty() || ownsIndexName(path)) fs::remove(index, ec);
    // A level of 0 takes the engine-wide default.
    DbfFile::create(path, fields, level == 0 ? Engine::level() : level, !tags.empty());
    if (!tags.empty()) {
        DbfFile dbf(path, true);
        std::vector<std::string> keyFields;
        for (const auto& t : tags) {
            KeyExpression e(t.expression, dbf.fields(), dbf.offsets(), index);
            // Only expressions over a single field add to the key-field flags stored in the
            // header.
            if (!e.singleField().empty()) keyFields.push_back(e.singleField());
        }
        dbf.setIndexFlags(true, keyFields);
        {
            // Scoped so the builder's handle is closed before MdxFile reopens the file.
            FileHandle out(index, true, true);
            IndexBuilder::build(out, dbf, tags);
        }
        // Stamp it as in step with the new table.
        MdxFile mdx(FileHandle(index, true), 64);
        struct stat st {};
        ::fstat(dbf.file().fd(), &st);
        MdxFile::Stamp s;
        s.tableSize = static_cast<std::uint64_t>(st.st_size);
        // Size and modification time come from the freshly written data file, down to nanoseconds.
        s.tableTimeSec = st.st_mtim.tv_sec;
        s.tableTimeNsec = st.st_mtim.tv_nsec;
        mdx.flush(s);
    }
}

void Table::deleteTable(const std::string& path) {
    if (TableStore::heldInProcess(path) || (fs::exists(path) && TableStore::lockedElsewhere(path)))
        throw Error(ErrorKind::InUse, path, "cannot delete a table that is in use");
    // Decided before the table is removed, since ownsIndexName may need to read the table's
    // header.
    const bool withIndex = ownsIndexName(path);
    std::error_code ec;
    fs::remove(path, ec);
    // A failure to remove the table stops here, leaving the index untouched.
    if (ec) throw Error(ErrorKind::Io, path, "cannot delete the table (" + ec.message() + ")");
    if (!withIndex) return;
    fs::remove(indexPathFor(path), ec);
    if (ec)
        throw Error(ErrorKind::Io, indexPathFor(path),
                    "cannot delete the index (" + ec.message() + ")");
}

bool Table::isInUse(const std::string& path) {
    if (!fs::exists(path)) return false;
    return TableStore::heldInProcess(path) || TableStore::lockedElsewhere(path);
}

std::string Table::indexPathFor(const std::string& path) {
    // "data/orders.dbf" gives "data/orders.mdx", and a name without extension gets ".mdx"
    // appended.
    return fs::path(path).replace_extension(".mdx").string();
}

// ---------------------------------------------------------------- open/close

Table::Table(const OpenOptions& options) : d_(std::make_unique<Impl>(this)) {
    d_->options = options;
    fs::path p = options.folder.empty() ? fs::path(options.fileName)
                                        : fs::path(options.folder) / options.fileName;
    // A bare "ORDERS" becomes "ORDERS.dbf" after joining with the folder.
    if (!p.has_extension()) p += ".dbf";
    d_->path = p.string();
    d_->store = TableStore::acquire(d_->path, options);
    // Any failure after acquire releases the store reference before rethrowing, so a failed open
    // holds nothing.
    try {
        d_->indexPath = d_->store->indexPath();
        d_->fields = d_->store->dbf().fields();
        for (const auto& name : options.requiredFields) {
            int i = d_->requireField(name);
            // The flag is checked by checkRequired when a record is posted.
            d_->fields[static_cast<std::size_t>(i)].required = true;
        }
        d_->state = State::Browse;
        d_->tagName = detail::asciiUpper(options.activeTag);
        // The tag is resolved before doFirst so the first position follows the tag's order.
        d_->activeTag();
        d_->doFirst();
    } catch (...) {
        d_->store->release();
        d_->store.reset();
        throw;
    }
}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // closing never throws out of a destructor; the index is repaired at the next open
    }
}

void Table::close() {
    // Calling close on a closed table does nothing.
    if (!d_->store) return;
    // Deferred records go out here, where a failure can still be reported.
    if (d_->store->dbf().defersAppends()) d_->store->dbf().deferAppends(false);
    d_->state = State::Closed;
    d_->master = nullptr;
    d_->store->release();
    // The store is moved out so this Table no longer refers to it; only the last holder flushes
    // it.
    auto store = std::move(d_->store);
    d_->store.reset();
    if (store.use_count() == 1) store->flush();
    d_->markEmpty();
}

bool Table::isOpen() const { return d_->store != nullptr; }
Table::State Table::state() const { return d_->state; }
const std::string& Table::path() const { return d_->path; }
const std::string& Table::indexPath() const { return d_->indexPath; }
bool Table::readOnly() const {
    // Read-only either by request or because the store could not be opened for writing.
    return d_->options.readOnly || (d_->store && !d_->store->writable());
}
bool Table::exclusive() const { return d_->options.exclusive; }
int Table::level() const {
    d_->requireOpen();
    return d_->store->dbf().level();
}
std::uint8_t Table::versionByte() const {
    d_->requireOpen();
    return d_->store->dbf().version();
}
bool Table::isForeign() const {
    d_->requireOpen();
    return !d_->store->dbf().writableFormat();
}

// ---------------------------------------------------------------- structure

const std::vector<FieldDef>& Table::fields() const { return d_->fields; }
int Table::fieldIndex(std::string_view name) const { return d_->fieldIndex(name); }
bool Table::hasField(std::string_view name) const { return d_->fieldIndex(name) >= 0; }
const FieldDef& Table::field(std::string_view name) const {
    return d_->fields[static_cast<std::size_t>(d_->requireField(name))];
}

std::vector<TagDef> Table::tags() const {
    d_->requireOpen();
    return d_->store->tagDefs();
}

void Table::addTag(const TagDef& tag) {
    d_->requireBrowse();
    d_->requireWritable();
    // Rebuilding the index to add a tag requires exclusive use.
    if (!d_->options.exclusive)
        throw Error(ErrorKind::NotExclusive, d_->path,
                    "adding a tag needs the table opened exclusively");
    auto defs = d_->store->tagDefs();
    TagDef t = tag;
    t.name = detail::asciiUpper(t.name);
    // Names are compared upper-cased, so "Name" clashes with an existing "NAME".
    for (const auto& existing : defs)
        if (existing.name == t.name) throw Error(d_->path, "tag " + t.name + " exists already");
    defs.push_back(t);
    // beginChange precedes the rebuild, as it precedes every write in this file.
    d_->store->beginChange();
    d_->store->rebuildIndex(defs);
    d_->indexPath = d_->store->indexPath();
    // Dropping the cached tag makes the next activeTag() look it up again in the rebuilt index.
    d_->tag = nullptr;
}

void Table::setActiveTag(const std::string& name) {
    d_->requireBrowse();
    const std::string upper = detail::asciiUpper(name);
    const std::string previous = d_->tagName;
    d_->tagName = upper;
    d_->tag = nullptr;
    // An unknown tag name restores the previous name, so the table keeps its old order.
    try {
        d_->activeTag();
    } catch (...) {
        d_->tagName = previous;
        d_->tag = nullptr;
        throw;
    }
    // A range and a link are expressed in the old tag's keys, so both are dropped; syncLink then
    // re-links if a master is set.
    d_->ranged = false;
    d_->linked = false;
    d_->syncLink();
    // Keeps the current record when there is one and no link repositioned the cursor.
    if (d_->recNo != 0 && !d_->linked)
        d_->positionOn(d_->recNo);
    else if (!d_->linked)
        d_->doFirst();
}

const std::string& Table::activeTag() const { return d_->tagName; }

void Table::regenerateIndexes() {
    d_->requireBrowse();
    d_->requireWritable();
    d_->store->beginChange();
    d_->store->rebuildIndex(d_->store->tagDefs());
    d_->tag = nullptr;
}

// ---------------------------------------------------------------- navigation

void Table::first() {
    d_->requireBrowse();
    d_->syncLink();
    d_->doFirst();
}

void Table::last() {
    d_->requireBrowse();
    d_->syncLink();
    d_->doLast();
}

void Table::next() {
    d_->requireBrowse();
    d_->syncLink();
    // Already past the end with a current record: nothing changes.
    if (d_->eof && d_->recNo != 0) return;
    // With no current record the view is empty, and next only raises eof.
    if (d_->recNo == 0) {
        d_->eof = true;
        return;
    }
    // A failed step means there is no further record in the view.
    if (d_->step(true))
        d_->bof = false;
    else
        d_->eof = true;
}

void Table::prior() {
    d_->requireBrowse();
    d_->syncLink();
    // Mirrors next for the backward direction.
    if (d_->bof && d_->recNo != 0) return;
    if (d_->recNo == 0) {
        d_->bof = true;
        return;
    }
    if (d_->step(false))
        d_->eof = false;
    else
        d_->bof = true;
}

// Counts only the moves actually made. On record 2 of 3, moveBy(5) moves to record 3 (moved 1),
// the next step hits eof, and 1 is returned; backward moves count negative.
int Table::moveBy(int count) {
    int moved = 0;
    while (count > 0 && !eof()) {
        next();
        if (eof()) break;
        ++moved;
        --count;
    }
    while (count < 0 && !bof()) {
        prior();
        if (bof()) break;
        --moved;
        ++count;
    }
    return moved;
}

bool Table::eof() const {
    // A closed table reports both eof and bof.
    if (!d_->store) return true;
    d_->syncLink();
    return d_->eof;
}

bool Table::bof() const {
    if (!d_->store) return true;
    d_->syncLink();
    return d_->bof;
}

bool Table::isEmpty() const {
    if (!d_->store) return true;
    d_->syncLink();
    // Without range or filter the live count answers; otherwise positioning already skips records
    // outside the view, so having no current record means empty.
    if (!d_->bounded() && !d_->filtering()) return d_->store->liveCount() == 0;
    if (d_->recNo != 0) return false;
    return true;
}

std::uint32_t Table::recNo() const {
    if (!d_->store) return 0;
    d_->syncLink();
    return d_->recNo;
}

std::uint32_t Table::recordCount() const {
    if (!d_->store) return 0;
    d_->syncLink();
    // Three ways to count: the live count for the whole table, index entries for a range, or
    // walking the records.
    if (!d_->bounded() && !d_->filtering()) return d_->store->liveCount();
    MdxTag* t = d_->activeTag();
    // Index counting is used only when no records are deleted, since deleteRecord leaves a deleted
    // record's index entries in place.
    if (t && !d_->filtering() && d_->store->liveCount() == d_->store->dbf().recordCount()) {
        // No deleted records: the range's entries in the index are the count.
        MdxTag::Path path;
        std::string key(static_cast<std::size_t>(t->keyLength()), ' ');
        std::uint32_t count = 0;
        // Starts at the range's lower key and stops at the first key beyond the upper bound.
        for (bool ok = t->seek(d_->lower().data(), 0, path); ok; ok = t->next(path)) {
            t->keyAt(path, key.data());
            if (!d_->withinUpper(t, key.data())) break;
            ++count;
        }
        return count;
    }
    // The walk moves the cursor, which is only allowed while browsing.
    if (d_->state != State::Browse)
        throw Error(ErrorKind::State, d_->path, "cannot count records while editing");
    // Walk the visible records, then come back.
    const std::uint32_t saved = d_->recNo;
    const bool savedEof = d_->eof, savedBof = d_->bof;
    std::uint32_t count = 0;
    d_->doFirst();
    while (d_->recNo != 0) {
        ++count;
        if (!d_->step(true)) break;
    }
    // A saved record number of 0 means there was no current record, so the empty state is
    // restored.
    if (saved != 0) {
        d_->positionOn(saved);
        d_->eof = savedEof;
        d_->bof = savedBof;
    } else {
        d_->markEmpty();
    }
    return count;
}

std::uint32_t Table::physicalRecordCount() const {
    d_->requireOpen();
    return d_->store->dbf().recordCount();
}

Bookmark Table::bookmark() const { return Bookmark{recNo()}; }

bool Table::bookmarkValid(const Bookmark& bookmark) const {
    if (!d_->store || bookmark.recNo == 0 || bookmark.recNo > d_->store->dbf().recordCount())
        return false;
    char flag;
    // The deletion flag is read straight from the file at headerLength + (recNo - 1) *
    // recordLength; with a header of 97 bytes and records of 30, record 3 is at byte 157.
    d_->store->dbf().file().readExact(
        d_->store->dbf().headerLength() +
            std::uint64_t(bookmark.recNo - 1) * d_->store->dbf().recordLength(),
        &flag, 1);
    return flag != '*';
}

void Table::gotoBookmark(const Bookmark& bookmark) {
    d_->requireBrowse();
    if (!bookmarkValid(bookmark))
        throw Error(d_->path, "record " + std::to_string(bookmark.recNo) + " no longer exists");
    d_->positionOn(bookmark.recNo);
}

void Table::gotoRecord(std::uint32_t recNo) {
    d_->requireBrowse();
    if (recNo < 1 || recNo > d_->store->dbf().recordCount())
        throw Error(d_->path, "record " + std::to_string(recNo) + " does not exist");
    d_->positionOn(recNo);
}

bool Table::hasDeletedRecords() const {
    if (!d_->store) return false;
    return d_->store->liveCount() != d_->store->dbf().recordCount();
}

std::int64_t Table::keyPosition() const {
    if (!d_->store) return -1;
    d_->syncLink();
    MdxTag* t = d_->activeTag();
    // A key ordinal matches the visible order only when the index holds exactly the visible
    // records: no range, filter or deleted records.
    if (!t || d_->recNo == 0 || d_->bounded() || d_->filtering() || hasDeletedRecords()) return -1;
    // The index path is found again when the store changed since the cursor last saw it; -1 when
    // that fails.
    if (d_->seenVersion != d_->store->version() && !d_->resync(t)) return -1;
    return static_cast<std::int64_t>(t->ordinalAt(d_->path_));
}

bool Table::gotoKeyPosition(std::int64_t position) {
    d_->requireBrowse();
    d_->syncLink();
    MdxTag* t = d_->activeTag();
    if (!t || position < 0 || d_->bounded() || d_->filtering() || hasDeletedRecords()) return false;
    MdxTag::Path path;
    if (!t->seekOrdinal(static_cast<std::uint64_t>(position), path)) return false;
    std::string key(static_cast<std::size_t>(t->keyLength()), ' ');
    t->keyAt(path, key.data());
    const std::uint32_t r = t->recNoAt(path);
    // A rejected record leaves the cursor where it was and returns false.
    if (!d_->loadCandidate(r)) {
        d_->reloadCurrent();
        return false;
    }
    d_->path_ = std::move(path);
    d_->setCurrent(r, key.data());
    return true;
}

// ---------------------------------------------------------------- search

bool Table::findKey(std::string_view key) {
    d_->requireBrowse();
    d_->syncLink();
    MdxTag* t = d_->activeTag();
    if (!t) throw Error(ErrorKind::NoIndex, d_->path, "searching needs an active tag");
    // The key is padded to the tag's key length so it compares like stored keys.
    const std::string k = d_->pad(key, t->keyLength());
    // Saved so a miss can put the cursor's index path back.
    MdxTag::Path saved = d_->path_;
    bool ok = t->seek(k.data(), 0, d_->path_);
    std::string found(k.size(), ' ');
    // Walks every entry equal to the key and takes the first within the range that loadCandidate
    // accepts, so duplicate keys belonging to rejected records are passed over.
    while (ok) {
        t->keyAt(d_->path_, found.data());
        if (found != k) break;
        if (d_->withinLower(t, found.data()) && d_->withinUpper(t, found.data()) &&
            d_->loadCandidate(t->recNoAt(d_->path_))) {
            d_->setCurrent(t->recNoAt(d_->path_), found.data());
            return true;
        }
        ok = t->next(d_->path_);
    }
    d_->path_ = saved;
    // All ones marks the index path as stale, so the next use resyncs it.
    d_->seenVersion = ~0ull;
    d_->reloadCurrent();
    return false;
}

void Table::findNearest(std::string_view key) {
    d_->requireBrowse();
    d_->syncLink();
    MdxTag* t = d_->activeTag();
    if (!t) throw Error(ErrorKind::NoIndex, d_->path, "searching needs an active tag");
    std::string k = d_->pad(key, t->keyLength());
    // A key below the range's lower bound is raised to it.
    if (d_->bounded() && t->compare(k.data(), d_->lower().data()) < 0) k = d_->lower();
    bool ok = t->seek(k.data(), 0, d_->path_);
    // When no acceptable entry follows, the cursor goes to the last record with eof set.
    if (d_->scanForward(t, ok)) return;
    d_->doLast();
    d_->eof = true;
}

void Table::setRange(std::string_view startKey, std::string_view endKey) {
    d_->requireBrowse();
    MdxTag* t = d_->activeTag();
    if (!t) throw Error(ErrorKind::NoIndex, d_->path, "a range needs an active tag");
    d_->lo = d_->pad(startKey, t->keyLength());
    d_->hi = d_->pad(endKey, t->keyLength());
    d_->ranged = true;
    // The cursor is moved to the first record inside the new range.
    d_->doFirst();
}

void Table::cancelRange() {
    d_->requireBrowse();
    if (!d_->ranged) return;
    d_->ranged = false;
    // The current record stays current when the range is dropped.
    if (d_->recNo != 0)
        d_->positionOn(d_->recNo);
    else
        d_->doFirst();
}

bool Table::hasRange() const { return d_->ranged; }

std::string Table::currentKey() const {
    d_->requireOpen();
    MdxTag* t = d_->activeTag();
    const char* buffer = d_->valueBuffer();
    // Without a tag or a loaded record the key is empty.
    if (!t || !buffer) return {};
    return t->expression()->build(buffer);
}

// ---------------------------------------------------------------- filter

void Table::setFilter(const std::string& expression) {
    d_->requireBrowse();
    // Parsed first, so a bad filter text throws before any state changes.
    d_->filter = RecordFilter(expression, d_->fields, d_->store->dbf().offsets(), d_->path);
    d_->filterText = expression;
    // An empty text still leaves filtering on when a callback is set.
    d_->filtered = !expression.empty() || d_->callback != nullptr;
    d_->doFirst();
}

const std::string& Table::filter() const { return d_->filterText; }

void Table::setFilterCallback(std::function<bool(const Table&)> accept) {
    d_->callback = std::move(accept);
    // Setting a callback does not turn filtering on; the view is only refreshed when filtering is
    // already on and the table is open and browsing.
    if (d_->filtered && d_->store && d_->state == State::Browse) d_->doFirst();
}

void Table::setFiltered(bool on) {
    d_->requireBrowse();
    if (d_->filtered == on) return;
    d_->filtered = on;
    d_->doFirst();
}

bool Table::filtered() const { return d_->filtered; }

// ---------------------------------------------------------------- values

std::string Table::fieldText(std::string_view name) const {
    return fieldText(d_->requireField(name));
}

std::string Table::fieldText(int index) const {
    d_->requireOpen();
    if (index < 0 || static_cast<std::size_t>(index) >= d_->fields.size())
        throw Error(d_->path, "no field number " + std::to_string(index));
    d_->syncLink();
    const char* buffer = d_->valueBuffer();
    // With no record loaded every field reads as empty text.
    if (!buffer) return {};
    const auto i = static_cast<std::size_t>(index);
    return FieldCodec::toText(d_->fields[i], buffer + d_->store->dbf().offsets()[i],
                              d_->store->dbf().isFox(), d_->store->dbf().isLevel7());
}

// Reads the data file in chunks of about 1 MiB regardless of cursor, tag, range or filter,
// skipping deleted records.
void Table::scan(const std::vector<int>& fields,
                 const std::function<void(const std::vector<std::string_view>& raw)>& visit) const {
    d_->requireOpen();
    for (int index : fields)
        if (index < 0 || static_cast<std::size_t>(index) >= d_->fields.size())
            throw Error(d_->path, "no field number " + std::to_string(index));
    DbfFile& dbf = d_->store->dbf();
    const int length = dbf.recordLength();
    const std::uint32_t records = dbf.recordCount();
    const std::uint32_t chunk =
        std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(length));
    std::vector<char> block(std::size_t(chunk) * length);
    std::vector<std::string_view> values(fields.size());
    for (std::uint32_t first = 1; first <= records; first += chunk) {
        // The last chunk may be short: 10000 records in chunks of 3495 start at 1, 3496 and 6991,
        // the last holding 3010.
        const std::uint32_t n = std::min(chunk, records - first + 1);
        dbf.readRecords(first, n, block.data());
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = block.data() + std::size_t(i) * length;
            if (record[0] == '*') continue;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const auto k = static_cast<std::size_t>(fields[f]);
                values[f] = std::string_view(record + dbf.offsets()[k],
                                             static_cast<std::size_t>(d_->fields[k].width));
            }
            // The views point into the chunk buffer and the vector is reused, so they are valid
            // only during this call.
            visit(values);
        }
    }
}

std::string Table::fieldRaw(std::string_view name) const {
    d_->requireOpen();
    const auto i = static_cast<std::size_t>(d_->requireField(name));
    const char* buffer = d_->valueBuffer();
    // With no record loaded the raw value is all blanks of the field's width.
    if (!buffer) return std::string(static_cast<std::size_t>(d_->fields[i].width), ' ');
    return std::string(buffer + d_->store->dbf().offsets()[i],
                       static_cast<std::size_t>(d_->fields[i].width));
}

bool Table::fieldBool(std::string_view name) const {
    d_->requireOpen();
    const auto i = static_cast<std::size_t>(d_->requireField(name));
    const char* buffer = d_->valueBuffer();
    return buffer && FieldCodec::isTrue(buffer[d_->store->dbf().offsets()[i]]);
}

bool Table::fieldIsNull(std::string_view name) const {
    d_->requireOpen();
    const auto i = static_cast<std::size_t>(d_->requireField(name));
    const char* buffer = d_->valueBuffer();
    // No loaded record counts as null.
    return !buffer || FieldCodec::isBlank(d_->fields[i], buffer + d_->store->dbf().offsets()[i]);
}

std::string Table::fieldDate(std::string_view name) const {
    std::string text = fieldText(name);
    const FieldType type = field(name).type;
    // Date and DateTime values are cut to their first 8 characters.
    if (type == FieldType::DateTime || type == FieldType::Date) return text.substr(0, 8);
    return text;
}

FieldType Table::fieldType(std::string_view name) const { return field(name).type; }

// ---------------------------------------------------------------- editing

void Table::edit() {
    d_->requireBrowse();
    d_->requireWritable();
    if (d_->recNo == 0) throw Error(ErrorKind::State, d_->path, "no current record to edit");
    // Editing works on a copy, so the stored record is untouched until post.
    d_->editBuffer = d_->currentRecord();
    if (d_->editBuffer[0] == '*')
        throw Error(ErrorKind::State, d_->path, "the current record was deleted");
    // Kept so post can build each tag's old key and remove it.
    d_->original = d_->editBuffer;
    d_->state = State::Edit;
}

// There is no positional insert; a new record is always appended.
void Table::insert() { append(); }

void Table::append() {
    d_->requireBrowse();
    d_->requireWritable();
    // An all-blank buffer, including a blank flag byte, which is the live mark since only '*'
    // means deleted.
    d_->editBuffer.assign(static_cast<std::size_t>(d_->store->dbf().recordLength()), ' ');
    d_->state = State::Insert;
}

void Table::setField(std::string_view name, std::string_view value) {
    if (d_->state != State::Edit && d_->state != State::Insert)
        throw Error(ErrorKind::State, d_->path,
                    "setting a field needs edit, insert or append first");
    setField(d_->requireField(name), value);
}

void Table::setField(int index, std::string_view value) {
    if (d_->state != State::Edit && d_->state != State::Insert)
        throw Error(ErrorKind::State, d_->path,
                    "setting a field needs edit, insert or append first");
    if (index < 0 || static_cast<std::size_t>(index) >= d_->fields.size())
        throw Error(d_->path, "no field number " + std::to_string(index));
    const auto i = static_cast<std::size_t>(index);
    try {
        // Encodes straight into the edit buffer at the field's offset; the codec's
        // invalid_argument becomes an Error naming the field.
        FieldCodec::fromText(d_->fields[i], value,
                             d_->editBuffer.data() + d_->store->dbf().offsets()[i]);
    } catch (const std::invalid_argument& e) {
        throw Error(d_->path, "field " + d_->fields[i].name + ": " + e.what());
    }
}

void Table::setLogical(std::string_view name, bool value) { setField(name, value ? "T" : "F"); }
void Table::setLogical(int index, bool value) { setField(index, value ? "T" : "F"); }

void Table::clearField(std::string_view name) {
    if (d_->state != State::Edit && d_->state != State::Insert)
        throw Error(ErrorKind::State, d_->path,
                    "clearing a field needs edit, insert or append first");
    const auto i = static_cast<std::size_t>(d_->requireField(name));
    // Fills the field's width with blanks.
    std::memset(d_->editBuffer.data() + d_->store->dbf().offsets()[i], ' ',
                static_cast<std::size_t>(d_->fields[i].width));
}

void Table::post() {
    d_->requireOpen();
    // Posting while browsing does nothing.
    if (d_->state == State::Browse) return;
    // Required fields are checked before anything is written.
    d_->checkRequired(d_->editBuffer.data());
    TableStore& store = *d_->store;
    DbfFile& dbf = store.dbf();
    std::uint32_t r;
    const bool editing = d_->state == State::Edit;
    if (editing) {
        r = d_->recNo;
        // The flag is re-read from the file because the record may have been deleted through
        // another table after edit began.
        char flag;
        dbf.file().readExact(dbf.headerLength() + std::uint64_t(r - 1) * dbf.recordLength(), &flag,
                             1);
        if (flag == '*')
            throw Error(ErrorKind::State, d_->path,
                        "record " + std::to_string(r) + " was deleted meanwhile");
        store.beginChange();
        dbf.writeRecord(r, d_->editBuffer.data());
        dbf.touchDate();
    } else {
        store.beginChange();
        r = dbf.appendRecord(d_->editBuffer.data());
        // Only an append changes the live count.
        store.adjustLive(1);
    }
    // The record is stored: from here on the post has happened, whatever
    // becomes of the index.
    store.bump();
    d_->state = State::Browse;
    // The posted buffer becomes the current record.
    d_->record.swap(d_->editBuffer);
    d_->editBuffer.clear();
    MdxFile* mdx = store.mdx();
    try {
        if (mdx) {
            // For each tag with an expression, an edit with an unchanged key is skipped; otherwise
            // the old entry is removed and the new one inserted.
            for (const auto& tag : mdx->tags()) {
                if (!tag->expression()) continue;
                std::string after = tag->expression()->build(d_->record.data());
                if (editing) {
                    std::string before = tag->expression()->build(d_->original.data());
                    if (before == after) continue;
                    tag->remove(before.data(), r);
                }
                tag->insert(after.data(), r);
            }
        }
    } catch (const Error& e) {
        // Half an update leaves the tree untrustworthy: build it anew, and
        // when even that fails keep it marked for a rebuild at the next open.
        const std::string reason = e.what();
        try {
            store.rebuildIndex(store.tagDefs());
        } catch (const Error&) {
            store.markIndexBroken();
            // The cursor is still placed on the stored record before the error is thrown.
            d_->takeRecord(r);
            throw Error(ErrorKind::Io, d_->indexPath,
                        "record " + std::to_string(r) +
                            " was stored but the index could not follow it (" + reason +
                            "); the index is rebuilt when the table is opened again");
        }
    }
    // Places the cursor on the posted record.
    d_->takeRecord(r);
}

void Table::cancel() {
    if (d_->state == State::Edit || d_->state == State::Insert) d_->state = State::Browse;
    // The current record is unchanged; only the pending buffer is dropped.
    d_->editBuffer.clear();
}

void Table::deleteRecord() {
    d_->requireOpen();
    // While inserting, delete just abandons the new record, which was never stored.
    if (d_->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    d_->requireWritable();
    if (d_->recNo == 0) throw Error(ErrorKind::State, d_->path, "no current record to delete");
    std::string record = d_->currentRecord();
    // Deleting an already deleted record does nothing.
    if (record[0] == '*') return;
    d_->store->beginChange();
    // Only the flag byte changes; the record's index entries stay in place.
    record[0] = '*';
    d_->store->dbf().writeRecord(d_->recNo, record.data());
    d_->store->dbf().touchDate();
    d_->store->adjustLive(-1);
    d_->store->bump();
    d_->record = record;
    // Records that the cached record matches the store's current version.
    d_->recordVersion = d_->store->version();
    // The cursor moves on to the next record, else back to the previous one.
    if (!d_->step(true) && !d_->step(false))
        d_->markEmpty();
    else
        d_->bof = d_->eof = false;
}

void Table::deleteAll() {
    d_->requireBrowse();
    d_->requireWritable();
    TableStore& store = *d_->store;
    store.beginChange();
    // Exclusive use truncates the file and rebuilds the tags empty; shared use only writes '*'
    // into each record's flag byte, leaving the file length and the index entries.
    if (d_->options.exclusive) {
        store.dbf().truncateTo(0);
        // The live count is brought to zero by subtracting its current value.
        store.adjustLive(-static_cast<int>(store.liveCount()));
        auto tags = store.tagDefs();
        if (!tags.empty()) store.rebuildIndex(tags);
        d_->tag = nullptr;
    } else {
        DbfFile& dbf = store.dbf();
        const char mark = '*';
        for (std::uint32_t r = 1; r <= dbf.recordCount(); ++r)
            dbf.file().writeAt(dbf.headerLength() + std::uint64_t(r - 1) * dbf.recordLength(),
                               &mark, 1);
        dbf.touchDate();
        store.adjustLive(-static_cast<int>(store.liveCount()));
    }
    store.bump();
    d_->markEmpty();
}

void Table::pack() {
    d_->requireBrowse();
    d_->requireWritable();
    if (!d_->options.exclusive)
        throw Error(ErrorKind::NotExclusive, d_->path,
                    "packing needs the table opened exclusively");
    TableStore& store = *d_->store;
    DbfFile& dbf = store.dbf();
    store.beginChange();
    // Live records go to a new file that then replaces the table, so that a
    // crash in between leaves the old table whole.
    const std::string temp = d_->path + ".pack";
    std::uint32_t kept = 0;
    {
        FileHandle out(temp, true, true);
        std::string header(static_cast<std::size_t>(dbf.headerLength()), '\0');
        dbf.file().readExact(0, header.data(), header.size());
        const int length = dbf.recordLength();
        const std::uint32_t records = dbf.recordCount();
        const std::uint32_t chunk =
            std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(length));
        std::vector<char> in(std::size_t(chunk) * length);
        std::vector<char> live;
        std::uint64_t at = header.size();
        for (std::uint32_t first = 1; first <= records; first += chunk) {
            std::uint32_t n = std::min(chunk, records - first + 1);
            dbf.readRecords(first, n, in.data());
            live.clear();
            for (std::uint32_t i = 0; i < n; ++i) {
                const char* rec = in.data() + std::size_t(i) * length;
                if (rec[0] == '*') continue;
                live.insert(live.end(), rec, rec + length);
                ++kept;
            }
            // Only the live records of each chunk are written, one after another.
            out.writeAt(at, live.data(), live.size());
            at += live.size();
        }
        const char eofMark = 0x1A;
        out.writeAt(at, &eofMark, 1);
        // The record count at byte 4 of the header is set to the kept count, and the header is
        // written last.
        bytes::put32(reinterpret_cast<unsigned char*>(header.data()) + 4, kept);
        out.writeAt(0, header.data(), header.size());
        // Synced before the file replaces the table.
        out.sync();
    }
    store.replaceTableFile(temp);
    store.dbf().touchDate();
    auto tags = store.tagDefs();
    // Packing renumbers records, so every tag is rebuilt.
    if (!tags.empty() || store.mdx()) store.rebuildIndex(tags);
    d_->tag = nullptr;
    d_->markEmpty();
    d_->doFirst();
}

void Table::flush() {
    d_->requireOpen();
    d_->store->flush();
}

void Table::deferAppends(bool on) {
    d_->requireWritable();
    // Only switching deferral on needs exclusive use; switching it off is always allowed.
    if (on && !d_->options.exclusive)
        throw Error(ErrorKind::State, d_->path,
                    "deferred appends need the table opened exclusively");
    d_->store->dbf().deferAppends(on);
}

// ---------------------------------------------------------------- copy, link

CopyResult Table::appendUpdateFrom(Table& source, const std::vector<FieldMapping>& mapping) {
    d_->requireBrowse();
    d_->requireWritable();
    if (&source == this) throw Error(d_->path, "a table cannot be copied into itself");
    MdxTag* t = d_->activeTag();
    if (!t)
        throw Error(ErrorKind::NoIndex, d_->path,
                    "append-update needs an active tag on the target");
    std::vector<FieldMapping> map = mapping;
    // With no mapping given, each target field that the source has under the same name is copied.
    if (map.empty())
        for (const auto& f : d_->fields)
            if (source.hasField(f.name)) map.push_back({f.name, f.name});
    struct Pair {
        int target;
        std::string source;
    };
    std::vector<Pair> pairs;
    for (const auto& m : map) {
        int target = d_->requireField(m.target);
        if (!source.hasField(m.source)) throw Error(source.path(), "no field \"" + m.source + "\"");
        pairs.push_back({target, m.source});
    }
    // Converts each mapped source value to text and encodes it into the target buffer. A logical
    // source going to a non-logical field becomes "T", "" or "F", and date fields take the date
    // part. Codec failures become RequiredField errors so that the caller can skip the record.
    auto assign = [&](std::vector<char>& buffer) {
        for (const auto& p : pairs) {
            const FieldDef& f = d_->fields[static_cast<std::size_t>(p.target)];
            char* raw =
                buffer.data() + d_->store->dbf().offsets()[static_cast<std::size_t>(p.target)];
            std::string value =
                source.fieldType(p.source) == FieldType::Logical && f.type != FieldType::Logical
                    ? (source.fieldBool(p.source)     ? "T"
                       : source.fieldIsNull(p.source) ? ""
                                                      : "F")
                    : source.fieldText(p.source);
            if (f.type == FieldType::Date) value = source.fieldDate(p.source);
            try {
                FieldCodec::fromText(f, value, raw);
            } catch (const std::invalid_argument& e) {
                throw Error(ErrorKind::RequiredField, d_->path,
                            "field " + f.name + ": " + e.what());
            }
        }
    };
    CopyResult result;
    const std::size_t length = static_cast<std::size_t>(d_->store->dbf().recordLength());
    std::vector<char> buffer(length);
    for (source.first(); !source.eof(); source.next()) {
        // A blank buffer is filled only to build the key for the lookup.
        std::fill(buffer.begin(), buffer.end(), ' ');
        try {
            assign(buffer);
        } catch (const Error&) {
            ++result.skipped;
            continue;
        }
        const std::string key = t->expression()->build(buffer.data());
        // findKey moves this table's cursor onto the match, where edit then works.
        const bool exists = findKey(key);
        try {
            if (exists)
                edit();
            else
                append();
            // For an update only mapped fields are overwritten; the rest of the stored record is
            // kept.
            std::vector<char> merged(d_->editBuffer.begin(), d_->editBuffer.end());
            assign(merged);
            std::copy(merged.begin(), merged.end(), d_->editBuffer.begin());
            post();
            ++(exists ? result.updated : result.appended);
        } catch (const Error& e) {
            cancel();
            // Errors of kind RequiredField, including assign's codec failures, count as skipped;
            // any other error propagates after the pending record is cancelled.
            if (e.kind() != ErrorKind::RequiredField) throw;
            ++result.skipped;
        }
    }
    return result;
}

void Table::linkToMaster(Table& master, const std::string& masterField) {
    d_->requireBrowse();
    if (&master == this) throw Error(d_->path, "a table cannot be its own master");
    if (!d_->activeTag())
        throw Error(ErrorKind::NoIndex, d_->path, "a detail table needs an active tag");
    master.field(masterField);  // throws when absent
    d_->master = &master;
    d_->masterField = masterField;
    // Clearing linked makes syncLink position this table from the master's current value.
    d_->linked = false;
    d_->syncLink();
}

void Table::unlinkMaster() {
    d_->master = nullptr;
    if (!d_->linked) return;
    d_->linked = false;
    // When a link was active, a browsing table returns to the first record of the unlinked view.
    if (d_->store && d_->state == State::Browse) d_->doFirst();
}

}  // namespace kq::dbase
