#pragma once
// The user interface of the command-line program: messages go to standard
// error, questions are answered Yes, progress is drawn only on a terminal.

#include <cstdint>
#include <functional>
#include <string>

#include "core/UserInterface.h"

namespace kq::app {

class CliUserInterface : public core::UserInterface {
  public:
    CliUserInterface();

    core::Answer message(core::MessageKind kind, const std::string& text,
                         std::uint32_t buttons) override;
    // The engines call this while they work; a terminal then gets the
    // ticker's progress line.
    void processEvents() override;
    void setTicker(std::function<std::string()> ticker) { ticker_ = std::move(ticker); }
    bool escapePressed() override { return false; }
    void progressBegin(const std::string& caption, std::int64_t maximum) override;
    void progressStep(std::int64_t position) override;
    void progressEnd() override;

    // An error or warning was shown since the last reset.
    bool failed() const { return failed_; }
    void reset() { failed_ = false; }

  private:
    bool terminal_ = false;
    bool failed_ = false;
    std::string caption_;
    std::int64_t maximum_ = 0;
    int lastPercent_ = -1;
    std::function<std::string()> ticker_;
    std::string lastTick_;
};

}  // namespace kq::app
