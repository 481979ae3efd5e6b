/*
 * Imports in two ways that end in the same Merger. importText parses every line into a staging
 * table first, so a broken line ends the import before the manager table is touched, and only then
 * walks the staged entries into the manager table. importDatabase merges each source record at
 * once. Merger looks each entry up by the full CALL key, edits the found record's address or
 * appends a new one, and counts the outcome in the shared ManagerImportResult. Both imports report
 * progress through report, poll Escape and leave the manager table on its first entry.
 */
#include "managers/ManagerListImport.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Cp1252Text.h"
#include "dbase/OpenOptions.h"
#include "dbase/Table.h"

namespace kq::managers {

namespace {

// These are the widths of the CALL and MGR fields (16) and of DATEFROM (8) in
// ManagerDatabase::fieldDefs.
constexpr std::size_t kCallWidth = 16, kDateWidth = 8;

std::string padded(const std::string& text, std::size_t width) {
    // The text is cut and blank-filled to the field width, as a fixed part of an index key:
    // "K1ABC" at 16 gives K1ABC followed by eleven blanks.
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Staging tags: the same call's entries together, as the merge walks them.
std::vector<dbase::TagDef> stagingTags() {
    return {dbase::TagDef::onExpression("CALL", "CALL+MGR+DATEFROM"), dbase::TagDef::field("MGR")};
}

std::string stagingPath(const ManagerDatabase& db) {
    return (std::filesystem::path(db.tablePath()).parent_path() / ManagerListImport::kStagingFile)
        .string();
}

// The staging table, deleted with its index whatever happens.
class Staging {
  public:
    explicit Staging(std::string path) : path_(std::move(path)) {}
    ~Staging() {
        try {
            table_.reset();
            dbase::Table::deleteTable(path_);
        } catch (...) {
            // A staging file left behind is replaced by the next import.
        }
    }
    dbase::Table& open() {
        dbase::Table::create(path_, ManagerDatabase::fieldDefs(), stagingTags());
        dbase::OpenOptions o;
        o.fileName = path_;
        o.activeTag = "CALL";
        o.exclusive = true;
        table_ = std::make_unique<dbase::Table>(o);
        // Appends are deferred; importText calls flush before it counts or walks the staged
        // records.
        table_->deferAppends(true);
        return *table_;
    }
    dbase::Table& table() { return *table_; }

  private:
    std::string path_;
    std::unique_ptr<dbase::Table> table_;
};

}  // namespace

// Copies entries into the manager table by the merge rule.
class ManagerListImport::Merger {
  public:
    Merger(dbase::Table& target, ManagerImportResult& result) : t_(target), result_(result) {
        // Any range left on the manager table is dropped and CALL is made active, so findKey
        // searches every entry by CALL+DATEFROM+MGR.
        t_.cancelRange();
        if (t_.activeTag() != "CALL") t_.setActiveTag("CALL");
    }

    void merge(const ManagerListEntry& e) {
        // Longer texts would be cut into another station's call.
        if (e.call.empty() || e.manager.empty() || e.call.size() > kCallWidth ||
            e.manager.size() > kCallWidth || e.dateFrom.size() > kDateWidth) {
            ++result_.skipped;
            return;
        }
        // The key is built as the CALL tag lays it out: K1ABC, 2003 and W1XYZ give "K1ABC" with
        // eleven blanks, "2003" with four blanks, then "W1XYZ". A hit means the same call, start
        // and manager, so only ADDRESS changes on an edit.
        const bool found =
            t_.findKey(padded(e.call, kCallWidth) + padded(e.dateFrom, kDateWidth) + e.manager);
        try {
            if (found) {
                t_.edit();
            } else {
                t_.append();
                t_.setField("CALL", e.call);
                t_.setField("MGR", e.manager);
                t_.setField("DATEFROM", e.dateFrom);
            }
            t_.setField("ADDRESS", e.address);
            t_.post();
            ++(found ? result_.updated : result_.appended);
        } catch (const dbase::Error& error) {
            // The unposted change is cancelled on every engine error; a refused required field
            // only counts as skipped, while any other kind ends the import.
            t_.cancel();
            if (error.kind() != dbase::ErrorKind::RequiredField) throw;
            ++result_.skipped;
        }
    }

  private:
    dbase::Table& t_;
    ManagerImportResult& result_;
};

ManagerListImport::ManagerListImport(ManagerDatabase& database, core::UserInterface& ui,
                                     ManagerListProgress progress)
    : db_(database), ui_(ui), progress_(std::move(progress)) {}

void ManagerListImport::report(int percent, const std::string& label) {
    // Each report is followed by processEvents, the only place where the imports hand control to
    // the window.
    if (progress_) progress_(percent, label);
    ui_.processEvents();
}

bool ManagerListImport::escape() { return ui_.escapePressed(); }

bool ManagerListImport::mergeStopped(std::uint32_t done, std::uint32_t chunk, int& step) {
    // There is one gauge step per chunk of records: with 250 staged entries the chunk is 2, so
    // every second record moves the gauge by one until it stops at 100.
    if (done % chunk != 0) return false;
    step = std::min(100, step + 1);
    report(step, std::to_string(db_.managerRecordCount()) + " Record(s)");
    return escape();
}

ManagerImportResult ManagerListImport::importText(const std::string& path) {
    ManagerImportResult result;
    dbase::Table* target = db_.table();
    if (!target) return result;
    ui_.forgetEscape();

    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size, needed for the percentage, is read along with the opening; either failure ends the
    // import with an error.
    if (!in || ec) {
        result.failed = true;
        ui_.error(path + ": the manager list could not be opened.");
        return result;
    }
    std::string line;
    auto readLine = [&]() -> bool {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    // An empty file is reported as unsupported, just like a first line whose layout detect cannot
    // tell.
    if (!readLine()) {
        in.close();
        ui_.message(core::MessageKind::Information, kUnsupported, core::ButtonOk);
        return result;
    }
    if (line.starts_with("\xef\xbb\xbf")) line.erase(0, 3);  // a UTF-8 mark before the list
    const auto format = ManagerListLine::detect(line);
    if (!format) {
        ui_.message(core::MessageKind::Information, kUnsupported, core::ButtonOk);
        return result;
    }

    // From here on, Staging's destructor deletes the staging files on every return and on every
    // exception.
    Staging staging(stagingPath(db_));
    try {
        dbase::Table& stage = staging.open();
        const int fCall = stage.fieldIndex("CALL"), fMgr = stage.fieldIndex("MGR"),
                  fFrom = stage.fieldIndex("DATEFROM"), fAdr = stage.fieldIndex("ADDRESS");
        std::uint64_t bytes = 0;
        int percent = 0;
        ManagerListEntry entry;
        std::string unread;
        do {
            ++result.linesRead;
            // Two bytes per line are counted for the CR LF the lines have lost; the percentage is
            // capped at 100, so LF-only files cannot overrun it.
            bytes += line.size() + 2;
            const auto outcome = ManagerListLine::parse(*format, line, entry, &unread);
            if (outcome == ManagerListLine::Outcome::Broken) {
                result.failed = true;
                ui_.error(path + ": line " + std::to_string(result.linesRead) +
                          " is not a manager list line (call,date,manager); nothing was "
                          "imported.");
                // A broken line returns before any merge, so the manager table keeps all its
                // entries as they were.
                return result;
            }
            if (outcome == ManagerListLine::Outcome::Skipped) {
                ++result.skipped;
            } else {
                stage.append();
                stage.setField(fCall, entry.call);
                stage.setField(fMgr, entry.manager);
                stage.setField(fFrom, entry.dateFrom);
                stage.setField(fAdr, entry.address);
                // Texts too long for the table are refused by the merge.
                if (entry.call.size() > kCallWidth || entry.manager.size() > kCallWidth ||
                    entry.dateFrom.size() > kDateWidth) {
                    // An over-long entry is cancelled here, before it is staged, and counted as
                    // skipped.
                    stage.cancel();
                    ++result.skipped;
                } else {
                    stage.post();
                    // A date that could not be read is noted only for an entry that was actually
                    // staged.
                    if (!unread.empty())
                        result.unreadDates.push_back("line " + std::to_string(result.linesRead) +
                                                     ": " + entry.call + " via " + entry.manager +
                                                     ", valid from \"" + unread + "\"");
                }
            }
            const int now =
                size ? static_cast<int>(std::min<std::uint64_t>(100, bytes * 100 / size)) : 100;
            if (now > percent) {
                percent = now;
                report(percent, std::to_string(result.linesRead));
                if (escape()) {
                    result.stopped = true;
                    break;
                }
            }
        } while (readLine());
        // A read error, as distinct from the end of the file, is raised as an engine error and
        // reported; nothing has been merged by then.
        if (in.bad()) throw dbase::Error(dbase::ErrorKind::Io, path, "reading failed");
        in.close();

        report(-1, "updating...");
        stage.flush();
        const std::uint32_t n = stage.recordCount();
        if (n > 0) {
            Merger merger(*target, result);
            // The chunk is a hundredth of the staged count, at least 1: 50 records give a step
            // each, 1000 give a step per ten.
            const std::uint32_t chunk = std::max<std::uint32_t>(1, n / 100);
            std::uint32_t done = 0;
            int step = 0;
            ManagerListEntry e;
            for (stage.first(); !stage.eof(); stage.next()) {
                e.call = stage.fieldText(fCall);
                e.manager = stage.fieldText(fMgr);
                e.dateFrom = stage.fieldText(fFrom);
                e.address = stage.fieldText(fAdr);
                merger.merge(e);
                if (mergeStopped(++done, chunk, step)) {
                    result.stopped = true;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        result.failed = true;
        ui_.error(e.what());
    }
    try {
        target->first();
    } catch (...) {
    }
    return result;
}

ManagerImportResult ManagerListImport::importDatabase(const std::string& path) {
    ManagerImportResult result;
    dbase::Table* target = db_.table();
    if (!target) return result;
    (void)escape();
    try {
        dbase::OpenOptions o;
        o.fileName = path;
        o.readOnly = true;
        dbase::Table source(o);
        // A source lacking any of the four fields is refused before anything is merged.
        for (const char* name : {"CALL", "MGR", "ACTIVE", "ADDRESS"})
            if (!source.hasField(name))
                throw dbase::Error(path, std::string("the manager table has no field ") + name);
        // ACTIVE may be a date field or text; only a date field is read through fieldDate.
        const bool activeIsDate = source.fieldType("ACTIVE") == dbase::FieldType::Date ||
                                  source.fieldType("ACTIVE") == dbase::FieldType::DateTime;
        const std::uint32_t n = source.recordCount();
        // Below 100 records one chunk is the whole table, so 50 records give a single step after
        // the 50th. From 100 on it is a hundredth, so 1000 records give a step per ten. An empty
        // source gives 1, which keeps the modulo from dividing by zero.
        const std::uint32_t chunk = n < 100 ? std::max<std::uint32_t>(1, n) : n / 100;
        Merger merger(*target, result);
        ManagerListEntry e;
        std::uint32_t done = 0;
        int step = 0;
        for (source.first(); !source.eof(); source.next()) {
            ++result.linesRead;
            // Calls and managers are upper-cased as the text list parser does, so that keys from
            // both imports match.
            e.call = core::asciiUpper(source.fieldText("CALL"));
            e.manager = core::asciiUpper(source.fieldText("MGR"));
            e.dateFrom = activeIsDate ? source.fieldDate("ACTIVE") : source.fieldText("ACTIVE");
            e.address = source.fieldText("ADDRESS");
            merger.merge(e);
            if (mergeStopped(++done, chunk, step)) {
                result.stopped = true;
                break;
            }
        }
        source.close();
    } catch (const std::exception& e) {
        result.failed = true;
        ui_.error(e.what());
    }
    try {
        target->first();
    } catch (...) {
    }
    return result;
}

std::string ManagerListImport::summary(const ManagerImportResult& r) {
    auto count = [](long n, const char* one, const char* more) {
        // Example: 1 line read with 3 entries added, 0 updated and 2 skipped gives "1 line read: 3
        // entries added, 0 updated, 2 lines skipped."
        return std::to_string(n) + " " + (n == 1 ? one : more);
    };
    std::string text = count(r.linesRead, "line", "lines") +
                       " read: " + count(r.appended, "entry", "entries") + " added, " +
                       std::to_string(r.updated) + " updated, " +
                       count(r.skipped, "line", "lines") + " skipped.";
    if (r.stopped) text = "The import was stopped. " + text;
    if (!r.unreadDates.empty()) {
        text += "\r\n\r\nValid-from dates that are no date were left out; the entries were kept:";
        // At most ten unreadable dates are listed; 13 of them give ten lines followed by "... and
        // 3 more".
        constexpr std::size_t kListed = 10;
        for (std::size_t i = 0; i < r.unreadDates.size() && i < kListed; ++i)
            text += "\r\n" + r.unreadDates[i];
        if (r.unreadDates.size() > kListed)
            text += "\r\n... and " + std::to_string(r.unreadDates.size() - kListed) + " more";
    }
    return text;
}

}  // namespace kq::managers
