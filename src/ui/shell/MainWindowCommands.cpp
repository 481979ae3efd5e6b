#include "ui/shell/MainWindowCommands.h"

namespace kq::ui {

bool commandEnabled(CommandRule rule, const CommandState& s) {
    const bool logsOpen = s.logWindows > 0;
    const bool layout = s.printerAvailable && s.layoutFileLoaded;
    const bool labels = s.labelsInQueue > 0;
    const bool search = s.searchToolbarShown && logsOpen;
    const bool callOrder = s.displayOrder == 0 || s.displayOrder == 2;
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
        case CommandRule::TwoLogWindows:
            return s.logWindows >= 2;
        case CommandRule::SearchShown:
            return search;
        case CommandRule::SearchShownPrinter:
            return search && s.printerAvailable;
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
        case CommandRule::QueueStatus:
            return s.mainWindowShown && layout;
        case CommandRule::UseManagerDatabase:
            return s.useManagerDatabase;
        case CommandRule::BatchAndLogsOpen:
            return s.useBatchInput && logsOpen;
        case CommandRule::CallFromShown:
        case CommandRule::CallToShown:
            return search && callOrder;
        case CommandRule::DateFromShown:
        case CommandRule::DateToShown:
        case CommandRule::TimeFromShown:
        case CommandRule::TimeToShown:
            return search && dateOrder;
        case CommandRule::ManagerFieldShown:
            return search && s.displayOrder == 2;
    }
    return false;
}

const std::vector<CommandSpec>& mainCommands() {
    using R = CommandRule;
    using M = CommandMenu;
    static const std::vector<CommandSpec> commands{
        {"NewLogAction", "&New Log... (only ADIF import)", "Ctrl+Shift+N", R::Always, M::File},
        {"OpenLogAction", "&Open Log...", "Ctrl+O", R::LogsInFolder, M::File},
        {"CloseLogAction", "&Close Log", "Ctrl+F4", R::LogsOpen, M::File},
        {nullptr, nullptr, "", R::Always, M::File},
        {"F2Action", "&Fill Print Queue with QSOs of active log", "F2", R::SearchShown, M::File},
        {"ShiftF2Action", "F2 plus 'Print Labels'", "Shift+F2", R::SearchShownPrinter, M::File},
        {"F3Action", "&Fill Print Queue with QSOs of all open logs", "F3", R::F3, M::File},
        {"ShiftF3Action", "F3 plus 'Print Labels'", "Shift+F3", R::F3Printer, M::File},
        {nullptr, nullptr, "", R::Always, M::File},
        {"ExportADIFAction", "&Export Print Queue to ADIF File...", "Ctrl+S", R::LabelsInQueue,
         M::File},
        {nullptr, nullptr, "", R::Always, M::File},
        {"PrintOptionsAction", "Label print op&tions...", "F12", R::LogsInFolderAndPrinter, M::File},
        {"PreviewAction", "Print P&review of labels", "Ctrl+R", R::LayoutAndLabels, M::File},
        {"PrintAction", "&Print Labels", "Ctrl+P", R::LayoutAndLabels, M::File},
        {"PrinterSetupAction", "Printer Set&up", "", R::LayoutLoaded, M::File},
        {"LoadLayoutAction", "&Load Label Layout...", "Ctrl+L", R::Printer, M::File},
        {nullptr, nullptr, "", R::Always, M::File},
        {"ExitAction", "E&xit", "Alt+X", R::Always, M::File},

        {"ConfigurationAction", "Confi&guration", "Ctrl+G", R::Always, M::Options},
        {"QueueStatusAction", "Print &Queue status", "Ctrl+Q", R::QueueStatus, M::Options},
        {"EmptyQueueAction", "&Empty Print Queue", "Ctrl+E", R::LabelsInQueue, M::Options},
        {nullptr, nullptr, "", R::Always, M::Options},
        {"F5Action", "Toggle log display &index", "F5", R::LogsOpen, M::Options},
        {"ShiftF5Action", "Toggle log display index &backward", "Shift+F5", R::LogsOpen, M::None},
        {nullptr, nullptr, "", R::Always, M::Options},
        {"QSLDateAction", "Set QS&L sent/rcvd Date...", "Ctrl+Shift+D", R::Always, M::Options},
        {nullptr, nullptr, "", R::Always, M::Options},
        {"SWLAction", "&Answer SWL QSL's", "Ctrl+Shift+A", R::LogsInFolderAndLogsOpen, M::Options,
         true},

        {"FirstAction", "&First record", "Ctrl+Home", R::LogsOpen, M::Log},
        {"PriorPageAction", "P&revious page", "PgUp", R::LogsOpen, M::Log},
        {"PriorAction", "&Previous record", "Ctrl+Up", R::LogsOpen, M::Log},
        {"NextAction", "&Next record", "Ctrl+Down", R::LogsOpen, M::Log},
        {"NextPageAction", "N&ext page", "PgDown", R::LogsOpen, M::Log},
        {"LastAction", "&Last record", "Ctrl+End", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"SelectAllOfCallAction", "Select &all QSO's of this call", "Ctrl+A", R::LogsOpen, M::Log},
        {"SelectDownAction", "Select row &down", "Shift+Down", R::LogsOpen, M::Log},
        {"SelectUpAction", "Select row &up", "Shift+Up", R::LogsOpen, M::Log},
        {"UnselectAction", "Unselect", "Esc", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"PutSelectedAction", "Fill print &queue with selected QSO(s)", "Ctrl+Left", R::LogsOpen,
         M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"MarkAction", "&Mark QSO", "Alt+F7", R::LogsOpen, M::Log},
        {"RemoveMarksAction", "Remove all &QSO marks", "Ctrl+F7", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"FillManagerAction", "&Fill QSO record(s) with QSL Manager", "Ctrl+F", R::LogsOpen,
         M::Log},
        {"FillLogManagerAction", "&Fill entire log &with QSL Managers", "", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"ToggleSentAction", "Toggle QSL sen&t flag", "F8", R::LogsOpen, M::Log},
        {"ToggleReceivedAction", "Toggle QSL recei&ved flag", "F9", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"StatisticsAction", "Log &statistics...", "Ctrl+Shift+S", R::LogsOpen, M::Log},
        {"FooterLinesAction", "&Footer lines...", "Ctrl+Shift+F1", R::LogsOpen, M::Log},
        {"GridSetupAction", "Log &Grid Setup...", "Ctrl+Shift+G", R::LogsOpen, M::Log},
        {nullptr, nullptr, "", R::Always, M::Log},
        {"CheckBatchAction", "Check Batch Input against log", "", R::BatchAndLogsOpen, M::Log},
        {"RunBatchAction", "Run Batch Input", "", R::BatchAndLogsOpen, M::Log},

        {"DesignerWindowAction", "Label &Designer Window", "Ctrl+D", R::Printer, M::Windows},
        {"ToolsAction", "&Tools (Import/Export)", "Ctrl+T", R::Always, M::Windows},
        {"ManagerWindowAction", "QSL &Manager Maintenance", "Ctrl+M", R::UseManagerDatabase, M::Windows},
        {"BatchMaintenanceAction", "&Batch Input Maintenance", "Ctrl+B", R::Always, M::Windows},
        {nullptr, nullptr, "", R::Always, M::Windows},
        {"MainToolbarAction", "&Main Toolbar", "", R::Always, M::Windows, true},
        {"SearchToolbarAction", "&Search Toolbar", "", R::LogsOpen, M::Windows, true},
        {"ManagerToolbarAction", "&Manager Toolbar", "", R::LogsOpen, M::Windows, true},
        {"QSOEditAction", "QSO &Edit Window", "F4", R::LogsOpen, M::Windows, true},
        {"BatchWindowAction", "&Batch Input Window", "Ctrl+F10", R::BatchAndLogsOpen, M::Windows,
         true},
        {"PrintQueueWindowAction", "&Print Queue Window", "F10", R::Always, M::Windows, true},
        {"StatusBarAction", "&Status bar", "", R::Always, M::Windows, true},
        {nullptr, nullptr, "", R::Always, M::Windows},
        {"NextWindowAction", "&Next log window", "F6", R::TwoLogWindows, M::Windows},
        {"PriorWindowAction", "&Previous log window", "Shift+F6", R::TwoLogWindows, M::Windows},
        {"CascadeAction", "&Cascade log windows", "Ctrl+Shift+C", R::LogsOpen, M::Windows},
        {"TileHorizontalAction", "Tile log windows &horizontally", "Ctrl+Shift+H", R::LogsOpen,
         M::Windows},
        {"TileVerticalAction", "Tile log windows &vertically", "Ctrl+Shift+V", R::LogsOpen,
         M::Windows},
        {"MaximizeAllAction", "&Maximize all log windows", "Ctrl+Shift+M", R::LogsOpen, M::Windows},
        {nullptr, nullptr, "", R::Always, M::Windows},
        {"ResetDocksAction", "&Reset all dock positions", "", R::Always, M::Windows},

        {"HelpContentsAction", "&Help Contents", "F1", R::Always, M::Help},
        {"HelpOnKQAction", "Help on &KQ", "", R::Always, M::Help},
        {"HelpLogWindowAction", "Help on &log window", "", R::Always, M::Help},
        {"SearchHelpAction", "&Search Help", "Ctrl+F1", R::Always, M::Help},
        {nullptr, nullptr, "", R::Always, M::Help},
        {"ChangesAction", "&View KQ changes file", "", R::Always, M::Help},
        {"HomepageAction", "&KQ Homepage and Updates", "", R::Always, M::Help},
        {nullptr, nullptr, "", R::Always, M::Help},
        {"AboutAction", "&About KQ", "", R::Always, M::Help},
    };
    return commands;
}

}  // namespace kq::ui
