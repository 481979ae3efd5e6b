#pragma once
// "Fill entire log with QSL Managers": every QSO of a log table without a
// manager is looked up in the manager database, and a manager found is
// stored at once. Escape or a closing program stops the fill with "QSL
// Manager Update aborted"; what was filled stays filled.

#include <cstdint>
#include <functional>
#include <string>

#include "core/UserInterface.h"
#include "dbase/Table.h"
#include "managers/ManagerDatabase.h"

namespace kq::managers {

class ManagerLogFill {
  public:
    static constexpr const char* kAborted = "QSL Manager Update aborted";

    struct Result {
        std::int64_t filled = 0;
        bool aborted = false;
    };

    // store writes the manager into QMGR of the log's current QSO and posts
    // it; false when the QSO could not be stored (the fill goes on).
    using Store = std::function<bool(dbase::Table& log, const std::string& manager)>;

    ManagerLogFill(ManagerDatabase& database, core::UserInterface& ui);

    // True while a fill runs: the per-QSO display must not run meanwhile.
    bool running() const { return running_; }
    // Asked between QSOs: the program is closing.
    std::function<bool()> closing;

    // Walks the visible QSOs of log in its order. The QSOs to fill are
    // collected first, so that a QSO moving in the order when its manager
    // changes (manager order) is neither skipped nor met twice. The log's
    // cursor returns to where it was.
    Result fill(dbase::Table& log, const Store& store);

  private:
    bool stopRequested();

    ManagerDatabase& database_;
    core::UserInterface& ui_;
    bool running_ = false;
};

}  // namespace kq::managers
