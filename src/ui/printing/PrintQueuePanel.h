#pragma once
// The content of the "Print Queue" window (KQPQWindow): the grid
// KQPQDBGrid over the queue in its current order, its hint for the current
// label, and the context menu commands (moving, deleting, selecting, sort
// order). QSOs dragged from a log grid and dropped here are handed on
// through qsosDropped() (outside SWL mode only).

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QMimeData;
class QTableView;

namespace kq::core {
class Settings;
}

namespace kq::printqueue {
class PrintQueue;
}

namespace kq::ui {

class PrintQueueModel;

class PrintQueuePanel : public QWidget {
    Q_OBJECT
  public:
    // swlMode tells whether SWL mode is on (columns and drops depend on it).
    PrintQueuePanel(printqueue::PrintQueue& queue, core::Settings& settings,
                       std::function<bool()> swlMode, QWidget* parent = nullptr);

    // After the queue or its order changed: rows, column widths, hint.
    void refresh();
    // The grid's tooltip for the current label ("" when the queue is empty).
    QString hint() const;

    QTableView* grid() const { return KQPQDBGrid; }
    QMenu* contextMenu() const { return menu_; }
    PrintQueueModel* model() const { return model_; }

    // Context menu commands.
    void moveBy(int rows);
    void moveToFirst();
    void moveToLast();
    void deleteEntries();
    void selectAll();
    void clearSelection();
    void setSortOrder(int order);

    // Drops: only QSOs dragged from a log grid, only outside SWL mode.
    bool acceptsDrop(const QMimeData* mime) const;
    // Emits qsosDropped() for an accepted drop; true when accepted.
    bool drop(const QMimeData* mime);

    QTableView* KQPQDBGrid = nullptr;
    QAction* FirstAction = nullptr;
    QAction* Back10Action = nullptr;
    QAction* PriorAction = nullptr;
    QAction* NextAction = nullptr;
    QAction* Forward10Action = nullptr;
    QAction* LastAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* SelectAllAction = nullptr;
    QAction* ClearSelectionAction = nullptr;
    QAction* AlphabeticalAction = nullptr;
    QAction* FifoAction = nullptr;

  signals:
    // The number of labels changed (entries deleted).
    void labelsChanged();
    // QSOs of a log grid were dropped on the queue.
    void qsosDropped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* addCommand(const QString& caption, const QKeySequence& key, std::function<void()> run);
    void currentChanged();
    void setCurrentRow(int row);
    void updateColumns();

    printqueue::PrintQueue& queue_;
    core::Settings& settings_;
    std::function<bool()> swlMode_;
    PrintQueueModel* model_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace kq::ui
