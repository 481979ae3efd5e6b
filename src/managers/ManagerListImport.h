#pragma once
// Fills the manager database in bulk from published manager lists:
//  - importText reads a text list (its first line decides the layout) into
//    the staging table tmpmgr.dbf beside kqmgr.dbf and merges that into the
//    manager table; the staging files are deleted afterwards in every case;
//  - importDatabase copies a dBase manager table (CALL, MGR, ACTIVE,
//    ADDRESS) straight into the manager table.
// Merging: an entry of the same call, validity start and manager is
// updated, any other appended; entries the table refuses are skipped.
// A valid-from that is no date is left out of its entry, which is imported
// all the same and named in the result. Escape stops an import; what
// reached the manager table stays, and a text import still merges the
// lines it read before Escape. A file that cannot
// be read, or a comma list with a broken line, is reported as an error and
// leaves the manager table as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerListLine.h"

namespace kq::managers {

// Progress of an import or export: the percentage done (-1: unchanged) and
// the text for the record count label.
using ManagerListProgress = std::function<void(int percent, const std::string& label)>;

struct ManagerImportResult {
    long linesRead = 0;  // text lines, or source records
    long appended = 0;
    long updated = 0;
    long skipped = 0;      // lines without entry and entries the table refused
    bool stopped = false;  // Escape
    bool failed = false;   // an error was shown
    // Entries kept without their valid-from: "line 3: K1ABC via W1XYZ, valid from \"x\"".
    std::vector<std::string> unreadDates;
};

class ManagerListImport {
  public:
    static constexpr const char* kUnsupported = "Unsupported file format!";
    static constexpr const char* kStagingFile = "tmpmgr.dbf";
    static constexpr const char* kDatabaseFile = "qmgr.dbf";

    ManagerListImport(ManagerDatabase& database, core::UserInterface& ui,
                      ManagerListProgress progress = {});

    ManagerImportResult importText(const std::string& path);
    ManagerImportResult importDatabase(const std::string& path);

    // What an import did, for the message after it.
    static std::string summary(const ManagerImportResult& result);

  private:
    class Merger;
    void report(int percent, const std::string& label);
    bool escape();
    // A gauge step per chunk of merged records, with the database's count;
    // true when Escape stops the merge.
    bool mergeStopped(std::uint32_t done, std::uint32_t chunk, int& step);

    ManagerDatabase& db_;
    core::UserInterface& ui_;
    ManagerListProgress progress_;
};

}  // namespace kq::managers
