#pragma once
// The tooltip of the print queue grid for the current label: call, manager
// and own call, then one line per used QSO line with its band and mode.

#include <string>

namespace kq::dbase {
class Table;
}

namespace kq::printqueue {

class PrintQueueHint {
  public:
    // lines: the layout's QSO line count; only used lines among them appear.
    static std::string text(const dbase::Table& queue, int lines);
};

}  // namespace kq::printqueue
