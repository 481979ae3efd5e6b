#pragma once
// The main window: a multiple-document frame for the log windows with the
// menus, the main, search and manager toolbars, the print queue window, the
// floating tool windows and the six-panel status bar. It forwards its
// start-up, activation and shutdown to MainWindowLifecycle and routes every
// command of its menus to the log windows, the print queue and the help.
// The command bodies sit by feature: MainWindowLogs.cpp,
// MainWindowPrinting.cpp, MainWindowManagers.cpp, MainWindowWindows.cpp;
// the program, options and help commands in MainWindow.cpp.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DataModule.h"
#include "core/MainWindowLifecycle.h"
#include "core/MainWindowView.h"
#include "printqueue/FillCommandHost.h"
#include "printqueue/FillStatistics.h"
#include "printqueue/PrintQueueFiller.h"
#include "ui/shell/MainWindowCommands.h"
#include "ui/shell/ToolWindowPositions.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace kq::convert {
class ConversionEngine;
}
namespace kq::printqueue {
class FillCommands;
class PrintQueue;
class SwlTable;
}  // namespace kq::printqueue
namespace kq::managers {
class ManagerDatabase;
class ManagerLogFill;
}  // namespace kq::managers

namespace kq::ui {

class HelpWindow;
class LogWindowCoordinator;
class ManagerField;
class PrintController;
class SearchToolbar;
class SwlWindow;
class FillContinueDialog;
class DesignerWindow;
class QsoEditWindow;
class PrintQueuePanel;
class LogWindow;

// The engines the main window works with; the program owns them. Without a
// queue the print queue window stays a placeholder, without an engine
// "&New Log..." says it is not available.
struct MainWindowServices {
    printqueue::PrintQueue* queue = nullptr;
    convert::ConversionEngine* engine = nullptr;
    // Without the manager database the manager functions stay off.
    managers::ManagerDatabase* managers = nullptr;
};

class MainWindow : public QMainWindow,
                   public core::MainWindowView,
                   public printqueue::FillCommandHost {
    Q_OBJECT
  public:
    static constexpr const char* kTitle = "DU7 - ROZ Orovuz";
    static constexpr const char* kEmptyQueueQuestion =
        "Are you sure to empty the label print queue?";

    using Services = MainWindowServices;

    // What the label count needs of the loaded layout (the designer's
    // document and its print options).
    struct LayoutFacts {
        bool fileLoaded = false;  // the designer holds a layout file
        int labelsPerSheet = 1;   // columns x rows
        int startPosition = 1;    // first label printed on the first sheet
    };
    LayoutFacts layoutFacts() const;

    // Builds the window and, unless ShutDown is set, applies the stored
    // placement (which shows it), opens the tables and collects the logs to
    // open from the arguments and OpenLogs.
    MainWindow(core::DataModule& dm, const std::vector<std::string>& arguments,
               Services services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    core::MainWindowLifecycle& lifecycle() { return lifecycle_; }
    void setDesigner(DesignerWindow* designer);

    // Status bar panel 1..6.
    QLabel* statusPanel(int number) const { return panels_.at(number - 1); }
    void showStatusMessage(const QString& text);
    void refreshStatusBar();
    void refreshLabelCount();
    void showAbout();
    // Clicks on the status bar panels 1..5.
    void clickStatusPanel(int number);
    void setEditMode(bool on);
    void bindQsoEdit();
    // Stores the QSO the QSO edit window holds in edit; false when it was
    // refused (the user was told and is back in the field to mend).
    bool storeQsoEdit();

    QMdiArea* mdiArea() const { return mdiArea_; }
    LogWindowCoordinator* coordinator() const { return coordinator_; }
    PrintQueuePanel* printQueueFrame() const { return queueFrame_; }
    // The manager toolbar's button and field.
    ManagerField* managerField() const { return managerField_; }
    // The printing commands; there once both the queue and the designer are.
    PrintController* printController() const { return printController_.get(); }
    QAction* exitAction() const { return ExitAction; }
    QAction* command(MainCommand id) const { return commands_[static_cast<std::size_t>(id)]; }
    QMenu* menu(CommandMenu which) const;
    // The help window, created on first use.
    HelpWindow& help();
    void showHelp(const QString& topic);
    // The state the enabling rules read right now.
    CommandState commandState() const;
    std::vector<LogWindow*> logWindows() const;

    // MainWindowView
    void closeMainWindow() override;
    void showAndFocusMainWindow() override;
    void updateCommands() override;
    bool logWindowActive() const override;
    void maximizeActiveLogWindow() override;
    void showDesigner() override;
    void bringDesignerToFront() override;
    void focusSearchField() override;
    void closeLogWindows() override;
    void hideBatchInputWindow() override;

    // FillCommandHost
    void showStatusMessage(const std::string& text) override;
    void setLabelCountRefresh(bool running) override;
    void updateCommandStates() override;
    void wipeSearchFields() override;
    void printLabels() override;

  signals:
    // The window closed for good (shutdown done).
    void closed();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building (MainWindow.cpp).
    void createCommands();
    void createMenus();
    void createToolWindows();
    void createMainToolbar();
    void createSearchMenu();
    void createStatusBar();
    void createQslMarkMenu(QMenu* parent, bool received);
    void applyPlacement();
    void storePlacement();
    QDockWidget* toolWindow(const char* name, const QString& caption);
    // Runs the body on the command: an error is shown, the commands are
    // updated after.
    void run(MainCommand id, std::function<void()> handler);
    void notAvailable(const QString& what);
    void syncQueueCount();
    void applyConfiguration();
    // The band and mode pick lists into the search toolbar and QSO edit.
    void applyPickLists();
    void applyQslMarks();

    // Program, options and help commands (MainWindow.cpp); it calls the
    // feature parts below.
    void connectCommands();
    void toolsWindow();

    // Logs (MainWindowLogs.cpp).
    void connectLogCommands();
    void newLog();
    void openLog();
    void closeLog();
    void escape();
    std::string newLogFromAdif(const std::string& adifFile);
    void offerPickLists(const std::vector<std::string>& names);

    // Print queue and printing (MainWindowPrinting.cpp).
    void connectPrintCommands();
    void fill(bool allWindows, bool thenPrint);
    void putSelected();
    void exportQueue();
    void emptyQueue();

    // Windows menu (MainWindowWindows.cpp).
    void connectWindowCommands();
    void togglePrintQueueWindow(bool shown);
    void resetDockPositions();
    void activateLogWindow(bool next);
    void tileLogWindows(bool horizontally);
    void maximizeLogWindows();
    void fillWindowList();

    // QSL managers (MainWindowManagers.cpp).
    void connectManagerCommands();
    void wireManagerOperations();
    void wireLogWindow(LogWindow* window);
    void fillManager();
    void fillLogWithManagers();
    void managerMaintenance();
    bool managerDisplayBlocked() const;

    core::DataModule& dm_;
    Services services_;
    core::MainWindowLifecycle lifecycle_;
    DesignerWindow* designer_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<ToolWindowPositions> positions_;
    std::array<QLabel*, 6> panels_{};
    bool closing_ = false;
    // Edit mode: the floating "QSO Edit" window shown and bound to the active log.
    bool editMode_ = false;
    bool switchingEditMode_ = false;
    QsoEditWindow* qsoEdit_ = nullptr;
    QMetaObject::Connection qsoEditFollow_;
    std::array<QAction*, kMainCommandCount> commands_{};
    std::map<CommandMenu, QMenu*> menus_;
    std::vector<QAction*> windowListActions_;
    QActionGroup* qslSentMarks_ = nullptr;
    QActionGroup* qslReceivedMarks_ = nullptr;
    LogWindowCoordinator* coordinator_ = nullptr;
    PrintQueuePanel* queueFrame_ = nullptr;
    QPointer<HelpWindow> help_;
    QTimer* labelCountTimer_ = nullptr;
    int openLogViewStyle_ = 3;

    printqueue::FillState fillState_;
    printqueue::SearchState searchState_;
    printqueue::FillStatistics fillStatistics_;
    std::unique_ptr<FillContinueDialog> continueDialog_;
    std::unique_ptr<printqueue::FillCommands> fillCommands_;
    std::unique_ptr<PrintController> printController_;
    ManagerField* managerField_ = nullptr;
    std::unique_ptr<managers::ManagerLogFill> managerFill_;
    std::unique_ptr<printqueue::SwlTable> swlTable_;
    SwlWindow* swlWindow_ = nullptr;
    // While a log is filled with managers: the window filled, and whether
    // closing it or the program asked the fill to stop.
    QPointer<LogWindow> managerFillWindow_;
    bool managerFillStop_ = false;
    bool closeAfterManagerFill_ = false;
    bool managerSearching_ = false;  // a search runs: no lookups meanwhile

  public:
    // Components under their role names.
    QToolBar* MainToolbar = nullptr;
    kq::ui::SearchToolbar* SearchToolbar = nullptr;
    QToolBar* ManagerToolbar = nullptr;
    QDockWidget* KQPQWindow = nullptr;
    QDockWidget* QSOEditWindow = nullptr;
    QDockWidget* SWLLogWindow = nullptr;
    QDockWidget* BatchInputWindow = nullptr;
    QAction* ExitAction = nullptr;
    QAction* AboutAction = nullptr;
    QAction* DesignerWindowAction = nullptr;
    QAction* F2Action = nullptr;
    QAction* F3Action = nullptr;
    QAction* PrintAction = nullptr;
};

}  // namespace kq::ui
