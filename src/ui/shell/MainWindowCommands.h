#pragma once
// The main window's command set: every menu command with its caption,
// shortcut and enabling rule, and the rules themselves as a pure function
// of the window's state, so that the menus and their tests read one table.

#include <cstdint>
#include <vector>

namespace kq::ui {

// When a command is enabled; the command update evaluates these.
enum class CommandRule {
    Always,
    LogsInFolder,             // logs exist in the log folder
    LogsOpen,             // at least one log window
    LogsInFolderAndLogsOpen,  // both of the above
    TwoLogWindows,        // at least two log windows
    SearchShown,          // search toolbar shown and logs open (F2, band, mode)
    SearchShownPrinter,   // as SearchShown, and a printer
    F3,                   // search toolbar shown and two log windows
    F3Printer,            // as F3, and a printer
    LabelsInQueue,
    LogsInFolderAndPrinter,
    LayoutAndLabels,  // a layout is loaded and labels in queue
    LayoutLoaded,
    Printer,
    QueueStatus,  // main window shown, printer and a layout loaded
    UseManagerDatabase,
    BatchAndLogsOpen,  // UseBatchInput and logs open
    CallFromShown,
    CallToShown,
    DateFromShown,
    DateToShown,
    TimeFromShown,
    TimeToShown,
    ManagerFieldShown,
};

// What the enabling rules look at.
struct CommandState {
    int logWindows = 0;
    bool logsInFolder = false;
    bool printerAvailable = false;
    bool layoutFileLoaded = false;  // the designer holds a layout file
    std::int64_t labelsInQueue = 0;
    bool useManagerDatabase = false;
    bool useBatchInput = false;
    bool mainWindowShown = true;
    bool searchToolbarShown = false;
    int displayOrder = 0;  // 0 call, 1 date, 2 manager order
};

bool commandEnabled(CommandRule rule, const CommandState& state);

enum class CommandMenu { File, Options, Search, Log, Windows, Help, None };

// One command of the menus. name is the action's object name; a caption of
// nullptr marks a separator; shortcut is in QKeySequence's portable text.
struct CommandSpec {
    const char* name;
    const char* caption;
    const char* shortcut;
    CommandRule rule;
    CommandMenu menu;
    bool checkable = false;
};

// The commands this window owns, in menu order (the search toolbar's own
// focus and filter commands are added to the Search menu beside them).
const std::vector<CommandSpec>& mainCommands();

}  // namespace kq::ui
