/*
 * Runs the fill commands against log windows through a PrintQueueFiller created for each window,
 * with a shared FillState carrying printRun, scope and the terminated flag between the filler and
 * these commands. Each public command clears terminated and asks confirm where it applies, then
 * fillWindows or fillOne does the work. The found and placed counts add up over all windows of one
 * command and decide the closing status message.
 */
#include "printqueue/FillCommands.h"

#include "core/Settings.h"
#include "core/UserInterface.h"
#include "printqueue/PrintQueue.h"

namespace kq::printqueue {

FillCommands::FillCommands(PrintQueue& queue, core::Settings& settings, core::UserInterface& ui,
                           ContinueDialog& continueDialog, FillState& state,
                           const SearchState& search, FillStatistics& statistics,
                           FillCommandHost& host)
    : queue_(queue),
      settings_(settings),
      ui_(ui),
      continueDialog_(continueDialog),
      state_(state),
      search_(search),
      stats_(statistics),
      host_(host) {}

bool FillCommands::confirm() {
    // Only an inexact search with confirmFillWithoutMatch set asks the question; No returns focus
    // to the search field and runs nothing.
    if (search_.exactMatch || !settings_.confirmFillWithoutMatch) return true;
    if (ui_.confirm(kConfirmText, core::ButtonYes | core::ButtonNo) == core::Answer::Yes)
        return true;
    host_.focusSearchField();
    return false;
}

FillResult FillCommands::fillOne(FillTarget& window, FillScope scopeWithoutSelection) {
    // The destructor undoes the window's fill state on every exit, an exception from the filler
    // included: printRun goes off, the grid is enabled and the selection is cleared.
    struct Restore {
        FillState& state;
        FillTarget& window;
        ~Restore() {
            state.printRun = false;
            window.setGridEnabled(true);
            window.clearSelection();
        }
    } restore{state_, window};
    state_.printRun = true;
    window.setGridEnabled(false);
    FillInput in;
    in.log = &window.logTable();
    in.ownCall = window.ownCall();
    in.footerLines = window.footerLines();
    in.selectedRecords = window.selectedRecords();
    // A selection always wins; without one the caller's scope applies, WholeLog for the log
    // commands and CurrentQso for the put-selected command.
    state_.scope = in.selectedRecords.empty() ? scopeWithoutSelection : FillScope::SelectedRows;
    FillHooks hooks;
    hooks.printLabels = [this] { host_.printLabels(); };
    hooks.freezeLogDisplay = [&window](bool frozen) { window.freezeDisplay(frozen); };
    PrintQueueFiller filler(queue_, settings_, ui_, continueDialog_, state_, search_, stats_,
                            std::move(hooks));
    const FillResult result = filler.fillPrintQueue(in);
    qsosFound_ += filler.qsosFound();
    qsosPlaced_ += filler.qsosPlaced();
    return result;
}

void FillCommands::tellWhenNothingPlaced(bool stopped) {
    // A user who sees the queue unchanged would otherwise press F2 again.
    if (stopped || qsosPlaced_ > 0) return;
    host_.showStatusMessage(qsosFound_ > 0 ? kNothingNew : kNothingFound);
}

void FillCommands::fillWindows(const std::vector<FillTarget*>& windows) {
    host_.showStatusMessage(" Printing...");
    host_.setLabelCountRefresh(true);
    qsosFound_ = qsosPlaced_ = 0;
    bool stopped = false;
    for (FillTarget* window : windows) {
        if (!window) continue;
        const FillResult result = fillOne(*window, FillScope::WholeLog);
        // Any result other than Completed, or terminated at -1, marks the command stopped, so no
        // nothing-placed message follows even when the loop goes on to the next window.
        stopped = stopped || result != FillResult::Completed || state_.terminated == -1;
        // Escape or an error ends the whole command; the continue dialog's
        // No ends only this log.
        if (state_.terminated == -1 || result == FillResult::Failed) break;
    }
    host_.setLabelCountRefresh(false);
    host_.showStatusMessage("");
    tellWhenNothingPlaced(stopped);
    queue_.countLabels();
    // Reset after the summary so a stop stored in it does not outlive the command.
    state_.terminated = 0;
    host_.updateCommandStates();
    if (settings_.clearSearchFieldsAfterFill) host_.wipeSearchFields();
    queue_.restoreOrder();
    host_.focusSearchField();
}

void FillCommands::fillFromActiveLog(FillTarget* active) {
    state_.terminated = 0;
    if (!confirm()) return;
    fillWindows({active});
}

void FillCommands::fillFromAllLogs(const std::vector<FillTarget*>& windows) {
    state_.terminated = 0;
    if (!confirm()) return;
    fillWindows(windows);
}

void FillCommands::fillFromActiveLogAndPrint(FillTarget* active) {
    state_.terminated = 0;
    if (!confirm()) return;
    fillWindows({active});
    // Prints after fillWindows whatever its outcome, a stopped fill included.
    host_.printLabels();
}

void FillCommands::fillFromAllLogsAndPrint(const std::vector<FillTarget*>& windows) {
    state_.terminated = 0;
    if (!confirm()) return;
    fillWindows(windows);
    host_.printLabels();
}

void FillCommands::putSelectedIntoPrintQueue(FillTarget& window, bool swlMode) {
    // In SWL mode the command does nothing, not even clear the status message.
    if (swlMode) return;
    host_.showStatusMessage("");
    qsosFound_ = qsosPlaced_ = 0;
    const FillResult result = fillOne(window, FillScope::CurrentQso);
    tellWhenNothingPlaced(result != FillResult::Completed || state_.terminated == -1);
    queue_.countLabels();
    host_.updateCommandStates();
    // The window moves to its next QSO only after the labels are counted and command states
    // updated.
    window.moveToNextQso();
}

}  // namespace kq::printqueue
