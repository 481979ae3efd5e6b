/*
 * Widget that hosts the print queue grid, its context-menu commands and its drop target. Commands
 * move the grid's current row, delete labels from the queue table or change the sort order. Every
 * change goes through refresh, which reloads the model and puts the current row back on the same
 * record. The current label's hint becomes the grid's tooltip. Drops of log-table QSOs are not
 * added to the queue here; the panel only emits qsosDropped, and it refuses drops in SWL mode.
 */
#include "ui/printing/PrintQueuePanel.h"

#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Settings.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueHint.h"
#include "ui/widgets/DragDrop.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/printing/PrintQueueModel.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

PrintQueuePanel::PrintQueuePanel(printqueue::PrintQueue& queue, core::Settings& settings,
                                       std::function<bool()> swlMode, QWidget* parent)
    : QWidget(parent), queue_(queue), settings_(settings), swlMode_(std::move(swlMode)) {
    setObjectName(QStringLiteral("KQPQFrame"));
    model_ = new PrintQueueModel(queue_, this);
    KQPQDBGrid = new QTableView(this);
    KQPQDBGrid->setObjectName(QStringLiteral("KQPQDBGrid"));
    KQPQDBGrid->setModel(model_);
    KQPQDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    KQPQDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    KQPQDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KQPQDBGrid->verticalHeader()->hide();
    // Rows are four pixels taller than the font.
    KQPQDBGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    KQPQDBGrid->setWordWrap(false);
    KQPQDBGrid->setAcceptDrops(true);
    KQPQDBGrid->viewport()->setAcceptDrops(true);
    // Drag and drop events arrive at the viewport, not the view, so the filter is installed there.
    KQPQDBGrid->viewport()->installEventFilter(this);
    // The grid's own actions, added below, form its right-click menu.
    KQPQDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    QPalette p = KQPQDBGrid->palette();
    // The grid uses the tooltip background colour.
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    KQPQDBGrid->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(KQPQDBGrid);

    menu_ = new QMenu(this);
    FirstAction = addCommand(QStringLiteral("Move to &first print queue entry"),
                             QKeySequence(Qt::ALT | Qt::Key_Home), [this] { moveToFirst(); });
    Back10Action = addCommand(QStringLiteral("Move 10 print queue entries &backward"), {},
                              [this] { moveBy(-10); });
    PriorAction = addCommand(QStringLiteral("&Previous print queue entry"),
                             QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveBy(-1); });
    NextAction = addCommand(QStringLiteral("&Next print queue entry"),
                            QKeySequence(Qt::ALT | Qt::Key_Down), [this] { moveBy(1); });
    Forward10Action = addCommand(QStringLiteral("&Move 10 print queue entries forward"), {},
                                 [this] { moveBy(10); });
    LastAction = addCommand(QStringLiteral("Move to &last print queue entry"),
                            QKeySequence(Qt::ALT | Qt::Key_End), [this] { moveToLast(); });
    DeleteAction = addCommand(QStringLiteral("&Delete print queue entry"),
                              QKeySequence(Qt::ALT | Qt::Key_Delete), [this] { deleteEntries(); });
    SelectAllAction =
        addCommand(QStringLiteral("&Select all entries"),
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_End), [this] { selectAll(); });
    ClearSelectionAction =
        addCommand(QStringLiteral("&Clear selection"),
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Escape), [this] { clearSelection(); });
    QMenu* order = menu_->addMenu(QStringLiteral("Print queue &sort order"));
    auto* group = new QActionGroup(this);
    AlphabeticalAction = order->addAction(QStringLiteral("&Alphabetical (bureau sorting)"));
    FifoAction = order->addAction(QStringLiteral("&First in, first out (direct handling)"));
    for (QAction* a : {AlphabeticalAction, FifoAction}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // Alphabetical stores 1 and FIFO stores 0. The menu check treats any non-zero value as
    // alphabetical.
    connect(AlphabeticalAction, &QAction::triggered, this, [this] { setSortOrder(1); });
    connect(FifoAction, &QAction::triggered, this, [this] { setSortOrder(0); });
    // The item of the stored order is checked whenever the menu opens.
    connect(order, &QMenu::aboutToShow, this, [this] {
        (settings_.printQueueOrder != 0 ? AlphabeticalAction : FifoAction)->setChecked(true);
    });
    // The actions go onto the grid too, which makes their shortcuts work while the grid has focus
    // and builds its context menu. The sort submenu's own action is included.
    KQPQDBGrid->addActions(menu_->actions());

    connect(KQPQDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentChanged(); });
    updateColumns();
}

QAction* PrintQueuePanel::addCommand(const QString& caption, const QKeySequence& key,
                                        std::function<void()> run) {
    QAction* a = menu_->addAction(caption);
    a->setShortcut(key);
    // Shortcuts fire only while the panel or one of its children has focus.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

void PrintQueuePanel::updateColumns() {
    // Outside SWL mode the station's call shows, in SWL mode the listener's.
    const bool swl = swlMode_ && swlMode_();
    // The hidden call column is also set to width 0 and the shown one to 64 pixels.
    KQPQDBGrid->setColumnWidth(PrintQueueModel::CallColumn, swl ? 0 : 64);
    KQPQDBGrid->setColumnWidth(PrintQueueModel::SwlCallColumn, swl ? 64 : 0);
    KQPQDBGrid->setColumnHidden(PrintQueueModel::CallColumn, swl);
    KQPQDBGrid->setColumnHidden(PrintQueueModel::SwlCallColumn, !swl);
    KQPQDBGrid->setColumnWidth(PrintQueueModel::CountColumn, 12);
    KQPQDBGrid->setColumnWidth(PrintQueueModel::ManagerColumn, 72);
}

void PrintQueuePanel::refresh() {
    // The record number is remembered instead of the row, so the same label stays current even
    // when deletions or a new order move it. For example, record 42 at row 5 becomes row 3 after
    // the two rows above it are deleted.
    const std::uint32_t current = model_->recordAt(KQPQDBGrid->currentIndex().row());
    model_->refresh();
    updateColumns();
    const int row = model_->rowOf(current);
    // When the record is gone, the first row becomes current.
    setCurrentRow(row >= 0 ? row : 0);
    currentChanged();
}

void PrintQueuePanel::setCurrentRow(int row) {
    // An empty grid has no current row to set. The clamp means moving 10 forward from row 95 of
    // 100 lands on row 99.
    if (model_->rowCount() == 0) return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    KQPQDBGrid->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                  QItemSelectionModel::NoUpdate);
}

QString PrintQueuePanel::hint() const {
    const std::uint32_t rec = model_->recordAt(KQPQDBGrid->currentIndex().row());
    if (rec == 0 || !queue_.isOpen()) return {};
    auto& t = queue_.table();
    // As in the model, a table that is not in Browse state gives no hint.
    if (t.state() != dbase::Table::State::Browse) return {};
    t.gotoRecord(rec);
    // The hint's "\r" line breaks.
    QString text = fromCp1252(printqueue::PrintQueueHint::text(t, settings_.qsoLinesPerLabel));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void PrintQueuePanel::currentChanged() { KQPQDBGrid->setToolTip(hint()); }

void PrintQueuePanel::moveBy(int rows) {
    // With no current row the index row is -1, so moving forward by 1 lands on row 0.
    setCurrentRow(KQPQDBGrid->currentIndex().row() + rows);
}

void PrintQueuePanel::moveToFirst() { setCurrentRow(0); }

void PrintQueuePanel::moveToLast() { setCurrentRow(model_->rowCount() - 1); }

void PrintQueuePanel::deleteEntries() {
    if (model_->rowCount() == 0) return;
    std::vector<std::uint32_t> records;
    // Record numbers are collected before any delete, so removing one label cannot shift which
    // labels the others are.
    for (const QModelIndex& i : KQPQDBGrid->selectionModel()->selectedRows())
        records.push_back(model_->recordAt(i.row()));
    // With nothing selected, only the current row's label is deleted.
    if (records.empty()) records.push_back(model_->recordAt(KQPQDBGrid->currentIndex().row()));
    auto& t = queue_.table();
    for (const std::uint32_t rec : records) {
        // Rows without a record map to 0 and are skipped.
        if (rec == 0) continue;
        t.gotoRecord(rec);
        t.deleteRecord();
    }
    // The queue recounts its labels after the deletes, before the panel refreshes and emits
    // labelsChanged.
    queue_.countLabels();
    KQPQDBGrid->clearSelection();
    refresh();
    emit labelsChanged();
}

void PrintQueuePanel::selectAll() {
    if (model_->rowCount() > 0) KQPQDBGrid->selectAll();
}

void PrintQueuePanel::clearSelection() { KQPQDBGrid->clearSelection(); }

void PrintQueuePanel::setSortOrder(int order) {
    // The queue takes the new order, and refresh then keeps the current label under the cursor.
    queue_.setPrintQueueOrder(order);
    refresh();
}

bool PrintQueuePanel::acceptsDrop(const QMimeData* mime) const {
    // A null mime object, another format or SWL mode refuses the drop.
    return mime && mime->hasFormat(LogTableModel::kMimeType) && !(swlMode_ && swlMode_());
}

bool PrintQueuePanel::drop(const QMimeData* mime) {
    if (!acceptsDrop(mime)) return false;
    emit qsosDropped();
    return true;
}

bool PrintQueuePanel::eventFilter(QObject* watched, QEvent* event) {
    // answerDragDrop is given the accept test and the drop action. When it handles the event, the
    // filter returns true and the event goes no further.
    if (watched == KQPQDBGrid->viewport() &&
        answerDragDrop(
            event, [this](const QMimeData* m) { return acceptsDrop(m); },
            [this](const QMimeData* m) { return drop(m); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace kq::ui
