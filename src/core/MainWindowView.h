#pragma once
// What the start-up and shutdown rules ask of the main window; MainWindow
// implements it, tests use a recording fake.

namespace kq::core {

class MainWindowView {
  public:
    virtual ~MainWindowView() = default;
    virtual void closeMainWindow() = 0;
    virtual void showAndFocusMainWindow() = 0;
    virtual void updateCommands() = 0;
    virtual bool logWindowActive() const = 0;
    virtual void maximizeActiveLogWindow() = 0;
    virtual void showDesigner() = 0;
    virtual void bringDesignerToFront() = 0;
    virtual void focusSearchField() = 0;
    // Closes every log window, last first.
    virtual void closeLogWindows() = 0;
    virtual void hideBatchInputWindow() = 0;
};

}  // namespace kq::core
