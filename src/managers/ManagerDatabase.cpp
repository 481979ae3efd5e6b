/*
 * Owns the manager table as a dbase::Table in table_, creating its files on first open, and
 * answers per-call questions by putting a key range on the CALL tag and walking it. Lookups,
 * updates and the view reset do nothing while the table is closed or the setting is off.
 * lookupManager rebuilds candidates_, which holds until the next lookup. maintain closes the
 * table, works on the files exclusively and reopens them, so a table() pointer taken before empty
 * or pack no longer holds.
 */
#include "managers/ManagerDatabase.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "core/Cp1252Text.h"
#include "dbase/OpenOptions.h"

namespace kq::managers {

namespace {

std::string candidateText(const std::string& manager, const std::string& dateFrom) {
    // For example, W1XYZ with a start of 2003 gives "W1XYZ   (2003)".
    return dateFrom.empty() ? manager : manager + "   (" + dateFrom + ")";
}

}  // namespace

std::vector<dbase::FieldDef> ManagerDatabase::fieldDefs() {
    using dbase::FieldDef;
    return {
        FieldDef::character("CALL", 16, true), FieldDef::character("MGR", 16, true),
        FieldDef::character("DATEFROM", 8),    FieldDef::character("DATETO", 8),
        FieldDef::character("MODE", 8),        FieldDef::character("BAND", 6),
        FieldDef::character("STATUS", 1),      FieldDef::character("ADDRESS", 1),
    };
}

std::vector<dbase::TagDef> ManagerDatabase::tagDefs() {
    // In CALL order a call's entries run undated first, then by the date
    // they start, then by manager: the order the lookup relies on.
    return {dbase::TagDef::onExpression("CALL", "CALL+DATEFROM+MGR"), dbase::TagDef::field("MGR")};
}

ManagerDatabase::ManagerDatabase(core::Settings& settings, core::UserInterface& ui)
    : settings_(settings), ui_(ui) {}

ManagerDatabase::~ManagerDatabase() {
    try {
        closeManagerDatabase();
    } catch (...) {
        // Every posted entry is already written; nothing is left to save.
    }
}

std::string ManagerDatabase::tablePath() const {
    return (std::filesystem::path(settings_.managerFolder) / kTableFile).string();
}

bool ManagerDatabase::openManagerDatabase() {
    if (!settings_.useManagerDatabase) return false;
    try {
        table_.reset();
        if (!std::filesystem::exists(tablePath()))
            dbase::Table::create(tablePath(), fieldDefs(), tagDefs());
        dbase::OpenOptions o;
        o.folder = settings_.managerFolder;
        o.fileName = kTableFile;
        o.indexFile = kIndexFile;
        o.activeTag = "CALL";
        o.expectedTags = tagDefs();
        table_ = std::make_unique<dbase::Table>(o);
        table_->first();
        return true;
    } catch (const std::exception&) {
        table_.reset();
        ui_.error(kCreateError);
        settings_.useManagerDatabase = false;
        return false;
    }
}

void ManagerDatabase::closeManagerDatabase() {
    if (!table_) return;
    // table_ is emptied before cancel and close run, so if either throws the object still counts
    // as closed and the destructor does not try again.
    std::unique_ptr<dbase::Table> t = std::move(table_);
    if (t->state() != dbase::Table::State::Browse && t->isOpen()) t->cancel();
    t->close();
}

std::uint32_t ManagerDatabase::managerRecordCount() const {
    return table_ && table_->isOpen() ? table_->recordCount() : 0;
}

void ManagerDatabase::resetManagerView() {
    if (!isOpen()) return;
    if (table_->state() != dbase::Table::State::Browse) table_->cancel();
    table_->setActiveTag("CALL");
    table_->first();
}

void ManagerDatabase::setCallRange(std::string_view call, const std::string& endPadding) {
    if (table_->state() != dbase::Table::State::Browse) table_->cancel();
    if (table_->activeTag() != "CALL") table_->setActiveTag("CALL");
    std::string end(call);
    // A call of the full width has no blank after it in the key; the date
    // part must then still lie below the end key.
    end += static_cast<int>(call.size()) >= kCallWidth ? std::string(kPrefixEnd) : endPadding;
    // Example: for K1ABC the lookup's end key is "K1ABC zzz…". K1ABC's keys have a blank after the
    // call and fall below it, while K1ABCD's do not. The update's bare padding also takes in
    // longer calls, which the loops drop by comparing CALL exactly.
    table_->setRange(call, end);
    table_->first();
}

ManagerLookupResult ManagerDatabase::lookupManager(std::string_view call, std::string_view date,
                                                   std::string_view qslManager) {
    ManagerLookupResult result;
    candidates_.clear();
    if (!settings_.useManagerDatabase || !isOpen()) return result;
    // The QSO's own QMGR is the answer unless an entry overrides it below; with no call or date
    // only that is returned, with count 0.
    result.manager = std::string(qslManager);
    if (call.empty() || date.empty()) return result;

    setCallRange(call, std::string(" ") + kPrefixEnd);
    // Restore drops the range however the function leaves, also by an exception, and swallows
    // errors so unwinding never meets a second one.
    struct Restore {
        dbase::Table& t;
        ~Restore() {
            try {
                t.cancelRange();
            } catch (...) {
            }
        }
    } restore{*table_};

    const std::string qsoDate = core::asciiUpper(date);
    std::string bestDate;
    bool separator = false;
    for (; !table_->eof(); table_->next()) {
        if (table_->fieldText("CALL") != call) continue;
        ++result.count;
        const std::string manager = table_->fieldText("MGR");
        const std::string dateFrom = table_->fieldText("DATEFROM");
        // Undated entries come first in key order; the first one becomes the manager and heads the
        // list only when no QMGR was given.
        if (dateFrom.empty()) {
            if (result.manager.empty()) {
                result.manager = manager;
                bestDate.clear();
                candidates_.insert(candidates_.begin(), manager);
            } else {
                candidates_.push_back(manager);
            }
            continue;
        }
        const std::string from = core::asciiUpper(dateFrom);
        // The QSO date is cut to the entry's precision: a start of "2003" is compared with "2005"
        // from "20050312", so the entry applies from any day of 2003 on.
        const std::string cut = qsoDate.substr(0, from.size());
        // A start after the QSO goes behind one "-" as an alternative; otherwise the entry wins.
        // Since dated entries come in rising date order, the last one that applies is returned and
        // heads the list. For 20050312, undated W1X, 2003 W2Y and 200601 W3Z give W2Y with count
        // 3, and the list W2Y   (2003), W1X, -, W3Z   (200601).
        if (cut < from || from < bestDate) {
            if (!separator) candidates_.push_back("-");
            separator = true;
            candidates_.push_back(candidateText(manager, dateFrom));
        } else {
            result.manager = manager;
            bestDate = from;
            candidates_.insert(candidates_.begin(), candidateText(manager, dateFrom));
        }
    }
    return result;
}

void ManagerDatabase::updateManagerEntry(std::string_view call, std::string_view oldManager,
                                         std::string_view newManager) {
    if (!settings_.useManagerDatabase || !isOpen() || oldManager == newManager) return;
    setCallRange(call, kPrefixEnd);
    bool matched = false;
    for (; !table_->eof(); table_->next()) {
        // Only the first entry with this call and the old manager is changed, whatever its date;
        // the break ends the walk after it.
        if (table_->fieldText("CALL") != call || table_->fieldText("MGR") != oldManager) continue;
        matched = true;
        if (newManager.empty()) {
            table_->deleteRecord();
        } else {
            table_->edit();
            table_->setField("MGR", newManager);
            try {
                table_->post();
            } catch (...) {
                table_->cancel();
                table_->cancelRange();
                throw;
            }
        }
        break;
    }
    table_->cancelRange();
    // A deletion that found nothing adds nothing; a new manager that matched no entry is learned
    // as a new undated entry for the call.
    if (matched || newManager.empty()) return;
    table_->append();
    table_->setField("CALL", call);
    table_->setField("MGR", newManager);
    try {
        table_->post();
    } catch (...) {
        table_->cancel();
        throw;
    }
}

void ManagerDatabase::maintain(bool deleteRecords) {
    closeManagerDatabase();
    // The failure is kept so that the table is reopened before it is rethrown.
    std::exception_ptr failure;
    try {
        dbase::OpenOptions o;
        o.folder = settings_.managerFolder;
        o.fileName = kTableFile;
        o.indexFile = kIndexFile;
        o.exclusive = true;
        o.expectedTags = tagDefs();
        dbase::Table t(o);
        if (deleteRecords) t.deleteAll();
        t.pack();
        t.regenerateIndexes();
        t.close();
    } catch (...) {
        failure = std::current_exception();
    }
    openManagerDatabase();
    if (failure) std::rethrow_exception(failure);
}

void ManagerDatabase::emptyManagerDatabase() { maintain(true); }

void ManagerDatabase::packManagerDatabase() { maintain(false); }

}  // namespace kq::managers
