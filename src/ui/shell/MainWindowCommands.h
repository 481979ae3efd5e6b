#pragma once
// The main window's command set: every menu command with its caption,
// shortcut and enabling rule, and the rules themselves as a pure function
// of the window's state, so that the menus and their tests read one table.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kq::ui {

// When a command is enabled; the command update evaluates these.
enum class CommandRule {
    Always,
    LogsInFolder,             // logs exist in the log folder
    LogsOpen,                 // at least one log window
    LogsInFolderAndLogsOpen,  // both of the above
    TwoLogWindows,            // at least two log windows
    SearchShown,              // search toolbar shown and logs open (F2, band, mode)
    SearchShownPrinter,       // as SearchShown, and a printer
    F3,                       // search toolbar shown and two log windows
    F3Printer,                // as F3, and a printer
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

// Every command of the main window, in menu order; a command is addressed by
// its id, so that a wrong one does not compile.
enum class MainCommand {
    NewLog,
    OpenLog,
    CloseLog,
    FillFromActiveLog,          // F2
    FillFromActiveLogAndPrint,  // Shift+F2
    FillFromAllLogs,            // F3
    FillFromAllLogsAndPrint,    // Shift+F3
    ExportQueueToAdif,
    PrintOptions,
    PrintPreview,
    PrintLabels,
    PrinterSetup,
    LoadLayout,
    Exit,

    Configuration,
    QueueStatus,
    EmptyQueue,
    ToggleDisplayOrder,          // F5
    ToggleDisplayOrderBackward,  // Shift+F5, on its key only
    QslDates,
    AnswerSwlReports,

    FirstQso,
    PriorPage,
    PriorQso,
    NextQso,
    NextPage,
    LastQso,
    SelectAllOfCall,
    SelectRowDown,
    SelectRowUp,
    Unselect,
    PutSelected,
    MarkQso,
    RemoveMarks,
    FillManager,
    FillLogWithManagers,
    ToggleQslSent,
    ToggleQslReceived,
    LogStatistics,
    FooterLines,
    LogGridSetup,
    CheckBatchInput,
    RunBatchInput,

    DesignerWindow,
    ToolsWindow,
    ManagerMaintenance,
    BatchMaintenance,
    MainToolbar,
    SearchToolbar,
    ManagerToolbar,
    QsoEditWindow,
    BatchInputWindow,
    PrintQueueWindow,
    StatusBar,
    NextLogWindow,
    PriorLogWindow,
    CascadeLogWindows,
    TileHorizontally,
    TileVertically,
    MaximizeLogWindows,
    ResetDockPositions,

    HelpContents,
    HelpOnKq,
    HelpOnLogWindow,
    SearchHelp,
    ViewChanges,
    Homepage,
    About,  // stays last: it ends the count
};

inline constexpr std::size_t kMainCommandCount = static_cast<std::size_t>(MainCommand::About) + 1;

// Marks of a command in the table.
inline constexpr unsigned kSeparatorBefore = 1;  // its menu has a separator above it
inline constexpr unsigned kCheckable = 2;

// One command of the menus. objectName is the action's object name (tool
// windows and tests find actions by it); shortcut is in QKeySequence's
// portable text.
struct CommandSpec {
    MainCommand id;
    const char* objectName;
    const char* caption;
    const char* shortcut;
    CommandRule rule;
    CommandMenu menu;
    unsigned marks = 0;

    bool separatorBefore() const { return marks & kSeparatorBefore; }
    bool checkable() const { return marks & kCheckable; }
};

// The commands this window owns, one per MainCommand in its order, which is
// menu order (the search toolbar's own focus and filter commands are added
// to the Search menu beside them).
const std::vector<CommandSpec>& mainCommands();
const CommandSpec& commandSpec(MainCommand id);

}  // namespace kq::ui
