#pragma once
// What the fill commands need of the main window: its status message, the
// 3-second label count refresh, command states, search fields, printing.

#include <string>

namespace kq::printqueue {

class FillCommandHost {
  public:
    virtual ~FillCommandHost() = default;
    // The status bar's message panel; an empty text clears it.
    virtual void showStatusMessage(const std::string& text) = 0;
    // Starts or stops refreshing the label count panel every 3 seconds.
    virtual void setLabelCountRefresh(bool running) = 0;
    virtual void updateCommandStates() = 0;
    virtual void wipeSearchFields() = 0;
    virtual void focusSearchField() = 0;
    // "&Print Labels".
    virtual void printLabels() = 0;
};

}  // namespace kq::printqueue
