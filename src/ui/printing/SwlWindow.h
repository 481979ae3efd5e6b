#pragma once
// "Answer SWL QSL's" (SWLLogWindow): the floating tool window of SWL mode.
// QSOs dragged from a log window onto its grid SWLDBGrid become rows of the
// SWL list; ">> Print Queue" turns the rows into labels for the listener
// typed into SWLCallEdit, "Clear" empties the list, "Close" (and the close
// box) leaves SWL mode. It runs entering and leaving SWL mode; the main
// window follows through modeChanged() (command check mark, print queue
// columns, command states), statusMessage() and queueChanged().

#include <QDockWidget>
#include <exception>
#include <functional>
#include <map>
#include <optional>

#include "printqueue/SwlHeardQso.h"

class QLineEdit;
class QMimeData;
class QPushButton;
class QTableView;

namespace kq::core {
class DataModule;
}

namespace kq::printqueue {
class PrintQueue;
class SwlTable;
}  // namespace kq::printqueue

namespace kq::ui {

class SwlWindow : public QDockWidget {
    Q_OBJECT
  public:
    enum class Nav { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    // Columns of SWLDBGrid.
    enum Column {
        HeardColumn,
        DateColumn,
        TimeColumn,
        BandColumn,
        ModeColumn,
        MyCallColumn,
        CommentColumn,
        ColumnCount
    };

    static constexpr const char* kLabelDesignQuestion = "Did you open a SWL QSL Label Design?";
    static constexpr const char* kNoCallText = "Enter a SWL callsign first!";
    static constexpr const char* kStatusText = " SWL Mode";
    static constexpr const char* kHelpTopic = "swl0";

    // The active log window's own call and current QSO, or nothing when no
    // log window is active; a drop takes that QSO.
    using ActiveLogQso = std::function<std::optional<printqueue::SwlHeardQso>()>;

    // dm gives SWLMode, LabelsInQueue, the settings (PriRows, label formats)
    // and the user interface for the messages.
    SwlWindow(core::DataModule& dm, printqueue::SwlTable& list, printqueue::PrintQueue& queue,
              ActiveLogQso activeLogQso, QWidget* parent = nullptr);
    ~SwlWindow() override;

    // The "&Answer SWL QSL's" command: enters (asking first) or leaves SWL
    // mode. Returns whether the mode is on afterwards; modeChanged() tells
    // the same.
    bool setSwlMode(bool on);
    bool swlMode() const;

    // The buttons.
    void printToQueue();  // ">> Print Queue"
    void clearList();     // "Clear"
    void closeWindow();   // "Close": leaves SWL mode through the window

    // Drops: QSOs of a log grid, and while the list has rows only from a
    // log of the current row's own call.
    bool acceptsDrop(const QMimeData* mime) const;
    bool drop(const QMimeData* mime);

    // Runs a navigator button; false when nothing could be done.
    bool navigate(Nav nav);
    QPushButton* navButton(Nav nav) const { return nav_.at(nav); }

    // The own call of the log the last QSO was dropped from ("" when none).
    const QString& swlOwnCall() const { return ownCall_; }
    // Rows shown in the grid, a row being inserted included.
    int rowCount() const;

    QLineEdit* SWLCallEdit = nullptr;
    QPushButton* SWLPrintButton = nullptr;
    QPushButton* SWLClearButton = nullptr;
    QPushButton* SWLCloseButton = nullptr;
    QPushButton* SWLHelpButton = nullptr;
    QTableView* SWLDBGrid = nullptr;

  signals:
    // Labels were added to the print queue, or the queue was emptied.
    void queueChanged();
    void helpRequested(const QString& topic);
    void modeChanged(bool on);
    // SWL mode was left through the window ("Close", close box): the focus
    // goes back to the search toolbar.
    void closed();
    // The status bar's message panel: " SWL Mode", or "" to clear it.
    void statusMessage(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ListModel;

    bool enterMode();
    void leaveMode(bool throughWindow);
    void updateButtons();
    void focusCallEdit();
    void reload(int currentRow);
    int currentRow() const;
    void setCurrentRow(int row);
    // Closes an open cell editor, storing (keep) or dropping what was typed.
    void endEditing(bool keep);
    void showError(const std::exception& e);

    core::DataModule& dm_;
    printqueue::SwlTable& list_;
    printqueue::PrintQueue& queue_;
    ActiveLogQso activeLogQso_;
    ListModel* model_ = nullptr;
    std::map<Nav, QPushButton*> nav_;
    QString ownCall_;
};

}  // namespace kq::ui
