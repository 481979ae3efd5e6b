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
    // Status texts after a fill that put nothing into the queue.
    static constexpr const char* kNothingNew =
        " Nothing new placed in the print queue: the QSOs found are already sent or queued";
    static constexpr const char* kNothingFound = " Nothing placed in the print queue: no QSO found";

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
    // Says so when the command placed nothing (and was not stopped).
    void tellWhenNothingPlaced(bool stopped);

    PrintQueue& queue_;
    core::Settings& settings_;
    core::UserInterface& ui_;
    ContinueDialog& continueDialog_;
    FillState& state_;
    const SearchState& search_;
    FillStatistics& stats_;
    FillCommandHost& host_;
    // Of the command running: over every log it fills.
    long qsosFound_ = 0;
    long qsosPlaced_ = 0;
};

}  // namespace kq::printqueue
