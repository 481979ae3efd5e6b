#pragma once
// The main window: a multiple-document frame for the log windows with the
// menus, the main, search and manager toolbars, the print queue window, the
// floating tool windows and the six-panel status bar. It forwards its
// start-up, activation and shutdown to MainWindowLifecycle.

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/MainWindowLifecycle.h"
#include "core/MainWindowView.h"
#include "core/TKQDM.h"
#include "ui/ToolWindowPositions.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMdiArea;
class QToolBar;

namespace kq::ui {

class TKQDesigner;

class TKQForm : public QMainWindow, public core::MainWindowView {
    Q_OBJECT
  public:
    static constexpr const char* kTitle = "DU7 - ROZ Orovuz";

    // Builds the window and, unless ShutDown is set, applies the stored
    // placement (which shows it), opens the tables and collects the logs to
    // open from the arguments and OpenLogs.
    TKQForm(core::TKQDM& dm, const std::vector<std::string>& arguments, QWidget* parent = nullptr);
    ~TKQForm() override;

    core::MainWindowLifecycle& lifecycle() { return lifecycle_; }
    void setDesigner(TKQDesigner* designer) { designer_ = designer; }

    // Status bar panel 1..6.
    QLabel* statusPanel(int number) const { return panels_.at(number - 1); }
    void showStatusMessage(const QString& text);
    void refreshStatusBar();
    void showAbout();

    QMdiArea* mdiArea() const { return mdiArea_; }
    QAction* exitAction() const { return ExitAction; }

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

  signals:
    // The window closed for good (shutdown done).
    void closed();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createMenus();
    void createToolWindows();
    void createStatusBar();
    void applyPlacement();
    void storePlacement();
    QDockWidget* toolWindow(const char* name, const QString& caption);

    core::TKQDM& dm_;
    core::MainWindowLifecycle lifecycle_;
    TKQDesigner* designer_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<ToolWindowPositions> positions_;
    std::array<QLabel*, 6> panels_{};
    bool closing_ = false;

  public:
    // Components under their role names.
    QToolBar* MainToolbar = nullptr;
    QToolBar* SearchToolbar = nullptr;
    QToolBar* ManagerToolbar = nullptr;
    QLineEdit* CallFromEdit = nullptr;
    QComboBox* BandComboBox = nullptr;
    QComboBox* ModeComboBox = nullptr;
    QDockWidget* KQPQWindow = nullptr;
    QDockWidget* QSOEditWindow = nullptr;
    QDockWidget* SWLLogWindow = nullptr;
    QDockWidget* BatchInputWindow = nullptr;
    QAction* ExitAction = nullptr;
    QAction* AboutAction = nullptr;
    QAction* DesignerWindowAction = nullptr;
};

}  // namespace kq::ui
