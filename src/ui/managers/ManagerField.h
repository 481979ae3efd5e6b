#pragma once
// The main window's manager toolbar: the drop-down button (ManagerButton)
// and the manager field (ManagerEdit). The field shows the manager of the
// active log window's current QSO (red when the database holds two or more
// entries for its call), learns the user's corrections when it is left,
// and writes its text into QMGR of the current or selected QSOs when a
// candidate is chosen, when "&No Manager" is chosen and when it is dragged
// onto a log grid.

#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "core/DataModule.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

namespace kq::ui {

class LogWindow;

class ManagerField : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxCandidates = 20;

    ManagerField(core::DataModule& dm, QToolBar* toolbar);

    // The log window whose QSO the field belongs to (may be null).
    std::function<LogWindow*()> activeLogWindow;
    // True while the per-QSO display must not run (print run, fills).
    std::function<bool()> displayBlocked;

    // Looks the current QSO of the active log window up and shows it.
    void showCurrentQso();
    // Empties the field and forgets the suggestion and candidates.
    void clear();
    // The field's text as Windows-1252 bytes.
    std::string text() const;
    const std::string& suggested() const { return suggested_; }
    const std::vector<std::string>& candidates() const { return candidates_; }
    // The learning step, run when the field is left: a text the user typed
    // that differs from the suggestion goes into the database and QMGR.
    void learn();
    // Writes manager into QMGR of the window's selected QSOs, or of its
    // current QSO when none is selected; the number stored.
    static int writeManager(LogWindow& window, const std::string& manager, core::UserInterface& ui);
    // The drop-down's entries rebuilt from the candidates.
    void fillMenu();
    // Choosing a drop-down candidate text or "&No Manager" ("-").
    void choose(const std::string& candidate);

    QToolButton* ManagerButton = nullptr;
    QLineEdit* ManagerEdit = nullptr;
    QMenu* ManagerMenu = nullptr;
    QAction* ManagerWindowItem = nullptr;
    QAction* NoManagerItem = nullptr;

  signals:
    // "&Manager Window..." or a double-click into the field.
    void maintenanceRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show(const std::string& text, bool red);
    void startDrag();

    core::DataModule& dm_;
    std::string suggested_;
    std::vector<std::string> candidates_;
    QPoint pressedAt_;
    bool pressed_ = false;
    bool typed_ = false;  // the user typed into the field since it was shown
};

}  // namespace kq::ui
