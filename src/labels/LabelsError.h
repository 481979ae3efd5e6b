#pragma once
// Errors of the label layout engine. what() names the file and what failed;
// userMessage() is the text the designer shows in its message box.

#include <stdexcept>
#include <string>

namespace kq::labels {

class LabelsError : public std::runtime_error {
  public:
    LabelsError(const std::string& detail, std::string userMessage)
        : std::runtime_error(detail), userMessage_(std::move(userMessage)) {}
    explicit LabelsError(const std::string& detail) : LabelsError(detail, detail) {}
    const std::string& userMessage() const { return userMessage_; }

  private:
    std::string userMessage_;
};

}  // namespace kq::labels
