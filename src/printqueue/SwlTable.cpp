/*
 * Keeps the SWL list in a dBase file. Opening creates the file from the fixed field list when it
 * is missing, checks that each listed field exists as a character field, packs away deleted rows
 * and holds the table exclusively until closing or destruction. Every row access goes through
 * table(), which throws while the list is closed. rowCount() and records() return 0 and empty
 * instead.
 */
#include "printqueue/SwlTable.h"

#include <filesystem>

#include "core/Error.h"
#include "dbase/Table.h"

namespace kq::printqueue {

namespace fs = std::filesystem;

const std::vector<SwlField>& SwlTable::fields() {
    // Built once on first use; these names and widths define a newly created file.
    static const std::vector<SwlField> f = {
        {"HRDC", 16, "Heard"},     {"DATE", 8, "Date"},     {"TIME", 4, "Time"},
        {"BAND", 6, "Band"},       {"MODE", 8, "Mode"},     {"SUBM", 20, "Sub Mode"},
        {"MYCALL", 16, "My Call"}, {"COMM", 60, "Comment"},
    };
    return f;
}

int SwlTable::fieldWidth(std::string_view name) {
    for (const auto& f : fields())
        if (f.name == name) return f.width;
    // 0 for a name that is not in the list.
    return 0;
}

SwlTable::SwlTable(const std::string& programFolder)
    : path_((fs::path(programFolder) / kFileName).string()) {}

SwlTable::~SwlTable() { closeSWLTable(); }

bool SwlTable::isOpen() const { return table_ && table_->isOpen(); }

dbase::Table& SwlTable::table() {
    if (!isOpen()) throw core::Error(path_ + ": the SWL list is not open");
    return *table_;
}

const dbase::Table& SwlTable::table() const {
    if (!isOpen()) throw core::Error(path_ + ": the SWL list is not open");
    return *table_;
}

bool SwlTable::openSWLTable() {
    if (isOpen()) return true;
    lastError_.clear();
    try {
        std::error_code ec;
        // An existence check that fails also counts as missing, so creation is tried.
        if (!fs::exists(path_, ec)) {
            std::vector<dbase::FieldDef> defs;
            for (const auto& f : fields())
                defs.push_back(dbase::FieldDef::character(f.name, f.width));
            dbase::Table::create(path_, defs);
        }
        dbase::OpenOptions o;
        o.fileName = path_;
        o.exclusive = true;
        auto t = std::make_unique<dbase::Table>(o);
        // Another file of this name would take rows it cannot hold.
        for (const auto& f : fields())
            if (!t->hasField(f.name) || t->fieldType(f.name) != dbase::FieldType::Character)
                throw core::Error(path_ + ": not an SWL list (field " + f.name + " is missing)");
        // Packing here removes the rows deleted while the list was last open, such as those turned
        // into labels.
        t->pack();
        table_ = std::move(t);
        return true;
    } catch (const std::exception& e) {
        // Any failure, including the field check, leaves the list closed and the message in
        // lastError_.
        table_.reset();
        lastError_ = e.what();
        return false;
    }
}

void SwlTable::closeSWLTable() {
    if (table_) table_->close();
    table_.reset();
}

void SwlTable::clearSWLTable() {
    // Row by row: the engine's exclusive deleteAll keeps the old row count
    // of a table without index. The next opening packs the file.
    auto& t = table();
    // There is no next() here: the loop stops once the deletions leave the cursor at eof.
    for (t.first(); !t.eof();) t.deleteRecord();
}

std::uint32_t SwlTable::rowCount() const { return isOpen() ? table_->recordCount() : 0; }

std::vector<std::uint32_t> SwlTable::records() const {
    std::vector<std::uint32_t> recs;
    if (!isOpen()) return recs;
    // Physical order is the list order; deleted rows are skipped.
    auto& t = *table_;
    // The cursor goes back where it was only when its bookmark still points at a row.
    const auto here = t.bookmark();
    for (t.first(); !t.eof(); t.next()) recs.push_back(t.recNo());
    if (here.isValid() && t.bookmarkValid(here)) t.gotoBookmark(here);
    return recs;
}

void SwlTable::addHeardQso(const SwlHeardQso& qso) {
    auto& t = table();
    t.append();
    try {
        t.setField("HRDC", qso.call);
        t.setField("DATE", qso.date);
        t.setField("TIME", qso.time);
        t.setField("BAND", qso.band);
        t.setField("MODE", qso.mode);
        t.setField("SUBM", std::string_view(qso.subm).substr(0, kSubmodeWritten));
        t.setField("MYCALL", qso.ownCall);
        t.post();
    } catch (...) {
        // Cancelling the pending append leaves no half-filled row behind before the error is
        // rethrown.
        t.cancel();
        throw;
    }
}

}  // namespace kq::printqueue
