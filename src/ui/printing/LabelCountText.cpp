/*
 * Formats the status bar's label count and, for sheets of several labels, the pages the queue
 * fills from the start label on.
 */
#include "ui/printing/LabelCountText.h"

#include <algorithm>

namespace kq::ui {

std::optional<std::string> LabelCountText::make(std::int64_t n, bool layoutLoaded, int perSheet,
                                                int start) {
    // An empty queue gives an empty text even when no layout is loaded.
    if (n <= 0) return std::string();
    if (!layoutLoaded) return std::nullopt;
    // A damaged layout must not divide by zero or count pages backwards.
    const std::int64_t a = std::max(1, perSheet);
    const std::int64_t s = std::clamp<std::int64_t>(start, 1, a);
    if (n == 1) return a == 1 ? std::string(" 1 QSL to print ") : std::string(" 1 label ");
    // With one label per sheet the text counts QSLs, with no page total.
    if (a == 1) return " " + std::to_string(n) + " QSLs to print ";
    // The labels skipped before the start take places on the first sheet: 10 labels, 8 per sheet
    // and start 3 give (10 + 2 + 7) / 8 = 2 pages.
    const std::int64_t pages = (n + s - 1 + a - 1) / a;
    return " " + std::to_string(n) + " labels " + " = " + std::to_string(pages) +
           (pages == 1 ? " page " : " pages ");
}

std::string LabelCountText::startUp(std::int64_t n) { return std::to_string(n) + " labels "; }

}  // namespace kq::ui
