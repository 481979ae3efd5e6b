/*
 * Runs one print of the queue: the queue order is restored, the record numbers are collected in
 * that order, SheetPlacement places them on pages, and each label goes to a PrintOutput page by
 * page under a progress bar. Cancelling, failing and marking follow the status the run ends in,
 * and the queue order is restored again afterwards. afterPrint is a separate step that resets the
 * one-shot options and may empty the queue.
 */
#include "labels/PrintJob.h"

#include <exception>

#include "core/Settings.h"
#include "core/UserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueSchema.h"

namespace kq::labels {

PrintJob::PrintJob(printqueue::PrintQueue& queue, const PageSettings& page, core::UserInterface& ui)
    : queue_(queue), page_(page), ui_(ui) {}

PrintResult PrintJob::run(PrintOutput& output, bool toPrinter) {
    PrintResult result;
    auto& t = queue_.table();
    // A field the table lacks reads as empty; values come from whichever record the table is on
    // when the output asks.
    const QueueRecord current = [&t](std::string_view name) {
        return t.hasField(name) ? t.fieldText(name) : std::string();
    };
    bool progress = false;
    std::vector<int> sent;
    try {
        queue_.restoreOrder();
        records_.clear();
        for (t.first(); !t.eof(); t.next()) records_.push_back(t.recNo());
        const auto placements = SheetPlacement::place(static_cast<int>(records_.size()), page_);
        const int lastPage = placements.empty() ? 0 : placements.back().page;
        const int firstPage = placements.empty() ? 0 : placements.front().page;
        result.sheets = lastPage - firstPage + 1;
        // Clearing the escape state first is why a key pressed before the run does not cancel it.
        ui_.forgetEscape();
        ui_.progressBegin(kProgressCaption, result.sheets);
        progress = true;
        output.begin();
        int page = 0;
        for (const auto& p : placements) {
            if (p.page != page) {
                // A new page number closes the previous page: it is counted, the progress advanced
                // and escape checked, so a cancel only takes effect between sheets.
                if (page != 0) {
                    ++result.pages;
                    ui_.progressStep(result.pages);
                    ui_.processEvents();
                    if (ui_.escapePressed()) {
                        output.abort();
                        result.status = PrintStatus::Cancelled;
                        break;
                    }
                }
                page = p.page;
                output.startPage(page);
            }
            t.gotoRecord(records_[p.record]);
            output.label(p, current);
            sent.push_back(p.record);
            ++result.labels;
        }
        if (result.status == PrintStatus::Done) {
            output.finish();
            // The last page is counted here, since no later page closes it.
            if (page != 0) ++result.pages;
            // The device has the whole job only once it is finished.
            if (toPrinter) markPrinted(sent, result);
        }
    } catch (const std::exception& e) {
        output.abort();
        result.status = PrintStatus::Failed;
        result.error = e.what();
    }
    if (progress) ui_.progressEnd();
    // Restored in its own try, so a failure here does not replace an earlier error message.
    try {
        queue_.restoreOrder();
    } catch (const std::exception& e) {
        if (result.error.empty()) result.error = e.what();
    }
    if (result.status == PrintStatus::Failed) ui_.error(result.error);
    return result;
}

std::string PrintJob::cancelledText(const PrintResult& result) {
    return "Printing cancelled after sheet " + std::to_string(result.pages) + " of " +
           std::to_string(result.sheets) + "; the queue is unchanged";
}

void PrintJob::markPrinted(const std::vector<int>& sent, PrintResult& result) {
    auto& t = queue_.table();
    for (int r : sent) {
        // sent holds placement record indexes, turned back into physical record numbers through
        // records_.
        t.gotoRecord(records_[r]);
        t.edit();
        t.setField("XTRA3", printqueue::PrintQueueSchema::kPrintedMark);
        t.post();
        ++result.marked;
    }
}

void PrintJob::resetPrintOptions(PageSettings& page) {
    page.PageFrom = 1;
    page.PageTo = 9999;
    page.StartAt = 1;
}

bool PrintJob::afterPrint(printqueue::PrintQueue& queue, PageSettings& page,
                          const core::Settings& settings, core::UserInterface& ui) {
    resetPrintOptions(page);
    // With emptyQueueAfterPrint set the printed labels are deleted without asking; otherwise only
    // Yes deletes them.
    if (!settings.emptyQueueAfterPrint &&
        ui.confirm(kEmptyNowQuestion, core::ButtonYes | core::ButtonNo | core::ButtonCancel) !=
            core::Answer::Yes)
        return false;
    queue.deletePrintedLabels();
    return true;
}

}  // namespace kq::labels
