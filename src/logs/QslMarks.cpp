/*
 * Maps the print-queue command tags to QSL flag letters and back, and steps the status bar's flag
 * cycle. Both tag groups share one letter order.
 */
#include "logs/QslMarks.h"

namespace kq::logs {

namespace {
constexpr std::string_view kOrder = "YBDNI-";  // tag order within a group
constexpr std::string_view kCycle = "NYBDI-";  // panel click order
}  // namespace

std::string QslMarks::flagForTag(int tag) {
    // The index is computed before the range check but only used after it; 104 and 114 both give
    // N.
    int i = tag >= 111 ? tag - 111 : tag - 101;
    if ((tag < 101 || tag > 106) && (tag < 111 || tag > 116)) return {};
    return std::string(1, kOrder[static_cast<std::size_t>(i)]);
}

bool QslMarks::isSentTag(int tag) { return tag >= 101 && tag <= 106; }

int QslMarks::tagForFlag(bool sent, std::string_view flag) {
    std::size_t i = flag.size() == 1 ? kOrder.find(flag[0]) : std::string_view::npos;
    // A flag not in the order counts as '-', so sent with "x" gives 106.
    if (i == std::string_view::npos) i = kOrder.size() - 1;
    return (sent ? 101 : 111) + static_cast<int>(i);
}

std::string QslMarks::nextPanelFlag(std::string_view flag) {
    std::size_t i = flag.size() == 1 ? kCycle.find(flag[0]) : std::string_view::npos;
    // An unknown flag counts as '-', so its next value wraps to N.
    if (i == std::string_view::npos) i = kCycle.size() - 1;
    return std::string(1, kCycle[(i + 1) % kCycle.size()]);
}

std::string QslMarks::panelText(bool sent, std::string_view flag) {
    return std::string(sent ? " QSL sent: " : " QSL rcvd: ") + std::string(flag);
}

}  // namespace kq::logs
