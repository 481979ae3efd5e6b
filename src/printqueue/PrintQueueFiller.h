#pragma once
// FillPrintQueue: walks QSOs of a log (the whole log from the current
// record, the selected rows, or the current QSO), collects them by station,
// chooses which need a card (ChooseQsos), writes them as QSO lines onto
// labels of the print queue, merging into a label of the same station that
// still has free lines, appends their ADIF records to the shadow file and
// sets the QSL-sent status of exactly the QSOs it placed. A statistics run
// walks the same way and only counts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printqueue/ContinueDialog.h"
#include "printqueue/FillStatistics.h"
#include "printqueue/LabelValueFormatter.h"

namespace kq::core {
class Settings;
class UserInterface;
}  // namespace kq::core

namespace kq::dbase {
class Table;
struct Bookmark;
}  // namespace kq::dbase

namespace kq::printqueue {

class PrintQueue;

// Which QSOs of the log a fill walks.
enum class FillScope { WholeLog, SelectedRows, CurrentQso };

// How a fill ended.
enum class FillResult {
    Completed,
    Stopped,  // the continue dialog was answered No
    Failed,   // an error ended the fill (it was shown)
};

// Run-time values of the data module that a fill reads and changes.
struct FillState {
    bool printRun = true;   // false: statistics run
    FillScope scope = FillScope::WholeLog;
    int labelsPerPage = 1;  // columns x rows of the loaded layout
    bool askToContinue = true;
    int terminated = 0;  // -1: stop (Escape, statistics dialog)
    bool printing = false;
};

// The search state shared by the log windows.
struct SearchState {
    int displayOrder = 0;  // 0: log in call order
    std::string beginKey;
    std::string endKey;
    bool exactMatch = false;
};

// What the log window hands over.
struct FillInput {
    dbase::Table* log = nullptr;  // in the window's order, range and filter
    std::string ownCall;
    std::vector<std::string> footerLines;
    std::vector<std::uint32_t> selectedRecords;  // SelectedRows, in selection order
};

struct FillHooks {
    // "&Print Labels" chosen in the continue dialog.
    std::function<void()> printLabels;
    // Freeze (true) and release (false) the log window's display.
    std::function<void(bool)> freezeLogDisplay;
};

class PrintQueueFiller {
  public:
    PrintQueueFiller(PrintQueue& queue, core::Settings& settings, core::UserInterface& ui,
                     ContinueDialog& continueDialog, FillState& state, const SearchState& search,
                     FillStatistics& statistics, FillHooks hooks = {});

    ~PrintQueueFiller();

    FillResult fillPrintQueue(const FillInput& input);

    // QSOs the last fill walked (cards never to be sent left out) and QSOs
    // it put on labels.
    long qsosFound() const { return qsosFound_; }
    long qsosPlaced() const { return qsosPlaced_; }

  private:
    struct GroupQso;
    struct Group;

    FillResult walkLog();
    bool canCountInPhysicalOrder() const;
    FillResult countInPhysicalOrder();
    FillResult walkSelection();
    bool returnTo(const dbase::Bookmark& here);
    FillResult walkCurrent();
    void collect(const std::string& call);
    void addToGroup(GroupQso&& q);
    FillResult closeGroup();
    FillResult buildLabels();
    int placeQso(const GroupQso& qso);
    int findOrCreateLabel(const std::string& printedCall, const std::string& managerText);
    int usedLines();
    FillResult pageCheck();
    void updateLogAfterFill();
    void cancelPendingEdits();
    bool stopRequested();
    bool beyondRangeEnd(const std::string& call) const;

    PrintQueue& queue_;
    core::Settings& settings_;
    core::UserInterface& ui_;
    ContinueDialog& continueDialog_;
    FillState& state_;
    const SearchState& search_;
    FillStatistics& stats_;
    FillHooks hooks_;
    LabelValueFormatter formatter_;

    // Per fill.
    dbase::Table* log_ = nullptr;
    std::string ownCall_;
    std::vector<std::string> footerLines_;
    std::vector<std::uint32_t> selected_;
    std::vector<std::uint32_t> placed_;
    std::unique_ptr<Group> group_;
    int priRows_ = 6;
    long steps_ = 0;
    long qsosFound_ = 0;
    long qsosPlaced_ = 0;
};

}  // namespace kq::printqueue
