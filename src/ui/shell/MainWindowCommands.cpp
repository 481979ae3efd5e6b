/*
 * Decides whether each main-window command is enabled, as a pure switch over a CommandState
 * snapshot, and holds the one static table that gives every MainCommand its object name, caption,
 * shortcut, rule, menu and marks. The table's entries are listed in exactly the MainCommand enum's
 * order, and commandSpec relies on that by using the enum value as a vector index. Adding,
 * removing or reordering a command therefore means editing the enum and the table together. The
 * rule function first derives a few shared conditions once and then combines them per rule.
 */
#include "ui/shell/MainWindowCommands.h"

namespace kq::ui {

// Reads only the given state and has no side effects, so the menu update can call it once per
// command with the same snapshot.
bool commandEnabled(CommandRule rule, const CommandState& s) {
    // A negative window count is treated like zero: no log is open.
    const bool logsOpen = s.logWindows > 0;
    // A usable layout needs a printer as well as a loaded file. With a file but no printer,
    // LayoutLoaded, LayoutAndLabels and QueueStatus are all false.
    const bool layout = s.printerAvailable && s.layoutFileLoaded;
    // Any positive count enables; zero or a negative count disables.
    const bool labels = s.labelsInQueue > 0;
    // A shown search toolbar counts only while a log window exists, so every search-based rule is
    // false with no windows, even if the toolbar flag is still set.
    const bool search = s.searchToolbarShown && logsOpen;
    // Call fields show in call order (0) and in manager order (2). For example, with displayOrder
    // 2 and search true, CallFromShown, CallToShown and ManagerFieldShown are enabled, but the
    // date and time fields are not.
    const bool callOrder = s.displayOrder == 0 || s.displayOrder == 2;
    // Only order 1 shows the date and time fields. A displayOrder outside 0..2 disables every
    // field rule.
    const bool dateOrder = s.displayOrder == 1;
    switch (rule) {
        case CommandRule::Always:
            return true;
        case CommandRule::LogsInFolder:
            return s.logsInFolder;
        case CommandRule::LogsOpen:
            return logsOpen;
        case CommandRule::LogsInFolderAndLogsOpen:
            return s.logsInFolder && logsOpen;
        // With one window, moving to another window makes no sense. For example, logWindows 1
        // gives false here, and logWindows 2 gives true.
        case CommandRule::TwoLogWindows:
            return s.logWindows >= 2;
        case CommandRule::SearchShown:
            return search;
        case CommandRule::SearchShownPrinter:
            return search && s.printerAvailable;
        // Unlike SearchShown, this needs two or more windows. For example, with the toolbar shown
        // and one window, F2 is enabled but F3 is not.
        case CommandRule::F3:
            return search && s.logWindows >= 2;
        case CommandRule::F3Printer:
            return search && s.logWindows >= 2 && s.printerAvailable;
        case CommandRule::LabelsInQueue:
            return labels;
        case CommandRule::LogsInFolderAndPrinter:
            return s.logsInFolder && s.printerAvailable;
        case CommandRule::LayoutAndLabels:
            return layout && labels;
        case CommandRule::LayoutLoaded:
            return layout;
        case CommandRule::Printer:
            return s.printerAvailable;
        // mainWindowShown defaults to true in CommandState, so a caller that never sets it gets
        // the layout condition alone.
        case CommandRule::QueueStatus:
            return s.mainWindowShown && layout;
        case CommandRule::UseManagerDatabase:
            return s.useManagerDatabase;
        case CommandRule::BatchAndLogsOpen:
            return s.useBatchInput && logsOpen;
        // The paired From/To cases fall through to share one result.
        case CommandRule::CallFromShown:
        case CommandRule::CallToShown:
            return search && callOrder;
        case CommandRule::DateFromShown:
        case CommandRule::DateToShown:
        case CommandRule::TimeFromShown:
        case CommandRule::TimeToShown:
            return search && dateOrder;
        case CommandRule::ManagerFieldShown:
            // Compares displayOrder directly, so only manager order shows this field.
            return search && s.displayOrder == 2;
    }
    // The switch returns for every enumerator, so this is reached only when rule holds a value
    // outside them, for example one produced by a cast. Such a rule is disabled.
    return false;
}

// Returns a reference to a function-local static. It is built once on the first call, with
// initialization that C++ makes thread-safe, and it stays valid for the rest of the program.
const std::vector<CommandSpec>& mainCommands() {
    using R = CommandRule;
    using M = CommandMenu;
    using C = MainCommand;
    // Each entry is aggregate-initialized; when marks is omitted it stays 0. Marks combine as
    // bits, so kSeparatorBefore | kCheckable gives 3, and both separatorBefore() and checkable()
    // report true. An empty shortcut string means the command has no key. M::None keeps
    // ToggleDisplayOrderBackward out of every menu while it keeps its Shift+F5 key.
    static const std::vector<CommandSpec> commands{
        {C::NewLog, "NewLogAction", "&New Log... (only ADIF import)", "Ctrl+Shift+N", R::Always,
         M::File},
        {C::OpenLog, "OpenLogAction", "&Open Log...", "Ctrl+O", R::LogsInFolder, M::File},
        {C::CloseLog, "CloseLogAction", "&Close Log", "Ctrl+F4", R::LogsOpen, M::File},
        {C::FillFromActiveLog, "F2Action", "&Fill Print Queue with QSOs of active log", "F2",
         R::SearchShown, M::File, kSeparatorBefore},
        {C::FillFromActiveLogAndPrint, "ShiftF2Action", "F2 plus 'Print Labels'", "Shift+F2",
         R::SearchShownPrinter, M::File},
        {C::FillFromAllLogs, "F3Action", "&Fill Print Queue with QSOs of all open logs", "F3",
         R::F3, M::File},
        {C::FillFromAllLogsAndPrint, "ShiftF3Action", "F3 plus 'Print Labels'", "Shift+F3",
         R::F3Printer, M::File},
        {C::ExportQueueToAdif, "ExportADIFAction", "&Export Print Queue to ADIF File...", "Ctrl+S",
         R::LabelsInQueue, M::File, kSeparatorBefore},
        {C::PrintOptions, "PrintOptionsAction", "Label print op&tions...", "F12",
         R::LogsInFolderAndPrinter, M::File, kSeparatorBefore},
        {C::PrintPreview, "PreviewAction", "Print P&review of labels", "Ctrl+R", R::LayoutAndLabels,
         M::File},
        {C::PrintLabels, "PrintAction", "&Print Labels", "Ctrl+P", R::LayoutAndLabels, M::File},
        {C::PrinterSetup, "PrinterSetupAction", "Printer Set&up", "", R::LayoutLoaded, M::File},
        {C::LoadLayout, "LoadLayoutAction", "&Load Label Layout...", "Ctrl+L", R::Printer, M::File},
        {C::Exit, "ExitAction", "E&xit", "Alt+X", R::Always, M::File, kSeparatorBefore},

        {C::Configuration, "ConfigurationAction", "Confi&guration", "Ctrl+G", R::Always,
         M::Options},
        {C::QueueStatus, "QueueStatusAction", "Print &Queue status", "Ctrl+Q", R::QueueStatus,
         M::Options},
        {C::EmptyQueue, "EmptyQueueAction", "&Empty Print Queue", "Ctrl+E", R::LabelsInQueue,
         M::Options},
        {C::ToggleDisplayOrder, "F5Action", "Toggle log display &index", "F5", R::LogsOpen,
         M::Options, kSeparatorBefore},
        {C::ToggleDisplayOrderBackward, "ShiftF5Action", "Toggle log display index &backward",
         "Shift+F5", R::LogsOpen, M::None},
        {C::QslDates, "QSLDateAction", "Set QS&L sent/rcvd Date...", "Ctrl+Shift+D", R::Always,
         M::Options, kSeparatorBefore},
        {C::AnswerSwlReports, "SWLAction", "&Answer SWL QSL's", "Ctrl+Shift+A",
         R::LogsInFolderAndLogsOpen, M::Options, kSeparatorBefore | kCheckable},

        {C::FirstQso, "FirstAction", "&First record", "Ctrl+Home", R::LogsOpen, M::Log},
        {C::PriorPage, "PriorPageAction", "P&revious page", "PgUp", R::LogsOpen, M::Log},
        {C::PriorQso, "PriorAction", "&Previous record", "Ctrl+Up", R::LogsOpen, M::Log},
        {C::NextQso, "NextAction", "&Next record", "Ctrl+Down", R::LogsOpen, M::Log},
        {C::NextPage, "NextPageAction", "N&ext page", "PgDown", R::LogsOpen, M::Log},
        {C::LastQso, "LastAction", "&Last record", "Ctrl+End", R::LogsOpen, M::Log},
        {C::SelectAllOfCall, "SelectAllOfCallAction", "Select &all QSO's of this call", "Ctrl+A",
         R::LogsOpen, M::Log, kSeparatorBefore},
        {C::SelectRowDown, "SelectDownAction", "Select row &down", "Shift+Down", R::LogsOpen,
         M::Log},
        {C::SelectRowUp, "SelectUpAction", "Select row &up", "Shift+Up", R::LogsOpen, M::Log},
        {C::Unselect, "UnselectAction", "Unselect", "Esc", R::LogsOpen, M::Log},
        {C::PutSelected, "PutSelectedAction", "Fill print &queue with selected QSO(s)", "Ctrl+Left",
         R::LogsOpen, M::Log, kSeparatorBefore},
        {C::MarkQso, "MarkAction", "&Mark QSO", "Alt+F7", R::LogsOpen, M::Log, kSeparatorBefore},
        {C::RemoveMarks, "RemoveMarksAction", "Remove all &QSO marks", "Ctrl+F7", R::LogsOpen,
         M::Log},
        {C::FillManager, "FillManagerAction", "&Fill QSO record(s) with QSL Manager", "Ctrl+F",
         R::LogsOpen, M::Log, kSeparatorBefore},
        {C::FillLogWithManagers, "FillLogManagerAction", "&Fill entire log &with QSL Managers", "",
         R::LogsOpen, M::Log},
        {C::ToggleQslSent, "ToggleSentAction", "Toggle QSL sen&t flag", "F8", R::LogsOpen, M::Log,
         kSeparatorBefore},
        {C::ToggleQslReceived, "ToggleReceivedAction", "Toggle QSL recei&ved flag", "F9",
         R::LogsOpen, M::Log},
        {C::LogStatistics, "StatisticsAction", "Log &statistics...", "Ctrl+Shift+S", R::LogsOpen,
         M::Log, kSeparatorBefore},
        {C::FooterLines, "FooterLinesAction", "&Footer lines...", "Ctrl+Shift+F1", R::LogsOpen,
         M::Log},
        {C::LogGridSetup, "GridSetupAction", "Log &Grid Setup...", "Ctrl+Shift+G", R::LogsOpen,
         M::Log},
        {C::CheckBatchInput, "CheckBatchAction", "Check Batch Input against log", "",
         R::BatchAndLogsOpen, M::Log, kSeparatorBefore},
        {C::RunBatchInput, "RunBatchAction", "Run Batch Input", "", R::BatchAndLogsOpen, M::Log},

        {C::DesignerWindow, "DesignerWindowAction", "Label &Designer Window", "Ctrl+D", R::Printer,
         M::Windows},
        {C::ToolsWindow, "ToolsAction", "&Tools (Import/Export)", "Ctrl+T", R::Always, M::Windows},
        {C::ManagerMaintenance, "ManagerWindowAction", "QSL &Manager Maintenance", "Ctrl+M",
         R::UseManagerDatabase, M::Windows},
        {C::BatchMaintenance, "BatchMaintenanceAction", "&Batch Input Maintenance", "Ctrl+B",
         R::Always, M::Windows},
        {C::MainToolbar, "MainToolbarAction", "&Main Toolbar", "", R::Always, M::Windows,
         kSeparatorBefore | kCheckable},
        {C::SearchToolbar, "SearchToolbarAction", "&Search Toolbar", "", R::LogsOpen, M::Windows,
         kCheckable},
        {C::ManagerToolbar, "ManagerToolbarAction", "&Manager Toolbar", "", R::LogsOpen, M::Windows,
         kCheckable},
        {C::QsoEditWindow, "QSOEditAction", "QSO &Edit Window", "F4", R::LogsOpen, M::Windows,
         kCheckable},
        {C::BatchInputWindow, "BatchWindowAction", "&Batch Input Window", "Ctrl+F10",
         R::BatchAndLogsOpen, M::Windows, kCheckable},
        {C::PrintQueueWindow, "PrintQueueWindowAction", "&Print Queue Window", "F10", R::Always,
         M::Windows, kCheckable},
        {C::StatusBar, "StatusBarAction", "&Status bar", "", R::Always, M::Windows, kCheckable},
        {C::NextLogWindow, "NextWindowAction", "&Next log window", "F6", R::TwoLogWindows,
         M::Windows, kSeparatorBefore},
        {C::PriorLogWindow, "PriorWindowAction", "&Previous log window", "Shift+F6",
         R::TwoLogWindows, M::Windows},
        {C::CascadeLogWindows, "CascadeAction", "&Cascade log windows", "Ctrl+Shift+C", R::LogsOpen,
         M::Windows},
        {C::TileHorizontally, "TileHorizontalAction", "Tile log windows &horizontally",
         "Ctrl+Shift+H", R::LogsOpen, M::Windows},
        {C::TileVertically, "TileVerticalAction", "Tile log windows &vertically", "Ctrl+Shift+V",
         R::LogsOpen, M::Windows},
        {C::MaximizeLogWindows, "MaximizeAllAction", "&Maximize all log windows", "Ctrl+Shift+M",
         R::LogsOpen, M::Windows},
        {C::ResetDockPositions, "ResetDocksAction", "&Reset all dock positions", "", R::Always,
         M::Windows, kSeparatorBefore},

        {C::HelpContents, "HelpContentsAction", "&Help Contents", "F1", R::Always, M::Help},
        {C::HelpOnKq, "HelpOnKQAction", "Help on &KQ", "", R::Always, M::Help},
        {C::HelpOnLogWindow, "HelpLogWindowAction", "Help on &log window", "", R::Always, M::Help},
        {C::SearchHelp, "SearchHelpAction", "&Search Help", "Ctrl+F1", R::Always, M::Help},
        {C::ViewChanges, "ChangesAction", "&View KQ changes file", "", R::Always, M::Help,
         kSeparatorBefore},
        {C::Homepage, "HomepageAction", "&KQ Homepage and Updates", "", R::Always, M::Help},
        {C::About, "AboutAction", "&About KQ", "", R::Always, M::Help, kSeparatorBefore},
    };
    // Returning by const reference avoids copying the table on each lookup; callers must not
    // expect to modify it.
    return commands;
}

// Looks up a command by position, which works only because the table order equals the enum order.
// For example, MainCommand::FillFromActiveLog is enumerator 3, and index 3 holds its "F2Action"
// entry.
const CommandSpec& commandSpec(MainCommand id) {
    // at() throws std::out_of_range for an index beyond the table, such as an id cast from an
    // out-of-range integer, instead of reading past the end.
    return mainCommands().at(static_cast<std::size_t>(id));
}

}  // namespace kq::ui
