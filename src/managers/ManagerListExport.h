#pragma once
// Writes the manager database as a text list in CALL order, one entry a
// line ended by CR LF, in the semicolon or the comma layout. The list goes
// to a temporary file beside the target that replaces it only when all is
// written, so a failed or stopped export leaves no partial file (and an
// older list of that name untouched). Escape stops the export.

#include <string>

#include "core/UserInterface.h"
#include "managers/ManagerDatabase.h"
#include "managers/ManagerListImport.h"
#include "managers/ManagerListLine.h"

namespace kq::managers {

struct ManagerExportResult {
    long written = 0;
    bool stopped = false;
    bool failed = false;  // an error was shown
};

class ManagerListExport {
  public:
    ManagerListExport(ManagerDatabase& database, core::UserInterface& ui,
                      ManagerListProgress progress = {});

    // format: Semicolon or Comma.
    ManagerExportResult exportText(const std::string& path, ManagerListFormat format);

  private:
    ManagerDatabase& db_;
    core::UserInterface& ui_;
    ManagerListProgress progress_;
};

}  // namespace kq::managers
