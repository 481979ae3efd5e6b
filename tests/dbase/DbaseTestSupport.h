/*
 * Describes the dBase tables used in the tests as FieldDef and TagDef lists, and adds helpers to
 * open, fill and read a Table. A test passes a field list and a tag list to Table::create, opens
 * the file with openOptions, then fills and reads it with appendQso and column. Both helpers rely
 * on Table's append, setField and post sequence and on its first, next and eof cursor walk.
 */
#pragma once
// The tables of KQ as dBase field lists and helpers to fill and read them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbase/Table.h"
#include "support/TempFolder.h"

namespace kq::dbase::test {

using kq::test::TempFolder;

// The QSO table of a log: 18 fields, 182-byte records.
inline std::vector<FieldDef> logFields() {
    // The true argument marks CALL, DATE and TIME as fields that post refuses when empty.
    return {FieldDef::character("CALL", 16, true), FieldDef::character("DATE", 8, true),
            FieldDef::character("TIME", 4, true),  FieldDef::character("BAND", 6),
            FieldDef::character("MODE", 8),        FieldDef::character("SUBM", 12),
            FieldDef::character("RSTS", 6),        FieldDef::character("RSTR", 6),
            FieldDef::character("QSLS", 1),        FieldDef::character("QSLR", 1),
            FieldDef::character("QMGR", 16),       FieldDef::character("DATS", 8),
            FieldDef::character("DATR", 8),        FieldDef::character("COMM", 60),
            FieldDef::character("FREQ", 12),       FieldDef::character("DXCC", 6),
            FieldDef::character("XBND", 2),        FieldDef::logical("MARK")};
}

inline std::vector<TagDef> logTags() {
    // DATETIME orders by the joined DATE and TIME text, so 8-digit dates and 4-digit times sort in
    // time order.
    return {TagDef::field("CALL"), TagDef::onExpression("DATETIME", "DATE+TIME")};
}

// The manager table with its joined-key tag.
inline std::vector<FieldDef> managerFields() {
    return {FieldDef::character("CALL", 16, true), FieldDef::character("MGR", 16, true),
            FieldDef::character("DATEFROM", 8),    FieldDef::character("DATETO", 8),
            FieldDef::character("MODE", 8),        FieldDef::character("BAND", 6),
            FieldDef::character("STATUS", 1),      FieldDef::character("ADDRESS", 1)};
}

inline std::vector<TagDef> managerTags() {
    // The CALL tag joins CALL, DATEFROM and MGR, the three fields on which the manager import
    // matches entries.
    return {TagDef::onExpression("CALL", "CALL+DATEFROM+MGR"), TagDef::field("MGR")};
}

// The print queue: 234 character fields, 3,924 bytes of field data.
inline std::vector<FieldDef> printQueueFields() {
    // Counts traced: 6 header fields, 18 lines A to R of 12 fields each (216), 9 footers and 3
    // extras make 234 fields. The widths are 102 + 18 × 177 + 576 + 60 = 3924 bytes.
    std::vector<FieldDef> f = {
        FieldDef::character("INDEXB", 20, true), FieldDef::character("INDEXD", 20),
        FieldDef::character("HISCALL", 20),      FieldDef::character("MANAGER", 20),
        FieldDef::character("MYCALL", 20),       FieldDef::character("NUMQSOS", 2)};
    const std::pair<const char*, int> group[] = {
        {"_DATE", 18}, {"_TIME", 5},  {"_BAND", 8},  {"_MODE", 8}, {"_SUBM", 12}, {"_RSTS", 6},
        {"_RSTR", 6},  {"_COMM", 60}, {"_FREQ", 12}, {"_PSEQ", 6}, {"_HRDC", 16}, {"_XTRA", 20}};
    // Each line's fields are named by its letter plus a suffix, from A_DATE to R_XTRA.
    for (char line = 'A'; line <= 'R'; ++line)
        for (const auto& [suffix, width] : group)
            f.push_back(FieldDef::character(std::string(1, line) + suffix, width));
    for (int i = 1; i <= 9; ++i) f.push_back(FieldDef::character("FOOTER" + std::to_string(i), 64));
    for (int i = 1; i <= 3; ++i) f.push_back(FieldDef::character("XTRA" + std::to_string(i), 20));
    return f;
}

inline std::vector<TagDef> printQueueTags() {
    return {TagDef::field("INDEXB"), TagDef::field("INDEXD"),
            TagDef::onExpression("INDEXA", "HISCALL+MANAGER+MYCALL")};
}

// exclusive and readOnly default to false, which gives a shared, writable open. An empty tag sets
// no active tag.
inline OpenOptions openOptions(const std::string& path, const std::string& tag = "",
                               bool exclusive = false, bool readOnly = false) {
    OpenOptions o;
    o.fileName = path;
    o.activeTag = tag;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    return o;
}

// Sets only the five fields the log tests look at and posts at once, so each call adds one
// finished record. BAND and MODE default to 20m and CW.
inline void appendQso(Table& t, const std::string& call, const std::string& date,
                      const std::string& time, const std::string& band = "20m",
                      const std::string& mode = "CW") {
    t.append();
    t.setField("CALL", call);
    t.setField("DATE", date);
    t.setField("TIME", time);
    t.setField("BAND", band);
    t.setField("MODE", mode);
    t.post();
}

// Values of one field over the visible records in the current order.
inline std::vector<std::string> column(Table& t, const std::string& field) {
    std::vector<std::string> values;
    // Walks the table's own cursor, so afterwards the table stands at eof.
    for (t.first(); !t.eof(); t.next()) values.push_back(t.fieldText(field));
    return values;
}

}  // namespace kq::dbase::test
