/*
 * Drives the main window's start-up and shutdown against the DataModule and a MainWindowView.
 * mainWindowCreated opens the print queue and the manager database and gathers log names into
 * dm_.logsToOpen, which the next mainWindowActivated opens once. The activations of the main
 * window, the designer and the log windows move dm_.activationStep through the header's states,
 * and startUpFinished sets 3. queryClose is followed by close at the end of a run.
 */
#include "core/MainWindowLifecycle.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/Cp1252Text.h"

namespace kq::core {

namespace {

// A log's name is its file name without folder and extension.
std::string logName(const std::string& text) {
    // E.g. "C:\logs\DL1ABC.kq7" gives "DL1ABC" and "my.log.kq7" gives "my.log": only the last dot
    // is cut, after the folder part is removed.
    std::string name = text;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

void MainWindowLifecycle::mainWindowCreated(const std::vector<std::string>& arguments) {
    if (dm_.shutDown) return;
    bool opened = false;
    // A thrown error is shown to the user and counts as a failed open, so the run is marked for
    // shutdown and the next activation closes the window.
    try {
        opened = dm_.operations().openPrintQueue();
    } catch (const std::exception& e) {
        dm_.ui().error(e.what());
    }
    if (!opened) {
        dm_.shutDown = true;
        return;
    }
    dm_.operations().openManagerDatabase();
    collectLogsToOpen(arguments);
    dm_.displayOrder = 0;
}

int MainWindowLifecycle::collectLogsToOpen(const std::vector<std::string>& arguments) {
    // The ".kq7" match ignores case and may sit anywhere in the argument; command-line logs come
    // first, then OpenLogs keys 0 to 31, so at most 32 come from there.
    dm_.logsToOpen.clear();
    for (const auto& arg : arguments)
        if (asciiLower(arg).find(".kq7") != std::string::npos)
            dm_.logsToOpen.push_back(logName(arg));
    for (int n = 0; n <= 31; ++n) {
        std::string value = dm_.ini().readString("OpenLogs", std::to_string(n), "");
        if (!value.empty()) dm_.logsToOpen.push_back(logName(value));
    }
    pendingLogCount_ = static_cast<int>(dm_.logsToOpen.size());
    return pendingLogCount_;
}

void MainWindowLifecycle::mainWindowActivated() {
    if (dm_.shutDown) {
        view_.closeMainWindow();
        return;
    }
    if (pendingLogCount_ > 0) {
        pendingLogCount_ = 0;
        dm_.operations().openLogWindows(dm_.logsToOpen);
    }
    view_.updateCommands();
    // Step -1 becomes 0; 1 runs the start-up offers (to 2); 20 hands the front back to the
    // designer; 0 and 2 wait; any other step, such as 3 or 10, becomes 10 with the search field
    // focused.
    switch (dm_.activationStep) {
        case -1:
            dm_.activationStep = 0;
            break;
        case 1:
            startUpOffers();
            break;
        case 20:
            view_.bringDesignerToFront();
            break;
        case 0:
        case 2:
            break;
        default:
            dm_.activationStep = 10;
            view_.focusSearchField();
            break;
    }
    view_.updateCommands();
    dm_.ui().processEvents();
}

void MainWindowLifecycle::startUpOffers() {
    dm_.activationStep = 2;
    if (dm_.settings.maximizeLogWindows && view_.logWindowActive()) view_.maximizeActiveLogWindow();
    if (!dm_.logsInFolder) offerSampleLog();
}

void MainWindowLifecycle::offerSampleLog() {
    if (dm_.ui().confirm(kSampleLogQuestion, ButtonYes | ButtonNo | ButtonCancel) != Answer::Yes)
        return;
    std::string name = dm_.operations().newLogFromAdif(
        (std::filesystem::path(dm_.settings.tempFolder) / "sample.adi").string());
    if (name.empty()) return;
    dm_.logsInFolder = true;
    dm_.logsToOpen.assign(1, name);
    dm_.operations().openLogWindows(dm_.logsToOpen);
    view_.updateCommands();
}

void MainWindowLifecycle::designerReady() {
    if (designerReady_) return;
    designerReady_ = true;
    if (dm_.layoutLoaded) return;
    std::error_code ec;
    auto layout = dm_.lastLayoutPath();
    // The error_code overload keeps an unreachable path from throwing, and only an existing
    // regular file is loaded.
    if (!layout.empty() && std::filesystem::is_regular_file(layout, ec))
        dm_.operations().loadLayout(layout.string());
}

void MainWindowLifecycle::designerActivated(bool minimized) {
    if (!designerReady_) {
        // Its first activation may come after the main window has opened the
        // logs at start-up (state 10): the layout is loaded all the same,
        // and the main window stays in front.
        designerReady();
        if (dm_.activationStep == 0) dm_.activationStep = 1;
        view_.showAndFocusMainWindow();
    } else if (dm_.activationStep > 2 && !minimized) {
        // After start-up, an activation of the designer while it is not minimized sets 20, so the
        // next main window activation brings it to the front.
        dm_.activationStep = 20;
    }
}

void MainWindowLifecycle::designerMinimized() {
    if (dm_.activationStep > 2) dm_.activationStep = 10;
}

void MainWindowLifecycle::designerClosed() { dm_.activationStep = 10; }

void MainWindowLifecycle::logWindowActivated() { dm_.activationStep = 10; }

void MainWindowLifecycle::startUpFinished() {
    // Without a printer the designer's start is skipped and step 0 stays 0, so no offers run here.
    if (dm_.printerAvailable && !designerReady_) {
        designerReady();
        if (dm_.activationStep == 0) dm_.activationStep = 1;
    }
    // The main window was already active when the designer handed over.
    if (dm_.activationStep == 1) startUpOffers();
    dm_.activationStep = 3;
    view_.focusSearchField();
}

bool MainWindowLifecycle::queryClose() {
    if (dm_.printerAvailable && dm_.layoutChanged) {
        Answer a = dm_.ui().confirm(kLayoutNotSaved, ButtonYes | ButtonNo | ButtonCancel);
        if (a == Answer::Cancel) {
            view_.showDesigner();
            return false;
        }
        if (a == Answer::Yes) dm_.operations().saveLayout();
    }
    return true;
}

void MainWindowLifecycle::close() {
    view_.closeLogWindows();
    view_.hideBatchInputWindow();
    dm_.writeShutdownSettings();
}

}  // namespace kq::core
