/*
 * Builds the queue status message as one string with Windows line breaks; the sheet count comes
 * from SheetPlacement::pagesNeeded.
 */
#include "labels/QueueStatusText.h"

#include <filesystem>

#include "labels/SheetPlacement.h"

namespace kq::labels {

std::string QueueStatusText::make(const QueueStatusInput& in) {
    std::string s;
    const auto n = std::to_string(in.labels);
    // One label per sheet reports only the count; otherwise e.g. 50 labels from position 5 with 24
    // per sheet fill 54 slots, which is 3 pages.
    if (in.perSheet <= 1) {
        s = "There are " + n + " QSLs to print in the print queue.";
    } else {
        const int pages =
            SheetPlacement::pagesNeeded(static_cast<int>(in.labels), in.startAt, in.perSheet);
        s = "There are " + n + " labels = " + std::to_string(pages) +
            " page(s) to print in the print queue.";
    }
    s += "\r\n\r\n";
    s += std::to_string(in.qsoLines) + " QSO line(s) and " + std::to_string(in.footerLines) +
         " footer line(s) on label layout: ";
    // Only the file name is shown, not its folder.
    s += "\"" + std::filesystem::path(in.layoutFile).filename().string() + "\"";
    s += "\r\n\r\nPrint queue order: ";
    s += in.indexOnKQPQ != 0 ? "alphabetical" : "first in, first out";
    return s;
}

}  // namespace kq::labels
