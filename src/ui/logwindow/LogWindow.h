#pragma once
// A log window: the QSOs of one log in a grid, in the display order of the
// data module, with the status toolbar (commands of the log, the call panel,
// the selection panel and a navigator) docked at the edge MDIDock names.
// The search toolbar's coordinator drives it through session() and
// showTableState(); the window itself decides nothing about searching.

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DataModule.h"
#include "logs/GridColumn.h"
#include "logs/LogGridOptions.h"
#include "logs/LogSession.h"

class QAction;
class QLabel;
class QMimeData;
class QTableView;
class QTimer;
class QToolBar;

namespace kq::ui {

class LogTableModel;

class LogWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Opens the log `name` of the log folder (LogToOpen) in IndexNumber's order.
    LogWindow(core::DataModule& dm, const std::string& name, QWidget* parent = nullptr);
    ~LogWindow() override;

    logs::LogSession& session() { return *session_; }
    bool broken() const { return session_->broken() || !session_->isOpen(); }
    QString caption() const;

    // Loads the column layout file of LogGridSetup and the LogGridOptions.
    void reloadAppearance();
    // Shows this column set (invisible columns included) and these options
    // until the next reloadAppearance().
    void applyAppearance(const std::vector<logs::GridColumn>& columns,
                         const logs::LogGridOptions& options);
    const std::vector<logs::GridColumn>& columnSet() const { return columnSet_; }
    const logs::LogGridOptions& gridOptions() const { return options_; }
    // After a search, order change or wipe: rows anew, current QSO shown.
    void showTableState();
    // After QSOs of the log were changed: every row read again, and the
    // views that follow the window (the QSO edit window, the manager field)
    // told through currentQsoChanged. One call per command.
    void showChangedQsos();
    // Stores a QSO being edited elsewhere (the QSO edit window) before the
    // grid moves the table; false keeps the grid on that QSO. Without it a
    // pending edit keeps the grid where it is.
    std::function<bool()> storePendingEdit;

    int selectionCount() const;
    void unselect();
    void selectRow(bool down);
    // Selects the run of rows up to the current one whose QSOs are among
    // these record numbers (the run "select all of this call" found).
    void selectRunToCurrent(const std::set<std::uint32_t>& records);
    // Moves the current QSO: first, by a count (10 for a page), last.
    void moveFirst();
    void moveBy(int count);
    void moveLast();
    // Asks twice, deletes the log's files and closes the window.
    void deleteLog(core::UserInterface& ui);

    // The main window's manager field dragged onto the grid: its text, as
    // Windows-1252 bytes, under this type. Other drops are refused.
    static constexpr const char* kManagerMimeType = "application/x-kq-manager";
    static bool acceptsManagerDrop(const QMimeData* mime);
    // Emits managerDropped with the dragged text; false for other drops.
    bool dropManager(const QMimeData* mime);

    // Components under their role names.
    QTableView* LogGrid = nullptr;
    QToolBar* StatusToolbar = nullptr;
    QLabel* CallPanel = nullptr;
    QLabel* SelectionPanel = nullptr;
    QAction* FooterLinesAction = nullptr;
    QAction* StatisticsAction = nullptr;
    QAction* UnselectAction = nullptr;
    QAction* SelectAllOfCallAction = nullptr;
    QAction* PutSelectedAction = nullptr;
    QAction* FillManagerAction = nullptr;
    QAction* DeleteLogAction = nullptr;

  signals:
    // The window let go of its log (closed, deleted) and should go away.
    void finished();
    // Unselect was chosen: the focus goes back to the current search field.
    void focusSearchRequested();
    // The table stands on another QSO, or the current QSO was shown anew.
    void currentQsoChanged();
    // A manager text was dropped on the grid (Windows-1252 bytes).
    void managerDropped(const std::string& manager);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildStatusToolbar();
    void dockChanged();
    void updateSelectionPanel();
    // previous: the row the grid stood on, the table's QSO.
    void currentRowChanged(int row, int previous);
    void startLearning();
    void learnStep();
    void showCurrentRow(std::int64_t row);
    void applyColumnWidths();
    int defaultWidth(const logs::GridColumn& column) const;
    int scaledWidth(int pixels) const;

    core::DataModule& dm_;
    std::unique_ptr<logs::LogSession> session_;
    LogTableModel* model_ = nullptr;
    QTimer* learnTimer_ = nullptr;
    logs::LogGridOptions options_;
    std::vector<logs::GridColumn> columnSet_;
    bool followingTable_ = false;
    bool pendingPosition_ = false;  // the current QSO's row is not known yet
    bool closed_ = false;
};

}  // namespace kq::ui
