#pragma once
// The QSL manager database kqmgr.dbf/.mdx in the manager folder: which
// manager handles a DX station's cards, optionally from which date on.
//  - OpenManagerDatabase creates the table when missing; any failure says
//    so and switches UseManagerDB off until the program ends;
//  - LookupManager gives the manager of a QSO and rebuilds the candidate
//    list the main window offers; UpdateManagerEntry learns from the
//    user's corrections;
//  - EmptyManagerDatabase and PackManagerDatabase reopen the table also
//    when a step failed.
// Engine errors of the lookup and learning are thrown as dbase::Error.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "core/UserInterface.h"
#include "dbase/FieldDef.h"
#include "dbase/Table.h"
#include "dbase/TagDef.h"

namespace kq::managers {

struct ManagerLookupResult {
    std::string manager;  // empty when none
    int count = 0;        // entries of the database for the call
};

class ManagerDatabase {
  public:
    static constexpr const char* kCreateError = "Error: Manager database could not be created!";
    static constexpr const char* kTableFile = "kqmgr.dbf";
    static constexpr const char* kIndexFile = "kqmgr.mdx";
    // Padding of the end key that takes in every key beginning with a text.
    static constexpr const char* kPrefixEnd = "zzzzzzzzzzzzzz";
    static constexpr int kCallWidth = 16;

    static std::vector<dbase::FieldDef> fieldDefs();
    static std::vector<dbase::TagDef> tagDefs();

    // The settings give UseManagerDB and the manager folder.
    ManagerDatabase(core::Settings& settings, core::UserInterface& ui);
    ~ManagerDatabase();
    ManagerDatabase(const ManagerDatabase&) = delete;
    ManagerDatabase& operator=(const ManagerDatabase&) = delete;

    // Nothing while UseManagerDB is off. True when the table is open.
    bool openManagerDatabase();
    void closeManagerDatabase();
    // 0 while the table is closed; counts the visible records of a range.
    std::uint32_t managerRecordCount() const;
    // No range, tag CALL active, on the first entry.
    void resetManagerView();

    // The manager of a QSO (its CALL, DATE "yyyymmdd" and QMGR) and the
    // number of entries for the call; rebuilds candidates().
    ManagerLookupResult lookupManager(std::string_view call, std::string_view date,
                                      std::string_view qslManager);
    // The candidate texts of the last lookup: "M" for an undated entry,
    // "M   (DATEFROM)" for a dated one; "-" separates the alternatives.
    const std::vector<std::string>& candidates() const { return candidates_; }
    // The learning step: the call's first entry of oldManager becomes
    // newManager (deleted when newManager is empty); a new undated entry
    // when none matched and newManager is not empty.
    void updateManagerEntry(std::string_view call, std::string_view oldManager,
                            std::string_view newManager);

    // Deletes every entry. Rethrows an engine failure after reopening.
    void emptyManagerDatabase();
    // Removes deleted entries physically and rebuilds the index.
    void packManagerDatabase();

    bool isOpen() const { return table_ && table_->isOpen(); }
    // The open table (nullptr when closed); replaced by empty and pack.
    dbase::Table* table() { return isOpen() ? table_.get() : nullptr; }
    std::string tablePath() const;

  private:
    void setCallRange(std::string_view call, const std::string& endPadding);
    void maintain(bool deleteRecords);

    core::Settings& settings_;
    core::UserInterface& ui_;
    std::unique_ptr<dbase::Table> table_;
    std::vector<std::string> candidates_;
};

}  // namespace kq::managers
