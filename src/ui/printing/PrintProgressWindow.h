#pragma once
// The "Printing progress" window of a print run. It stands between the run
// and the program's user interface: messages go through unchanged, the
// progress shows in its own window, and its Cancel button works as Escape.

#include <QPointer>
#include <QProgressDialog>

#include "core/UserInterface.h"

namespace kq::ui {

class PrintProgressWindow : public core::UserInterface {
  public:
    PrintProgressWindow(core::UserInterface& inner, QWidget* parent);
    ~PrintProgressWindow() override;

    core::Answer message(core::MessageKind kind, const std::string& text,
                         std::uint32_t buttons) override;
    void processEvents() override;
    bool escapePressed() override;
    void forgetEscape() override { inner_.forgetEscape(); }
    void progressBegin(const std::string& caption, std::int64_t maximum) override;
    void progressStep(std::int64_t position) override;
    void progressEnd() override;

    QProgressDialog* window() const { return dialog_; }

  private:
    core::UserInterface& inner_;
    QWidget* parent_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace kq::ui
