#pragma once
// One print run of the print queue: the labels in queue order (or reversed),
// on the pages and positions the print options give, sent to an output.
// A run to a printer marks the records "printed" when the device took the
// job, so a cancelled or failed job never marks labels that did not go out.

#include <cstdint>
#include <string>
#include <vector>

#include "labels/PrintOutput.h"
#include "labels/PageSettings.h"

namespace kq::core {
class Settings;
class UserInterface;
}  // namespace kq::core

namespace kq::printqueue {
class PrintQueue;
}

namespace kq::labels {

enum class PrintStatus { Done, Cancelled, Failed };

struct PrintResult {
    PrintStatus status = PrintStatus::Done;
    int labels = 0;  // labels sent
    int pages = 0;   // sheets sent
    int sheets = 0;  // sheets the run was to print
    int marked = 0;  // records marked "printed"
    std::string error;
};

class PrintJob {
  public:
    static constexpr const char* kProgressCaption = "Printing progress";
    static constexpr const char* kEmptyNowQuestion = "Empty label print queue now?";

    PrintJob(printqueue::PrintQueue& queue, const PageSettings& page, core::UserInterface& ui);

    // toPrinter false is a preview: nothing is marked. Escape cancels after
    // the current sheet (one pressed before the run does not count). Errors
    // abort the output and are shown to the user; the queue keeps every record.
    PrintResult run(PrintOutput& output, bool toPrinter);

    // What the user is told after a cancelled printout.
    static std::string cancelledText(const PrintResult& result);

    // After a printout: the one-shot print options go back to their
    // defaults (Reverse stays); with AutoDeleteKQPQ or a Yes the printed
    // labels leave the queue. True when they were deleted.
    static bool afterPrint(printqueue::PrintQueue& queue, PageSettings& page,
                           const core::Settings& settings, core::UserInterface& ui);
    static void resetPrintOptions(PageSettings& page);

  private:
    void markPrinted(const std::vector<int>& sent, PrintResult& result);

    printqueue::PrintQueue& queue_;
    const PageSettings& page_;
    core::UserInterface& ui_;
    std::vector<std::uint32_t> records_;  // physical numbers in print order
};

}  // namespace kq::labels
