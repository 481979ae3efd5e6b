#pragma once
// The question a fill asks every few pages: go on, print now, or stop.
// FillContinueDialog implements it in the windows; tests script it.

#include <string>

namespace kq::printqueue {

enum class ContinueChoice { Yes, PrintLabels, No };

class ContinueDialog {
  public:
    virtual ~ContinueDialog() = default;
    // text: "L labels = N page(s) in print queue. Continue?". dontShowAgain
    // comes in as the check box's state and goes out as the user left it.
    // Closing the dialog counts as No.
    virtual ContinueChoice ask(const std::string& text, bool& dontShowAgain) = 0;
};

}  // namespace kq::printqueue
