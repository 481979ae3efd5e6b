/*
 * Keeps one shared store per table file in this process, keyed by device and inode so that
 * different paths to one file reach the same registry entry. acquire either returns a live store
 * after checking that read-only, writable and exclusive wishes agree, or opens a new one: open
 * loads the .dbf, takes a byte lock, and openIndex then trusts the .mdx from its stamp or rebuilds
 * it. Writers call beginChange before changing and flush afterwards, which writes a fresh stamp so
 * the next open can trust the index. rebuildIndex and replaceTableFile swap whole files and call
 * bump so handles know their positions may be stale.
 */
#include "dbase/TableStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "dbase/Engine.h"
#include "dbase/Error.h"
#include "dbase/IndexBuilder.h"
#include "dbase/KeyExpression.h"

namespace kq::dbase {

namespace fs = std::filesystem;

namespace {

// One byte far beyond any table's end: a read lock for readers, a write
// lock for writers. Open-file-description locks conflict between separate
// opens even inside one process, and survive other descriptors closing.
constexpr off_t kLockOffset = 0x7FFFFFF0;

// Non-blocking: F_OFD_SETLK fails at once on a conflicting lock, so true means the lock is now
// held by this open file description until it is closed. A write request conflicts with any lock,
// a read request only with a write lock.
bool tryLock(int fd, bool write) {
    struct flock fl {};
    fl.l_type = write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

using Key = std::pair<dev_t, ino_t>;
// Holds weak pointers, so the registry never keeps a store alive; dead entries are pruned in
// acquire and in the destructor.
std::map<Key, std::weak_ptr<TableStore>>& registry() {
    static std::map<Key, std::weak_ptr<TableStore>> stores;
    return stores;
}

// Keyed by device and inode rather than by path, so two spellings of one file find the same store;
// false when stat fails, for example on a missing file.
bool fileKey(const std::string& path, Key& key) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    key = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

// An expired entry is erased and a fresh store opened. A read-only wish may share a writable
// store, but a writable wish on a read-only store throws. The new store enters the registry only
// after open succeeds, so a throwing open leaves no entry behind.
std::shared_ptr<TableStore> TableStore::acquire(const std::string& path,
                                                const OpenOptions& options) {
    Key key;
    if (!fileKey(path, key)) throw Error(ErrorKind::NotFound, path, "table not found");
    auto& stores = registry();
    auto it = stores.find(key);
    if (it != stores.end()) {
        if (auto store = it->second.lock()) {
            if (store->exclusive_ || options.exclusive)
                throw Error(ErrorKind::InUse, path, "table is in use (opened exclusively)");
            if (!options.readOnly && !store->writable_)
                throw Error(ErrorKind::InUse, path,
                            "table is in use (opened read-only in this program)");
            ++store->handles_;
            return store;
        }
        stores.erase(it);
    }
    // Plain new because the constructor is private and make_shared cannot reach it.
    std::shared_ptr<TableStore> store(new TableStore);
    store->open(path, options);
    store->device_ = key.first;
    store->inode_ = key.second;
    store->handles_ = 1;
    stores[key] = store;
    return store;
}

bool TableStore::heldInProcess(const std::string& path) {
    Key key;
    if (!fileKey(path, key)) return false;
    auto it = registry().find(key);
    return it != registry().end() && !it->second.expired();
}

// Uses its own descriptor; since open-file-description locks conflict between separate opens, a
// store in this same process also counts as a holder. An open that fails with another errno, such
// as a missing file, gives false; closing fd drops any lock just obtained.
bool TableStore::lockedElsewhere(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EBUSY || errno == ETXTBSY;
    bool locked = !tryLock(fd, true);
    ::close(fd);
    return locked;
}

TableStore::~TableStore() {
    try {
        flush();
    } catch (...) {
        // The index stays marked as changing and is rebuilt at the next open.
    }
    auto& stores = registry();
    auto it = stores.find({device_, inode_});
    // Erases only an expired entry, so an entry that a newer store for the same key already
    // replaced is kept.
    if (it != stores.end() && it->second.expired()) stores.erase(it);
}

// Only counts down; the files and the lock stay open until the last shared_ptr to the store goes.
void TableStore::release() { --handles_; }

void TableStore::open(const std::string& path, const OpenOptions& options) {
    path_ = path;
    writable_ = !options.readOnly;
    exclusive_ = options.exclusive;
    // The format check comes before lock(), so a read-only-only table fails without locking, and
    // the lock is held before openIndex reads or rebuilds the index.
    dbf_ = std::make_unique<DbfFile>(path, writable_);
    if (writable_ && !dbf_->writableFormat())
        throw Error(ErrorKind::ReadOnly, path, "this kind of table can only be opened read-only");
    lock();
    openIndex(options);
}

void TableStore::lock() {
    if (!tryLock(dbf_->file().fd(), writable_))
        throw Error(ErrorKind::InUse, path_, "table is in use by another program");
}

// deletedCount calls liveCount, which scans the whole table when live_ is still unknown.
MdxFile::Stamp TableStore::currentStamp() {
    MdxFile::Stamp s;
    struct stat st {};
    ::fstat(dbf_->file().fd(), &st);
    s.recordCount = dbf_->recordCount();
    s.deletedCount = dbf_->recordCount() - liveCount();
    s.tableSize = static_cast<std::uint64_t>(st.st_size);
    s.tableTimeSec = st.st_mtim.tv_sec;
    s.tableTimeNsec = st.st_mtim.tv_nsec;
    return s;
}

// The index path is the explicit indexFile (a relative one is resolved against the table's
// folder), else the table path with .mdx when the header flag is set or tags are expected, else
// there is no index. A tag that cannot be evaluated is left out of known and unbound when
// read-only, but aborts a writable open.
void TableStore::openIndex(const OpenOptions& options) {
    const fs::path folder = fs::path(path_).parent_path();
    if (!options.indexFile.empty()) {
        fs::path p(options.indexFile);
        indexPath_ = (p.is_absolute() ? p : folder / p).string();
    } else if (dbf_->hasIndexFlag() || !options.expectedTags.empty()) {
        indexPath_ = (fs::path(path_).replace_extension(".mdx")).string();
    } else {
        return;
    }
    std::vector<TagDef> known;
    bool rebuild = false;
    bool trusted = false;
    try {
        mdx_ = std::make_unique<MdxFile>(FileHandle(indexPath_, writable_),
                                         Engine::indexCacheBlocks());
        indexOnDisk_ = true;
        for (const auto& tag : mdx_->tags()) {
            try {
                if (!tag->keyTypeSupported())
                    throw Error(ErrorKind::NoIndex, indexPath_,
                                "tag " + tag->name() + " has a key type this engine cannot order");
                auto expr = std::make_unique<KeyExpression>(tag->expressionText(), dbf_->fields(),
                                                            dbf_->offsets(), indexPath_);
                if (expr->length() != tag->keyLength())
                    throw Error(
                        ErrorKind::Damaged, indexPath_,
                        "tag " + tag->name() + ": key length does not match its expression");
                tag->bindExpression(std::move(expr));
                known.push_back(
                    TagDef{tag->name(), tag->expressionText(), tag->descending(), tag->unique()});
            } catch (const Error&) {
                // A tag we cannot evaluate cannot be kept current.
                if (writable_) throw;
            }
        }
        const auto& s = mdx_->stamp();
        struct stat st {};
        ::fstat(dbf_->file().fd(), &st);
        // Trust needs a present, clean stamp whose record count, file size and modification time
        // down to nanoseconds all match the table; one record appended by another program changes
        // count and size, so the index is rebuilt.
        trusted = s.present && s.clean && s.recordCount == dbf_->recordCount() &&
                  s.tableSize == static_cast<std::uint64_t>(st.st_size) &&
                  s.tableTimeSec == st.st_mtim.tv_sec && s.tableTimeNsec == st.st_mtim.tv_nsec &&
                  s.deletedCount <= s.recordCount;
        rebuild = !trusted;
    } catch (const Error& e) {
        mdx_.reset();
        // Only a missing, damaged or unorderable index turns into a rebuild; any other error
        // aborts the open.
        if (e.kind() != ErrorKind::NotFound && e.kind() != ErrorKind::Damaged &&
            e.kind() != ErrorKind::NoIndex)
            throw;
        rebuild = true;
    }
    // Expected tags are matched by name only; one missing from the file is added and forces a
    // rebuild, while a same-named tag with another expression is kept as it is.
    for (const auto& want : options.expectedTags) {
        if (std::none_of(known.begin(), known.end(),
                         [&](const TagDef& t) { return t.name == want.name; })) {
            known.push_back(want);
            rebuild = true;
        }
    }
    if (trusted && !rebuild) {
        // Taken from the stamp's deleted count, so a trusted open never scans the table.
        live_ = static_cast<std::int64_t>(dbf_->recordCount()) - mdx_->stamp().deletedCount;
        return;
    }
    // Nothing to rebuild from: a writable table whose header claims an index fails, otherwise the
    // table opens with no index.
    if (known.empty()) {
        mdx_.reset();
        if (writable_ && dbf_->hasIndexFlag())
            throw Error(ErrorKind::Damaged, indexPath_,
                        "production index is missing or damaged and its tags are unknown");
        indexPath_.clear();
        return;
    }
    rebuildIndex(known);
}

// Only tags with a bound expression appear, so tags skipped during a read-only open are left out.
std::vector<TagDef> TableStore::tagDefs() const {
    std::vector<TagDef> defs;
    if (!mdx_) return defs;
    for (const auto& tag : mdx_->tags())
        if (tag->expression())
            defs.push_back(
                TagDef{tag->name(), tag->expressionText(), tag->descending(), tag->unique()});
    return defs;
}

// Writable: the index is built into a .tmp file, synced and renamed over the old one; a failure
// removes the temporary file and leaves mdx_ as it was. Read-only: the index lives in an anonymous
// file, and indexOnDisk_ false keeps beginChange and flush from touching it. Afterwards the
// generation rises, expressions are rebound, live_ comes from the builder's deleted count, and a
// writable index is stamped so the next open trusts it.
void TableStore::rebuildIndex(const std::vector<TagDef>& tags) {
    if (indexPath_.empty()) indexPath_ = (fs::path(path_).replace_extension(".mdx")).string();
    IndexBuilder::checkTags(tags, dbf_->fields(), dbf_->offsets(), indexPath_);
    // The new index is built beside the old one, which stays in use when
    // building fails (a full disk, say).
    std::uint32_t deleted;
    std::unique_ptr<MdxFile> fresh;
    if (writable_) {
        std::vector<std::string> keyFields;
        for (const auto& t : tags) {
            KeyExpression e(t.expression, dbf_->fields(), dbf_->offsets(), indexPath_);
            if (!e.singleField().empty()) keyFields.push_back(e.singleField());
        }
        dbf_->setIndexFlags(true, keyFields);
        const std::string temp = indexPath_ + ".tmp";
        std::error_code ec;
        try {
            FileHandle out(temp, true, true);
            deleted = IndexBuilder::build(out, *dbf_, tags);
            out.sync();
        } catch (...) {
            fs::remove(temp, ec);
            throw;
        }
        // A rename within one folder swaps the index in one step, so the old file is replaced
        // whole, never half written.
        fs::rename(temp, indexPath_, ec);
        if (ec) {
            fs::remove(temp, ec);
            throw Error(ErrorKind::Io, indexPath_,
                        "cannot replace the index (" + ec.message() + ")");
        }
        fresh = std::make_unique<MdxFile>(FileHandle(indexPath_, true), Engine::indexCacheBlocks());
        indexOnDisk_ = true;
    } else {
        FileHandle out = FileHandle::anonymous(indexPath_);
        deleted = IndexBuilder::build(out, *dbf_, tags);
        fresh = std::make_unique<MdxFile>(std::move(out), Engine::indexCacheBlocks());
        indexOnDisk_ = false;
    }
    mdx_ = std::move(fresh);
    ++indexGeneration_;
    for (const auto& tag : mdx_->tags())
        tag->bindExpression(std::make_unique<KeyExpression>(tag->expressionText(), dbf_->fields(),
                                                            dbf_->offsets(), indexPath_));
    live_ = static_cast<std::int64_t>(dbf_->recordCount()) - deleted;
    indexBroken_ = false;
    if (writable_) mdx_->flush(currentStamp());
    changed_ = false;
    bump();
}

// Lazy: the first call scans records in chunks of about 1 MiB (record length 100 gives 10485
// records per read; a record over 1 MiB gives 1) and counts those whose first byte is not '*'.
// Records are numbered from 1.
std::uint32_t TableStore::liveCount() {
    if (live_ < 0) {
        const std::uint32_t records = dbf_->recordCount();
        const int length = dbf_->recordLength();
        const std::uint32_t chunk =
            std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(length));
        std::vector<char> buffer(std::size_t(chunk) * length);
        std::int64_t live = 0;
        for (std::uint32_t first = 1; first <= records; first += chunk) {
            std::uint32_t n = std::min(chunk, records - first + 1);
            dbf_->readRecords(first, n, buffer.data());
            for (std::uint32_t i = 0; i < n; ++i)
                if (buffer[std::size_t(i) * length] != '*') ++live;
        }
        live_ = live;
    }
    return static_cast<std::uint32_t>(live_);
}

void TableStore::adjustLive(int delta) {
    // While the count is unknown (-1) deltas are dropped, since the next scan counts afresh.
    if (live_ >= 0) live_ += delta;
}

void TableStore::beginChange() {
    if (!writable_) throw Error(ErrorKind::ReadOnly, path_, "table is opened read-only");
    if (mdx_ && indexOnDisk_) mdx_->beginChange();
    changed_ = true;
}

// Pending appends are flushed on every call; the stamp is written only after a change and never
// for a broken index, which keeps its changing mark and is rebuilt at the next open.
void TableStore::flush() {
    if (!writable_ || !dbf_) return;  // a table that failed to open has nothing to write
    dbf_->flushAppends();
    if (!changed_) return;
    if (mdx_ && indexOnDisk_ && !indexBroken_) mdx_->flush(currentStamp());
    changed_ = false;
}

// Order matters: pending data is flushed first, the new file renamed over the table, reopened and
// locked again, then the registry entry is moved to the new inode so acquire on the path still
// finds this store. live_ is reset so the next liveCount rescans.
void TableStore::replaceTableFile(const std::string& newFile) {
    flush();
    std::error_code ec;
    fs::rename(newFile, path_, ec);
    if (ec) throw Error(ErrorKind::Io, path_, "cannot replace the table (" + ec.message() + ")");
    auto fresh = std::make_unique<DbfFile>(path_, true);
    dbf_ = std::move(fresh);  // closes the old file and with it the old lock
    lock();
    auto& stores = registry();
    auto it = stores.find({device_, inode_});
    std::weak_ptr<TableStore> self;
    if (it != stores.end()) {
        self = it->second;
        stores.erase(it);
    }
    Key key;
    if (fileKey(path_, key)) {
        device_ = key.first;
        inode_ = key.second;
        // Keeps the same weak pointer under the new key; if no entry was found it stores an empty
        // one.
        stores[key] = self;
    }
    live_ = -1;
    bump();
}

}  // namespace kq::dbase
