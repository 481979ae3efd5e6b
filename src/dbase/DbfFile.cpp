/*
 * Reads, creates and updates a dBase-style table file: a fixed header, field descriptors ended by
 * a terminator byte, then fixed-length records followed by an end-of-file marker. create validates
 * a field list and writes the header of an empty table; the constructor parses an existing header
 * into fields_, offsets_, the counts and the dialect flags. Appends either write record, marker
 * and count at once, or collect in pending_ while deferring and go out through flushAppends.
 * writeRecord, truncateTo, reloadCount and file() flush first, so they work on the whole table on
 * disk. writeCountAndDate and touchDate keep date_ and the header date in step, through the header
 * mapping when one exists.
 */
#include "dbase/DbfFile.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "dbase/AsciiTextInternal.h"
#include "dbase/ByteOrder.h"
#include "dbase/Error.h"

namespace kq::dbase {

namespace {

// Bytes per field descriptor below level 7; at level 7 descriptors take kDescriptor7 bytes and
// start at kHeader7 instead of 32.
constexpr int kDescriptor = 32;
constexpr int kDescriptor7 = 48;
constexpr int kHeader7 = 68;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kDeferredChunk = std::size_t(4) << 20;  // bytes per deferred write
// A reserved descriptor byte where we keep the required flag of a field;
// other readers ignore it.
constexpr int kRequiredByte = 30;
// Level-7 position of the same flag inside the longer descriptor.
constexpr int kRequiredByte7 = 36;

// Fills out with three header date bytes: years since 1900, month 1 to 12 and day of month.
void today(unsigned char out[3]) {
    // Posts come by the hundred thousand; the local date is looked up again
    // only when the clock has moved on to another minute.
    static std::time_t cachedMinute = -1;
    static unsigned char cached[3];
    const std::time_t now = std::time(nullptr);
    // Compares whole minutes since the epoch; the first call always refreshes because cachedMinute
    // starts at -1.
    if (now / 60 != cachedMinute) {
        std::tm local{};
        localtime_r(&now, &local);
        cached[0] = static_cast<unsigned char>(local.tm_year);  // year - 1900
        cached[1] = static_cast<unsigned char>(local.tm_mon + 1);
        cached[2] = static_cast<unsigned char>(local.tm_mday);
        cachedMinute = now / 60;
    }
    std::copy_n(cached, 3, out);
}

// The same letter can mean different types by dialect: 'B' is a Double in FoxPro tables and a Memo
// otherwise, 'T' is DateTime only for FoxPro and '@' only at level 7.
FieldType typeOf(char letter, bool fox, bool level7) {
    switch (letter) {
        case 'C':
            return FieldType::Character;
        case 'L':
            return FieldType::Logical;
        case 'N':
        case 'F':
            return FieldType::Numeric;
        case 'D':
            return FieldType::Date;
        case 'T':
            return fox ? FieldType::DateTime : FieldType::Other;
        case '@':
            return level7 ? FieldType::DateTime : FieldType::Other;
        case 'I':
        case '+':
            return FieldType::Integer;
        case 'O':
            return FieldType::Double;
        case 'B':
            return fox ? FieldType::Double : FieldType::Memo;
        case 'Y':
            return FieldType::Currency;
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            return FieldType::Memo;
        default:
            return FieldType::Other;
    }
}

// Accepts 1 to maxLength characters, each passing isalnum or being an underscore; the lambda takes
// unsigned char so bytes above 127 stay valid input for isalnum.
bool validName(const std::string& name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

// The record length starts at 1 for the deletion flag; e.g. a Character(10) and a Logical field
// give 1 + 10 + 1 = 12 bytes.
void DbfFile::create(const std::string& path, const std::vector<FieldDef>& fields, int level,
                     bool hasIndex) {
    if (level < 3 || level > 7)
        throw Error(path, "unsupported table level " + std::to_string(level));
    if (fields.empty()) throw Error(path, "a table needs at least one field");
    const bool l7 = level == 7;
    int recordLength = 1;
    for (const auto& f : fields) {
        const std::string upper = detail::asciiUpper(f.name);
        // Names are checked after upper-casing, with a limit of 31 characters at level 7 and 10
        // below.
        if (!validName(upper, l7 ? 31 : 10))
            throw Error(path, "invalid field name \"" + f.name + "\"");
        for (const auto& g : fields)
            if (&g != &f && g.name == f.name)
                throw Error(path, "duplicate field name \"" + f.name + "\"");
        if (f.type != FieldType::Character && f.type != FieldType::Logical &&
            f.type != FieldType::Numeric && f.type != FieldType::Date)
            throw Error(path,
                        "field " + f.name +
                            ": only character, logical, numeric and date fields can be created");
        // storedWidth forces 1 for logical and 8 for date fields, so only character and numeric
        // widths come from the caller.
        const int width = f.storedWidth();
        if (width < 1 || width > 254)
            throw Error(path, "field " + f.name + ": width must be 1 to 254");
        recordLength += width;
    }
    // The header keeps the record length in two bytes.
    if (recordLength > 65535) throw Error(path, "record is too long");

    const int descriptor = l7 ? kDescriptor7 : kDescriptor;
    // Prefix, one descriptor per field, one terminator byte; e.g. three fields at level 4 give 32
    // + 3 * 32 + 1 = 129.
    const int headerLength =
        (l7 ? kHeader7 : 32) + descriptor * static_cast<int>(fields.size()) + 1;
    // One byte past headerLength holds the end-of-file marker of the empty record area; every byte
    // not set below stays zero.
    std::string header(static_cast<std::size_t>(headerLength) + 1, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    h[0] = l7 ? 0x04 : 0x03;
    today(h + 1);
    // Count zero, then header and record lengths, the same fields parse reads back with le32 and
    // le16.
    bytes::put32(h + 4, 0);
    bytes::put16(h + 8, static_cast<std::uint16_t>(headerLength));
    bytes::put16(h + 10, static_cast<std::uint16_t>(recordLength));
    // parse takes a 0x03 table as level 3 only when both this index byte and the language driver
    // byte are zero.
    h[28] = hasIndex ? 1 : 0;
    h[29] = level == 3 ? 0 : kLanguageDriver;
    // The language driver name sits at offset 32, inside the longer level-7 header prefix.
    if (l7) std::copy_n("DBWINUS0", 8, header.begin() + 32);
    unsigned char* d = h + (l7 ? kHeader7 : 32);
    for (const auto& f : fields) {
        const std::string upper = detail::asciiUpper(f.name);
        // Names are shorter than their slot (at most 10 of 11 bytes, 31 of 32), so the zero bytes
        // left after them end the name.
        std::copy(upper.begin(), upper.end(), d);
        const int width = f.storedWidth();
        const char letter = f.type == FieldType::Logical   ? 'L'
                            : f.type == FieldType::Date    ? 'D'
                            : f.type == FieldType::Numeric ? 'N'
                                                           : 'C';
        d[l7 ? 32 : 11] = static_cast<unsigned char>(letter);
        d[l7 ? 33 : 16] = static_cast<unsigned char>(width);
        d[l7 ? 34 : 17] = static_cast<unsigned char>(f.type == FieldType::Numeric ? f.decimals : 0);
        if (f.required) d[l7 ? kRequiredByte7 : kRequiredByte] = 1;
        d += descriptor;
    }
    *d = static_cast<unsigned char>(kTerminator);
    // The terminator was written at headerLength - 1 just above; the marker follows it because
    // there are no records yet.
    header[static_cast<std::size_t>(headerLength)] = kEndOfFile;
    FileHandle out(path, true, true);
    out.writeAt(0, header.data(), header.size());
}

// The header mapping is only tried for writable tables in a writable format; when it fails,
// writeCountAndDate and touchDate fall back to writeAt.
DbfFile::DbfFile(const std::string& path, bool writable) : file_(path, writable) {
    parse();
    if (writable && writableFormat_) {
        void* map = ::mmap(nullptr, 32, PROT_READ | PROT_WRITE, MAP_SHARED, file_.fd(), 0);
        if (map != MAP_FAILED) mappedHeader_ = static_cast<unsigned char*>(map);
    }
}

DbfFile::~DbfFile() {
    // flushAppends can throw, and an exception leaving a destructor would end the program.
    try {
        flushAppends();
    } catch (...) {
        // the owner flushes before closing and reports failures there
    }
    if (mappedHeader_) ::munmap(mappedHeader_, 32);
}

void DbfFile::parse() {
    const std::string& path = file_.path();
    const std::uint64_t size = file_.size();
    unsigned char h[kHeader7];
    // Needs only the 32-byte prefix here; the level-7 part is reread with the whole header below.
    if (size < 32 || file_.readAt(0, h, sizeof h) < 32)
        throw Error(ErrorKind::Damaged, path, "not a dBase table (file shorter than its header)");
    version_ = h[0];
    // The version byte sets the dialect: writableFormat_ for tables this class may write, fox_ for
    // FoxPro types and widths, level7_ for the longer layout.
    switch (version_) {
        case 0x03:
        case 0x83:
        case 0x8B:
            // Level 3 only when neither index flag nor language driver is set; 0x8B always counts
            // as level 4.
            level_ = h[29] == 0 && h[28] == 0 && version_ != 0x8B ? 3 : 4;
            writableFormat_ = true;
            break;
        case 0x04:
        case 0x8C:
            level_ = 7;
            level7_ = true;
            writableFormat_ = true;
            break;
        case 0x02:
        case 0xFB:
        case 0xF5:
        case 0x30:
        case 0x31:
        case 0x32:
            // writableFormat_ stays false here and in the next group, so these tables are never
            // mapped for writing.
            level_ = 0;
            fox_ = true;
            break;
        case 0x43:
        case 0x63:
        case 0xCB:
        case 0x8E:
            level_ = 4;
            break;
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", version_);
            throw Error(ErrorKind::Damaged, path,
                        std::string("not a dBase table (version byte ") + hex + ")");
        }
    }
    std::copy_n(h + 1, 3, date_);
    recordCount_ = bytes::le32(h + 4);
    headerLength_ = bytes::le16(h + 8);
    recordLength_ = bytes::le16(h + 10);
    // The index flag and, below, the encryption byte are ignored for FoxPro tables.
    mdxFlag_ = !fox_ && h[28] == 1;
    if (h[15] != 0 && !fox_) throw Error(ErrorKind::Damaged, path, "the table is encrypted");

    const int first = level7_ ? kHeader7 : 32;
    const int descriptor = level7_ ? kDescriptor7 : kDescriptor;
    // The header must hold at least the prefix plus a terminator and must fit in the file.
    if (headerLength_ < first + 1 || static_cast<std::uint64_t>(headerLength_) > size)
        throw Error(ErrorKind::Damaged, path,
                    "damaged header (header length " + std::to_string(headerLength_) + ")");
    if (recordLength_ < 1)
        throw Error(ErrorKind::Damaged, path, "damaged header (record length 0)");
    std::string header(static_cast<std::size_t>(headerLength_), '\0');
    file_.readExact(0, header.data(), header.size());
    const auto* all = reinterpret_cast<const unsigned char*>(header.data());
    int offset = 1;
    int pos = first;
    // Stops at the terminator or when another whole descriptor would pass headerLength_.
    for (; pos + descriptor <= headerLength_ && all[pos] != kTerminator; pos += descriptor) {
        const unsigned char* d = all + pos;
        const int nameLength = level7_ ? 32 : 11;
        // The name ends at the first NUL in its slot, or fills the slot; trailing blanks are
        // trimmed next.
        const std::string_view stored(reinterpret_cast<const char*>(d),
                                      std::find(d, d + nameLength, 0) - d);
        FieldDef f;
        f.name = std::string(detail::trimRight(stored));
        f.typeLetter = static_cast<char>(d[level7_ ? 32 : 11]);
        f.type = typeOf(f.typeLetter, fox_, level7_);
        f.width = d[level7_ ? 33 : 16];
        f.decimals = d[level7_ ? 34 : 17];
        // For FoxPro character fields the decimals byte is the high byte of the width: width byte
        // 44 and decimals 1 give 300.
        if (fox_ && f.type == FieldType::Character) {
            f.width += f.decimals * 256;
            f.decimals = 0;
        }
        // The required flag is only honoured outside FoxPro tables.
        f.required = d[level7_ ? kRequiredByte7 : kRequiredByte] == 1 && !fox_;
        if (f.name.empty() || f.width == 0)
            throw Error(ErrorKind::Damaged, path,
                        "damaged field descriptor " + std::to_string(fields_.size() + 1));
        // Each offset is 1 for the deletion flag plus the widths of the fields before it.
        offsets_.push_back(offset);
        offset += f.width;
        fields_.push_back(std::move(f));
    }
    if (fields_.empty())
        throw Error(ErrorKind::Damaged, path, "damaged header (no field descriptors)");
    // The widths plus the flag byte must add up to the stored record length exactly.
    if (offset != recordLength_)
        throw Error(ErrorKind::Damaged, path,
                    "record length " + std::to_string(recordLength_) +
                        " does not match its fields (" + std::to_string(offset) + " bytes)");
    // Computed in 64 bits so a large count times the record length cannot wrap; the message then
    // reports how many whole records the file holds.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(headerLength_) + std::uint64_t(recordCount_) * recordLength_;
    if (size < needed)
        throw Error(ErrorKind::Damaged, path,
                    "file is truncated: the header counts " + std::to_string(recordCount_) +
                        " records, the file holds " +
                        std::to_string((size - headerLength_) / recordLength_));
}

// Flushing first writes pending records and their count, so the count read back is not older than
// what this handle holds.
void DbfFile::reloadCount() {
    flushAppends();
    unsigned char h[8];
    file_.readExact(0, h, 8);
    recordCount_ = bytes::le32(h + 4);
}

void DbfFile::readRecord(std::uint32_t recNo, char* buffer) const { readRecords(recNo, 1, buffer); }

// Records up to onDisk come from the file in one read, the rest from pending_, where record
// flushedCount_ + 1 starts at offset 0. E.g. 100 on disk and 5 pending, first 99, count 4: records
// 99 and 100 from disk, 101 and 102 from pending_ at offsets 0 and recordLength_.
void DbfFile::readRecords(std::uint32_t first, std::uint32_t count, char* buffer) const {
    if (first < 1 || first + count - 1 > recordCount_)
        throw Error(file_.path(), "record " + std::to_string(first) + " does not exist");
    // Without deferring every record is on disk and pending_ is never read.
    const std::uint32_t onDisk = deferring_ ? flushedCount_ : recordCount_;
    std::uint32_t fromDisk = first <= onDisk ? std::min(count, onDisk - first + 1) : 0;
    if (fromDisk > 0)
        file_.readExact(headerLength_ + std::uint64_t(first - 1) * recordLength_, buffer,
                        std::size_t(fromDisk) * recordLength_);
    if (fromDisk < count) {
        const std::size_t at = std::size_t(first + fromDisk - 1 - onDisk) * recordLength_;
        std::copy_n(pending_.data() + at, std::size_t(count - fromDisk) * recordLength_,
                    buffer + std::size_t(fromDisk) * recordLength_);
    }
}

// The record may still be pending; flushing puts it on disk, where writeAt can overwrite it.
void DbfFile::writeRecord(std::uint32_t recNo, const char* buffer) {
    flushAppends();
    if (recNo < 1 || recNo > recordCount_)
        throw Error(file_.path(), "record " + std::to_string(recNo) + " does not exist");
    file_.writeAt(headerLength_ + std::uint64_t(recNo - 1) * recordLength_, buffer, recordLength_);
}

// Returns the new record count, which is the number of the appended record, e.g. 101 after 100
// records.
std::uint32_t DbfFile::appendRecord(const char* buffer) {
    if (deferring_) {
        pending_.append(buffer, static_cast<std::size_t>(recordLength_));
        ++recordCount_;
        if (pending_.size() >= kDeferredChunk) flushAppends();
        return recordCount_;
    }
    // Record and end-of-file marker first, the count last: a crash in
    // between leaves the old count and an intact table.
    appendBuffer_.assign(buffer, static_cast<std::size_t>(recordLength_));
    appendBuffer_.push_back(kEndOfFile);
    file_.writeAt(headerLength_ + std::uint64_t(recordCount_) * recordLength_, appendBuffer_.data(),
                  appendBuffer_.size());
    ++recordCount_;
    writeCountAndDate();
    return recordCount_;
}

// Turning on records the on-disk count as the base of pending_ and reserves one chunk plus one
// record and the marker, since a flush comes only after pending_ reaches the chunk size.
void DbfFile::deferAppends(bool on) {
    if (!on) flushAppends();
    if (on && !deferring_) {
        flushedCount_ = recordCount_;
        pending_.reserve(kDeferredChunk + recordLength_ + 1);
    }
    deferring_ = on;
}

void DbfFile::flushAppends() {
    // Nothing to do when not deferring or when no record is pending.
    if (!deferring_ || flushedCount_ == recordCount_) return;
    // Same order as a single append: records and marker, then the count.
    pending_.push_back(kEndOfFile);
    try {
        file_.writeAt(headerLength_ + std::uint64_t(flushedCount_) * recordLength_, pending_.data(),
                      pending_.size());
    } catch (...) {
        // Removing the marker again leaves pending_ holding only records, so a later flush adds a
        // single fresh marker.
        pending_.pop_back();
        throw;
    }
    pending_.clear();
    flushedCount_ = recordCount_;
    // Count and date are written only after the data write succeeded.
    writeCountAndDate();
}

// Builds header bytes 1 to 7: three date bytes, then the four-byte count. date_ is updated too, so
// touchDate sees the date as current.
void DbfFile::writeCountAndDate() {
    unsigned char h[7];
    today(h);
    std::copy_n(h, 3, date_);
    bytes::put32(h + 3, recordCount_);
    if (mappedHeader_)
        std::copy_n(h, sizeof h, mappedHeader_ + 1);
    else
        file_.writeAt(1, h, sizeof h);
}

void DbfFile::touchDate() {
    unsigned char now[3];
    today(now);
    // Most posts on the same day return here and write nothing.
    if (std::equal(now, now + 3, date_)) return;
    std::copy_n(now, 3, date_);
    if (mappedHeader_)
        std::copy_n(date_, 3, mappedHeader_ + 1);
    else
        file_.writeAt(1, date_, 3);
}

// Writes the index flag at header byte 28 and, in each descriptor, a byte that is 1 exactly when
// the field's name appears in keyFields; names compare exactly, case included.
void DbfFile::setIndexFlags(bool hasIndex, const std::vector<std::string>& keyFields) {
    unsigned char flag = hasIndex ? 1 : 0;
    file_.writeAt(28, &flag, 1);
    mdxFlag_ = hasIndex;
    const int first = level7_ ? kHeader7 : 32;
    const int descriptor = level7_ ? kDescriptor7 : kDescriptor;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        unsigned char on =
            std::find(keyFields.begin(), keyFields.end(), fields_[i].name) != keyFields.end() ? 1
                                                                                              : 0;
        // Byte 31 of a descriptor below level 7, byte 37 at level 7.
        file_.writeAt(first + descriptor * i + (level7_ ? 37 : 31), &on, 1);
    }
}

// E.g. header 129, record length 12, count 2: the marker goes to offset 153, and the file is cut
// to 154 bytes.
void DbfFile::truncateTo(std::uint32_t count) {
    flushAppends();
    const std::uint64_t end = headerLength_ + std::uint64_t(count) * recordLength_;
    const char eof = kEndOfFile;
    file_.writeAt(end, &eof, 1);
    file_.truncate(end + 1);
    recordCount_ = count;
    writeCountAndDate();
}

}  // namespace kq::dbase
