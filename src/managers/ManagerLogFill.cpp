/*
 * Fills empty QMGR fields of a log table in two passes: the first collects the record numbers of
 * QSOs without a manager, and the second looks up each one's call and date and hands any manager
 * found to the store function. stopRequested is checked in both passes and can end either one
 * early.
 */
#include "managers/ManagerLogFill.h"

#include <vector>

namespace kq::managers {

ManagerLogFill::ManagerLogFill(ManagerDatabase& database, core::UserInterface& ui)
    : database_(database), ui_(ui) {}

bool ManagerLogFill::stopRequested() {
    ui_.processEvents();
    // processEvents lets a pending Escape key or close request arrive before the flags are read.
    return ui_.escapePressed() || (closing && closing());
}

ManagerLogFill::Result ManagerLogFill::fill(dbase::Table& log, const Store& store) {
    Result result;
    ui_.forgetEscape();
    running_ = true;
    // Clears running_ on every exit from fill, an exception included.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};

    const dbase::Bookmark home = log.bookmark();
    std::vector<std::uint32_t> empty;
    std::uint32_t walked = 0;
    for (log.first(); !log.eof(); log.next()) {
        if (log.fieldText("QMGR").empty()) empty.push_back(log.recNo());
        // Reading a large log takes a while; Escape works here too.
        if (++walked % 4096 == 0 && stopRequested()) {
            result.aborted = true;
            break;
        }
    }
    for (std::size_t i = 0; i < empty.size() && !result.aborted; ++i) {
        // The window shows the last stored QSO before the next one is read.
        if (i > 0 && stopRequested()) {
            result.aborted = true;
            break;
        }
        log.gotoRecord(empty[i]);
        if (log.fieldText("QMGR").empty()) {
            const ManagerLookupResult found = database_.lookupManager(
                log.fieldText("CALL"), log.fieldText("DATE"), log.fieldText("QMGR"));
            if (!found.manager.empty() && store(log, found.manager)) ++result.filled;
        }
    }
    if (home.isValid() && log.bookmarkValid(home)) log.gotoBookmark(home);
    if (result.aborted) ui_.information(kAborted);
    return result;
}

}  // namespace kq::managers
