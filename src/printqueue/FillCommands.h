#pragma once
// The commands that fill the print queue: F2 (active log), F3 (all open
// logs), Shift+F2 and Shift+F3 (the same, then print) and "Put selected
// QSO(s) into print queue" (also a drop on the queue window). They ask for
// confirmation, run FillPrintQueue for each log window and tidy up after.

#include <vector>

#include "printqueue/FillCommandHost.h"
#include "printqueue/FillTarget.h"
#include "printqueue/PrintQueueFiller.h"

namespace kq::printqueue {

class FillCommands {
  public:
    static constexpr const char* kConfirmText = "Do you want to print all calls?";

    FillCommands(PrintQueue& queue, core::Settings& settings, core::UserInterface& ui,
                 ContinueDialog& continueDialog, FillState& state, const SearchState& search,
                 FillStatistics& statistics, FillCommandHost& host);

    // active: the active log window, or null.
    void fillFromActiveLog(FillTarget* active);
    // windows: the open log windows from the back of the window order to the
    // active one.
    void fillFromAllLogs(const std::vector<FillTarget*>& windows);
    void fillFromActiveLogAndPrint(FillTarget* active);
    void fillFromAllLogsAndPrint(const std::vector<FillTarget*>& windows);
    // Only outside SWL mode; no confirmation.
    void putSelectedIntoPrintQueue(FillTarget& window, bool swlMode);

  private:
    bool confirm();
    void fillWindows(const std::vector<FillTarget*>& windows);
    FillResult fillOne(FillTarget& window, FillScope scopeWithoutSelection);

    PrintQueue& queue_;
    core::Settings& settings_;
    core::UserInterface& ui_;
    ContinueDialog& continueDialog_;
    FillState& state_;
    const SearchState& search_;
    FillStatistics& stats_;
    FillCommandHost& host_;
};

}  // namespace kq::printqueue
