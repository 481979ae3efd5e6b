// Other programs' tables: FoxPro / Visual FoxPro and dBase 7 field types,
// opened read-only. The files are assembled here byte by byte so that each
// layout detail is visible.
#include <cstring>
#include <fstream>

#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// One column of the one-record table built by buildTable: the descriptor's name, type letter and
// width, and the raw bytes stored for it. buildTable pads value with spaces to width, or cuts it
// short.
struct RawField {
    std::string name;
    char type;
    int width;
    std::string value;  // the stored bytes of the one record
};

// Writes v in little-endian order into four bytes that already exist at offset at. The string is
// never grown, so b must already be at least at + 4 long.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Keeps the low `bytes` bytes of v, most significant first, and drops the higher ones. For
// example, bigEndian(0x0102, 2) gives the bytes 01 02.
std::string bigEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i));
    return out;
}
// Keeps the low `bytes` bytes of v, least significant first. For example, littleEndian(7, 4) gives
// 07 00 00 00.
std::string littleEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
}
// dBase 7 keeps doubles byte-sortable: sign bit set for positive values.
std::string sortableDouble(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Negative values are inverted completely, so a larger magnitude sorts lower and every
    // negative stays below every positive. For example, -0.25 (0xBFD0000000000000) becomes
    // 0x402FFFFFFFFFFFFF. Since -0.0 >= 0 is true, it takes the positive branch.
    bits = d >= 0 ? bits | 0x8000000000000000ull : ~bits;
    return bigEndian(bits, 8);
}

// One-record table of the given version; level 7 uses 48-byte descriptors.
std::string buildTable(unsigned char version, const std::vector<RawField>& fields,
                       bool deleted = false) {
    const bool seven = version == 0x04;
    const bool vfp = version == 0x30;
    const int descriptor = seven ? 48 : 32;
    // Field descriptors start at byte 68 in a level 7 header and at byte 32 otherwise.
    const int first = seven ? 68 : 32;
    // The header holds the descriptors, one terminator byte and, for Visual FoxPro, 263 more zero
    // bytes. For example, 10 FoxPro fields give 32 + 320 + 1 + 263 = 616, and 6 level 7 fields
    // give 68 + 288 + 1 = 357.
    const int headerLength =
        first + descriptor * static_cast<int>(fields.size()) + 1 + (vfp ? 263 : 0);
    // The record length starts at 1 for the deletion flag. For example, the two-field old table
    // gives 1 + 8 + 10 = 19.
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.width;
    std::string b(static_cast<std::size_t>(headerLength), '\0');
    b[0] = static_cast<char>(version);
    b[1] = 124;
    b[2] = 3;
    b[3] = 15;
    // Record count 1, then the header and record lengths as 16-bit little-endian values at offsets
    // 8 and 10.
    put32(b, 4, 1);
    b[8] = static_cast<char>(headerLength & 0xFF);
    b[9] = static_cast<char>(headerLength >> 8);
    b[10] = static_cast<char>(recordLength & 0xFF);
    b[11] = static_cast<char>(recordLength >> 8);
    b[29] = 0x03;
    std::size_t at = static_cast<std::size_t>(first);
    for (const auto& f : fields) {
        // The name is copied without a terminator; the zero-filled header supplies the trailing
        // NULs. The type and width sit at offsets 32 and 33 of a level 7 descriptor and at 11 and
        // 16 otherwise, and the decimal count stays zero.
        std::memcpy(&b[at], f.name.data(), f.name.size());
        b[at + (seven ? 32 : 11)] = f.type;
        b[at + (seven ? 33 : 16)] = static_cast<char>(f.width);
        at += static_cast<std::size_t>(descriptor);
    }
    // 0x0D closes the descriptor list. For FoxPro the 263 zero bytes follow it, still inside
    // headerLength.
    b[at] = 0x0D;
    // The record's deletion flag is '*' when deleted and a space otherwise.
    b += deleted ? '*' : ' ';
    for (const auto& f : fields) {
        std::string v = f.value;
        v.resize(static_cast<std::size_t>(f.width), ' ');
        b += v;
    }
    // 0x1A follows the single record as the end-of-file mark.
    b += '\x1A';
    return b;
}

constexpr std::uint32_t kJulian20240315 = 2460385;
// Milliseconds past midnight: (13*3600 + 45*60 + 30) * 1000 = 49,530,000.
constexpr std::uint32_t kMs134530 = (13 * 3600 + 45 * 60 + 30) * 1000;

struct Expect {
    const char* field;
    FieldType type;
    const char* text;
};

// Positions on the single record, then checks each expected field's type and fieldText. The field
// name is streamed into each failure message.
void expectFields(const std::string& path, const std::vector<Expect>& expected) {
    Table t(openOptions(path, "", false, true));
    // The dBase 7 table is accepted through its level, the FoxPro one through isForeign.
    EXPECT_TRUE(t.isForeign() || t.level() == 7);
    ASSERT_EQ(t.recordCount(), 1u);
    t.first();
    for (const auto& e : expected) {
        EXPECT_EQ(t.fieldType(e.field), e.type) << e.field;
        EXPECT_EQ(t.fieldText(e.field), e.text) << e.field;
    }
}

TEST(ForeignTables, VisualFoxProFieldTypes) {
    TempFolder dir;
    double price = 12.5;
    std::string priceBytes(8, '\0');
    std::memcpy(priceBytes.data(), &price, 8);
    const std::string path = dir.file("hamlog.dbf");
    // STAMP is the day number then the milliseconds, both little-endian, and all zeros reads as
    // empty. FEE is an 8-byte integer scaled by 10000, so 123450 shows as 12.3450. PRICE is the
    // host's raw double bytes, and QSL '?' is a null logical.
    std::ofstream(path, std::ios::binary) << buildTable(
        0x30, {{"CALLSIGN", 'C', 10, "OH2BH"},
               {"DATUM", 'D', 8, "20240315"},
               {"STAMP", 'T', 8, littleEndian(kJulian20240315, 4) + littleEndian(kMs134530, 4)},
               {"NOSTAMP", 'T', 8, std::string(8, '\0')},
               {"NR", 'I', 4, littleEndian(static_cast<std::uint32_t>(-42), 4)},
               {"FREQ", 'N', 8, "  14.025"},
               {"PRICE", 'B', 8, priceBytes},
               {"FEE", 'Y', 8, littleEndian(123450, 8)},
               {"QSL", 'L', 1, "?"},
               {"NOTES", 'M', 4, littleEndian(7, 4)}});
    expectFields(path, {{"CALLSIGN", FieldType::Character, "OH2BH"},
                        {"DATUM", FieldType::Date, "20240315"},
                        {"STAMP", FieldType::DateTime, "20240315 13:45:30"},
                        {"NOSTAMP", FieldType::DateTime, ""},
                        {"NR", FieldType::Integer, "-42"},
                        {"FREQ", FieldType::Numeric, "14.025"},
                        {"PRICE", FieldType::Double, "12.5"},
                        {"FEE", FieldType::Currency, "12.3450"},
                        {"QSL", FieldType::Logical, ""},
                        {"NOTES", FieldType::Memo, ""}});
    {
        Table t(openOptions(path, "", false, true));
        // fieldDate gives only the day part of the datetime.
        EXPECT_EQ(t.fieldDate("STAMP"), "20240315");
        EXPECT_TRUE(t.fieldIsNull("QSL"));
    }
    // Opening with default options must throw ReadOnly, naming the file.
    try {
        Table writable(openOptions(path));
        FAIL() << "a FoxPro table was opened for writing";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ReadOnly);
        EXPECT_EQ(e.file(), path);
    }
}

TEST(ForeignTables, DBaseSevenFieldTypes) {
    TempFolder dir;
    // Days past 1721425 times 86400000 ms, plus the time of day; the result is stored
    // byte-sortable.
    const double ms = (static_cast<double>(kJulian20240315) - 1721425.0) * 86400000.0 + kMs134530;
    const std::string path = dir.file("seven.dbf");
    std::ofstream(path, std::ios::binary) << buildTable(
        0x04, {{"LONGFIELDNAME_CALL", 'C', 10, "9A1A"},
               {"STAMP", '@', 8, sortableDouble(ms)},
               {"COUNT", 'I', 4, bigEndian(5 ^ 0x80000000u, 4)},
               {"NEGATIVE", 'I', 4, bigEndian(static_cast<std::uint32_t>(-3) ^ 0x80000000u, 4)},
               {"RATIO", 'O', 8, sortableDouble(-0.25)},
               {"DONE", 'L', 1, "T"}});
    expectFields(path, {{"LONGFIELDNAME_CALL", FieldType::Character, "9A1A"},
                        {"STAMP", FieldType::DateTime, "20240315 13:45:30"},
                        {"COUNT", FieldType::Integer, "5"},
                        {"NEGATIVE", FieldType::Integer, "-3"},
                        {"RATIO", FieldType::Double, "-0.25"},
                        {"DONE", FieldType::Logical, "T"}});
}

TEST(ForeignTables, DBaseThreeTableAndDeletedRecord) {
    TempFolder dir;
    const std::string path = dir.file("old.dbf");
    std::ofstream(path, std::ios::binary)
        << buildTable(0x83, {{"CALL", 'C', 8, "W1AW"}, {"MEMO", 'M', 10, ""}}, true);
    Table t(openOptions(path, "", false, true));
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_EQ(t.physicalRecordCount(), 1u);
    t.first();
    EXPECT_TRUE(t.eof());
}

}  // namespace
}  // namespace kq::dbase::test
