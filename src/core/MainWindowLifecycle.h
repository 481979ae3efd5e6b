#pragma once
// The rules of the main window's life: which logs it opens at start-up, the
// FormActivated state machine driven by the activations of the main window,
// the designer and the log windows, and the first steps of shutdown.
//
// FormActivated: -1 created, 0 main window active once, 1 designer ready
// (last layout loaded), 2 start-up offers done, 3 start-up finished,
// 10 normal work, 20 designer in front.

#include <string>
#include <vector>

#include "core/MainWindowView.h"
#include "core/DataModule.h"

namespace kq::core {

class MainWindowLifecycle {
  public:
    static constexpr const char* kSampleLogQuestion =
        "There are no logs yet.\r\nDo you want to let KQ create a sample log file?";
    static constexpr const char* kLayoutNotSaved = "Layout not saved! Save now?";

    MainWindowLifecycle(DataModule& dm, MainWindowView& view) : dm_(dm), view_(view) {}

    // The main window's creation after its placement is applied: opens the
    // print queue (failure sets ShutDown) and the manager database, collects
    // the logs to open and resets the display order. Nothing happens when
    // ShutDown is already set.
    void mainWindowCreated(const std::vector<std::string>& arguments);

    // Fills the logs-to-open list from the command line (arguments holding
    // ".kq7") and the OpenLogs section; returns the pending log count.
    int collectLogsToOpen(const std::vector<std::string>& arguments);
    int pendingLogCount() const { return pendingLogCount_; }

    void mainWindowActivated();
    // The designer became active; minimized says whether it is minimized.
    void designerActivated(bool minimized);
    void designerMinimized();
    void designerClosed();
    void logWindowActivated();
    // The program entry after showing the main window. When the designer
    // was never activated (a window manager may keep it in the back), its
    // start-up part runs here: the last layout is loaded all the same.
    void startUpFinished();

    // The main window is asked to close: false keeps it open (the user
    // cancelled saving the changed layout; the designer is then shown).
    bool queryClose();
    // Closes the log windows and the batch window and writes the settings.
    void close();

  private:
    void offerSampleLog();
    // The designer's part of the start, once per run: the last layout loaded.
    void designerReady();
    // State 1 becomes 2: the active log window maximized, the sample log offered.
    void startUpOffers();

    DataModule& dm_;
    MainWindowView& view_;
    int pendingLogCount_ = 0;
    bool designerReady_ = false;
};

}  // namespace kq::core
