/*
 * Shows one log in an MDI child: it owns the LogSession, a QTableView over a LogTableModel and a
 * status toolbar. The current QSO is kept in step both ways. showTableState() reads the table's
 * position from the pager and moves the grid, with followingTable_ stopping that move from echoing
 * back. currentRowChanged() moves the table when the user moves the grid, storing an edit in
 * progress first. A zero-interval timer calls learnStep() while the program idles, and places the
 * grid on the current QSO once the pager finds it. The grid selection is mirrored into the
 * session's selection. closeEvent() stops learning, keeps the dock and maximized state, and
 * detaches the model before the session closes.
 */
#include "ui/logwindow/LogWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "logs/ColumnLayout.h"
#include "logs/LogDeleter.h"
#include "logs/LogFiles.h"
#include "ui/widgets/DragDrop.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Top and any unlisted value map to the top edge.
Qt::ToolBarArea areaOf(core::DockPosition dock) {
    switch (dock) {
        case core::DockPosition::Bottom:
            return Qt::BottomToolBarArea;
        case core::DockPosition::Left:
            return Qt::LeftToolBarArea;
        case core::DockPosition::Right:
            return Qt::RightToolBarArea;
        case core::DockPosition::Top:
            break;
    }
    return Qt::TopToolBarArea;
}

// Any area other than bottom, left or right, including none, counts as the top.
core::DockPosition dockOf(Qt::ToolBarArea area) {
    switch (area) {
        case Qt::BottomToolBarArea:
            return core::DockPosition::Bottom;
        case Qt::LeftToolBarArea:
            return core::DockPosition::Left;
        case Qt::RightToolBarArea:
            return core::DockPosition::Right;
        default:
            return core::DockPosition::Top;
    }
}

}  // namespace

LogWindow::LogWindow(core::DataModule& dm, const std::string& name, QWidget* parent)
    : QMainWindow(parent), dm_(dm) {
    // The session is opened from the settings' log folder in the data module's display order.
    session_ = std::make_unique<logs::LogSession>(dm.settings.logFolder, name,
                                                  static_cast<logs::DisplayOrder>(dm.displayOrder));
    setWindowTitle(caption());
    if (parent) setFont(parent->font());

    LogGrid = new QTableView(this);
    LogGrid->setObjectName("LogGrid");
    LogGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LogGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LogGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogGrid->setDragEnabled(true);
    LogGrid->setDragDropMode(QAbstractItemView::DragOnly);
    LogGrid->setWordWrap(false);
    // Rows have a fixed height of the font's height plus 4 pixels.
    LogGrid->verticalHeader()->setDefaultSectionSize(LogGrid->fontMetrics().height() + 4);
    LogGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A 16-pixel indicator column wide enough for the current-row arrow.
    LogGrid->verticalHeader()->setFixedWidth(16);
    LogGrid->verticalHeader()->setTextElideMode(Qt::ElideNone);
    LogGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The only drops the grid takes are manager texts from the main window.
    LogGrid->setAcceptDrops(true);
    LogGrid->viewport()->setAcceptDrops(true);
    // Drag and drop events on the viewport reach eventFilter(), which answers manager drops.
    LogGrid->viewport()->installEventFilter(this);
    model_ = new LogTableModel(*session_, this);
    LogGrid->setModel(model_);
    setCentralWidget(LogGrid);

    learnTimer_ = new QTimer(this);
    // A zero interval makes learnStep() run whenever the event loop has nothing else to do.
    learnTimer_->setInterval(0);
    connect(learnTimer_, &QTimer::timeout, this, [this] { learnStep(); });

    // The toolbar must exist before reloadAppearance(), whose showTableState() updates
    // SelectionPanel and UnselectAction.
    buildStatusToolbar();
    reloadAppearance();

    // Connected after setModel() because the selection model belongs to the model just set.
    connect(LogGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                currentRowChanged(current.row(), previous.row());
            });
    connect(LogGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSelectionPanel(); });
    connect(LogGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(DeleteLogAction);
        menu.exec(LogGrid->viewport()->mapToGlobal(at));
    });
    showTableState();
}

LogWindow::~LogWindow() = default;

QString LogWindow::caption() const { return fromCp1252(session_->name()); }

void LogWindow::buildStatusToolbar() {
    StatusToolbar = new QToolBar(tr("Log"), this);
    StatusToolbar->setObjectName("StatusToolbar");
    StatusToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    StatusToolbar->setIconSize(QSize(16, 16));
    StatusToolbar->setFloatable(false);
    // The toolbar opens on the edge saved in the settings.
    addToolBar(areaOf(dm_.settings.statusToolbarDock), StatusToolbar);

    // Commands of later work on the log stay disabled until they are wired.
    auto command = [this](QStyle::StandardPixmap icon, const char* caption) {
        const QString text = QString::fromUtf8(caption);
        QAction* a = StatusToolbar->addAction(style()->standardIcon(icon), text);
        // The tooltip is the caption without its mnemonic '&'.
        a->setToolTip(QString(text).remove('&'));
        a->setEnabled(false);
        return a;
    };
    FooterLinesAction = command(QStyle::SP_FileDialogContentsView, "&Footer lines...");
    StatisticsAction = command(QStyle::SP_FileDialogInfoView, "Log &statistics...");
    UnselectAction = command(QStyle::SP_DialogResetButton, "&Unselect");
    SelectAllOfCallAction = command(QStyle::SP_DialogApplyButton, "Select &all QSO's of this call");
    PutSelectedAction = command(QStyle::SP_ArrowLeft, "Put selected QSO(s) into print queue");
    FillManagerAction =
        command(QStyle::SP_FileDialogNewFolder, "&Fill QSO record(s) with QSL Manager");
    // Unselecting also hands focus to the search, through a signal.
    connect(UnselectAction, &QAction::triggered, this, [this] {
        unselect();
        emit focusSearchRequested();
    });

    CallPanel = new QLabel(this);
    CallPanel->setObjectName("CallPanel");
    CallPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A leading space pads the call inside the sunken panel.
    CallPanel->setText(fromCp1252(" " + session_->call()));
    CallPanel->setToolTip(fromCp1252(session_->call()));
    StatusToolbar->addWidget(CallPanel);

    SelectionPanel = new QLabel(this);
    SelectionPanel->setObjectName("SelectionPanel");
    SelectionPanel->setMinimumWidth(110);
    StatusToolbar->addWidget(SelectionPanel);

    auto navigator = [this](QStyle::StandardPixmap icon, const char* hint, auto slot) {
        QAction* a = StatusToolbar->addAction(style()->standardIcon(icon), QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, slot);
    };
    navigator(QStyle::SP_MediaSkipBackward, "First record", [this] { moveFirst(); });
    navigator(QStyle::SP_MediaSeekBackward, "Prior record", [this] { moveBy(-1); });
    navigator(QStyle::SP_MediaSeekForward, "Next record", [this] { moveBy(1); });
    navigator(QStyle::SP_MediaSkipForward, "Last record", [this] { moveLast(); });

    DeleteLogAction = new QAction(tr("Delete Log"), this);
    // The new edge is known once the main window has placed the toolbar.
    auto later = [this] { QTimer::singleShot(0, this, [this] { dockChanged(); }); };
    connect(StatusToolbar, &QToolBar::orientationChanged, this, later);
    connect(StatusToolbar, &QToolBar::topLevelChanged, this, later);
    // Called once at once so the settings and the call panel's width match the starting edge.
    dockChanged();
}

void LogWindow::dockChanged() {
    const Qt::ToolBarArea area = toolBarArea(StatusToolbar);
    // A toolbar outside every area leaves the saved edge and the width as they were.
    if (area == Qt::NoToolBarArea) return;
    dm_.settings.statusToolbarDock = dockOf(area);
    const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    // The call panel is 100 pixels wide on a horizontal toolbar and 80 on a vertical one.
    CallPanel->setFixedWidth(horizontal ? 100 : 80);
}

void LogWindow::reloadAppearance() {
    applyAppearance(
        logs::ColumnLayout::forSetup(dm_.settings.userFolder, dm_.settings.logGridColumnSet),
        logs::LogGridOptions::read(dm_.ini()));
}

void LogWindow::applyAppearance(const std::vector<logs::GridColumn>& columns,
                                const logs::LogGridOptions& options) {
    // options_ is stored before the widths are applied, because defaultWidth() reads dgTitles.
    options_ = options;
    columnSet_ = columns;
    model_->setAppearance(columns, options_.DateDisplayFormat, dm_.settings.labelTimeFormat,
                          font());
    QPalette palette = LogGrid->palette();
    // An unusable colour value leaves the grid with its current palette.
    const QColor background = LogTableModel::colour(options_.Color);
    if (background.isValid()) {
        palette.setColor(QPalette::Base, background);
        // Text stays readable on a dark grid.
        palette.setColor(QPalette::Text, background.lightness() < 128 ? Qt::white : Qt::black);
    }
    LogGrid->setPalette(palette);
    LogGrid->horizontalHeader()->setVisible(options_.dgTitles);
    LogGrid->verticalHeader()->setVisible(options_.dgIndicator);
    // Qt draws both kinds of line together, so either option turns the grid lines on.
    LogGrid->setShowGrid(options_.dgColLines || options_.dgRowLines);
    applyColumnWidths();
    showTableState();
}

int LogWindow::defaultWidth(const logs::GridColumn& column) const {
    // Ten characters unless a field definition names this field; if several do, the last one wins.
    int characters = 10;
    for (const auto& f : logs::LogFiles::fieldDefs())
        if (f.name == column.field) characters = f.width;
    const QFontMetrics data(LogTableModel::font(column.dataFont, font()));
    // Example: a 7-pixel digit and a width of 8 give 7 * 8 + 4 = 60 pixels, widened if the title
    // needs more.
    int width = data.horizontalAdvance('0') * characters + 4;
    if (options_.dgTitles) {
        const QFontMetrics title(LogTableModel::font(column.titleFont, font()));
        width = std::max(width, title.horizontalAdvance(fromCp1252(column.title)) + 4);
    }
    return width;
}

// Pixel widths of the column sets were chosen for a font whose digits are 6
// pixels wide; larger fonts widen them so "12:34" still fits a 36-pixel column.
int LogWindow::scaledWidth(int pixels) const {
    const int digit = QFontMetrics(font()).horizontalAdvance('0');
    // Example: an 8-pixel digit turns 36 into (36 * 8 + 3) / 6 = 48; the +3 rounds to the nearest
    // pixel.
    return digit > 6 ? (pixels * digit + 3) / 6 : pixels;
}

void LogWindow::applyColumnWidths() {
    const auto& columns = model_->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const auto& c = columns[static_cast<std::size_t>(i)];
        // A stored width of zero or less falls back to one worked out from the fonts.
        LogGrid->setColumnWidth(i, c.width > 0 ? scaledWidth(c.width) : defaultWidth(c));
    }
}

void LogWindow::startLearning() {
    // Learning starts only on an open session, and only while a position is pending or the pager
    // has more to find.
    if (session_->isOpen() && (pendingPosition_ || session_->pager().discover(0)))
        learnTimer_->start();
}

void LogWindow::showTableState() {
    model_->refresh();
    logs::LogGridPager& pager = session_->pager();
    std::int64_t row = pager.knownPositionOfCurrent();
    // One slice at once settles small logs; in a large one the grid lands on
    // the QSO when the idle learning gets there, and the window stays usable.
    if (row == logs::LogGridPager::kNotYet) {
        model_->learnSlice();
        row = pager.knownPositionOfCurrent();
    }
    // Pending means the current QSO's row is not known yet; learnStep() places the grid once it
    // is.
    pendingPosition_ = row == logs::LogGridPager::kNotYet;
    // With -1 no row is marked or highlighted until the position is found.
    showCurrentRow(pendingPosition_ ? -1 : row);
    updateSelectionPanel();
    startLearning();
    emit currentQsoChanged();
}

void LogWindow::showChangedQsos() {
    session_->qsosChanged();
    showTableState();
}

void LogWindow::showCurrentRow(std::int64_t row) {
    // setCurrentIndex() below fires currentRowChanged(); the flag stops that handler from moving
    // the table back.
    followingTable_ = true;
    // A row past the shown rows moves no index; only the model's current row is set.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex index = model_->index(static_cast<int>(row), 0);
        LogGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        LogGrid->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    // The whole row is highlighted only while nothing is selected.
    model_->setCurrentRow(static_cast<int>(row), selectionCount() == 0);
    followingTable_ = false;
}

void LogWindow::learnStep() {
    // One slice per idle turn; the pending position is checked after each one.
    const bool more = model_->learnSlice();
    if (pendingPosition_) {
        const std::int64_t row = session_->pager().knownPositionOfCurrent();
        if (row != logs::LogGridPager::kNotYet) {
            pendingPosition_ = false;
            showCurrentRow(row);
        }
    }
    // The timer stops once the pager has nothing left to learn.
    if (!more) learnTimer_->stop();
}

void LogWindow::currentRowChanged(int row, int previous) {
    // The model's mark follows every change, including those the table itself caused.
    model_->setCurrentRow(row, selectionCount() == 0);
    if (followingTable_ || row < 0) return;
    dbase::Table* table = session_->table();
    // A table outside Browse has an edit in progress.
    if (table && table->state() != dbase::Table::State::Browse) {
        // The QSO being edited is stored before the table moves.
        const logs::GridRow* clicked = session_->pager().row(row);
        // Record 0 means the clicked row could not be read, and no jump is tried.
        const std::uint32_t target = clicked ? clicked->recNo : 0;
        // An unset callback counts as not stored.
        const bool stored = storePendingEdit && storePendingEdit();
        // Deferred to a later turn of the event loop, after the view has finished its own index
        // change.
        QTimer::singleShot(0, this, [this, stored, previous, target] {
            dbase::Table* t = session_->table();
            if (stored) {
                // The rows were read anew; the grid goes to the QSO clicked.
                try {
                    // The record is checked before the jump, so a stale number is not followed.
                    if (t && target && t->bookmarkValid(dbase::Bookmark{target}))
                        t->gotoRecord(target);
                } catch (const std::exception&) {
                    // The QSO clicked is out of reach: the grid stays on the stored one.
                }
                showTableState();
                return;
            }
            // Not stored: the grid goes back to the QSO being edited.
            if (previous < 0 || previous >= model_->rowCount()) return;
            followingTable_ = true;
            LogGrid->selectionModel()->setCurrentIndex(
                model_->index(previous, std::max(0, LogGrid->currentIndex().column())),
                QItemSelectionModel::NoUpdate);
            followingTable_ = false;
            model_->setCurrentRow(previous, selectionCount() == 0);
        });
        return;
    }
    // The user chose a row, so any placement learning was waiting to make is dropped.
    pendingPosition_ = false;
    session_->pager().moveTableTo(row);
    emit currentQsoChanged();
}

int LogWindow::selectionCount() const {
    return static_cast<int>(LogGrid->selectionModel()->selectedRows().size());
}

void LogWindow::updateSelectionPanel() {
    const int count = selectionCount();
    // The session's selection is rebuilt from scratch each time; rows the pager cannot give are
    // left out.
    session_->selection().clear();
    for (const QModelIndex& i : LogGrid->selectionModel()->selectedRows())
        if (const logs::GridRow* row = session_->pager().row(i.row()))
            session_->selection().insert(row->recNo);
    SelectionPanel->setText(fromCp1252(logs::LogSession::selectionText(count)));
    SelectionPanel->setFrameStyle(count ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    UnselectAction->setEnabled(count > 0);
    // The highlight comes back on only when the last selected row is deselected.
    model_->setCurrentRow(LogGrid->currentIndex().row(), count == 0);
}

void LogWindow::unselect() {
    LogGrid->clearSelection();
    updateSelectionPanel();
}

// Selects the current row, then moves to its neighbour and selects that too; at either edge only
// the current row is selected.
void LogWindow::selectRow(bool down) {
    const QModelIndex current = LogGrid->currentIndex();
    if (!current.isValid()) return;
    auto select = [this](int row) {
        LogGrid->selectionModel()->select(model_->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(current.row());
    const int next = current.row() + (down ? 1 : -1);
    if (next < 0 || next >= model_->rowCount()) return;
    LogGrid->selectionModel()->setCurrentIndex(model_->index(next, current.column()),
                                               QItemSelectionModel::NoUpdate);
    select(next);
}

void LogWindow::selectRunToCurrent(const std::set<std::uint32_t>& records) {
    const QModelIndex current = LogGrid->currentIndex();
    if (!current.isValid()) return;
    // Example: current row 7 with rows 5 to 7 in the set and row 4 not in it selects rows 5 to 7
    // and clears every other selection.
    QItemSelection run;
    // The run ends on the current QSO; walking up stops at the first other one.
    for (int row = current.row(); row >= 0; --row) {
        const logs::GridRow* r = session_->pager().row(row);
        if (!r || !records.count(r->recNo)) break;
        run.select(model_->index(row, 0), model_->index(row, 0));
    }
    LogGrid->selectionModel()->select(
        run, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void LogWindow::moveFirst() {
    if (model_->rowCount() == 0) return;
    LogGrid->setCurrentIndex(model_->index(0, std::max(0, LogGrid->currentIndex().column())));
}

void LogWindow::moveBy(int count) {
    if (model_->rowCount() == 0) return;
    // Fetches pages until the target row is loaded or nothing is left, so Next can step past the
    // rows loaded so far.
    if (count > 0)
        while (model_->canFetchMore({}) &&
               LogGrid->currentIndex().row() + count >= model_->rowCount())
            model_->fetchMore({});
    // The row is clamped into the grid, so moving past either end stops on the first or last row.
    const int row = std::clamp(LogGrid->currentIndex().row() + count, 0, model_->rowCount() - 1);
    LogGrid->setCurrentIndex(model_->index(row, std::max(0, LogGrid->currentIndex().column())));
}

void LogWindow::moveLast() {
    // Learns the whole log at once before jumping, which blocks on a large log until every row is
    // known.
    while (model_->learnSlice()) {
    }
    if (model_->rowCount() == 0) return;
    LogGrid->setCurrentIndex(
        model_->index(model_->rowCount() - 1, std::max(0, LogGrid->currentIndex().column())));
}

void LogWindow::deleteLog(core::UserInterface& ui) {
    // Learning must not walk the table while the log is being deleted.
    learnTimer_->stop();
    model_->refresh();
    // A cancelled delete leaves the window open and unchanged.
    if (logs::LogDeleter::deleteLog(*session_, ui) == logs::LogDeleter::Result::Cancelled) return;
    model_->refresh();
    emit finished();
    // Inside an MDI area the sub-window is closed; otherwise the window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool LogWindow::acceptsManagerDrop(const QMimeData* mime) {
    return mime && mime->hasFormat(QString::fromLatin1(kManagerMimeType));
}

bool LogWindow::dropManager(const QMimeData* mime) {
    if (!acceptsManagerDrop(mime)) return false;
    emit managerDropped(mime->data(QString::fromLatin1(kManagerMimeType)).toStdString());
    return true;
}

bool LogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Events the drag-and-drop helper does not take go on to the base class.
    if (watched == LogGrid->viewport() &&
        answerDragDrop(
            event, [this](const QMimeData* m) { return acceptsManagerDrop(m); },
            [this](const QMimeData* m) { return dropManager(m); }))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void LogWindow::closeEvent(QCloseEvent* event) {
    // The closing work is done only once, however many close events arrive.
    if (!closed_) {
        closed_ = true;
        learnTimer_->stop();
        const Qt::ToolBarArea area = toolBarArea(StatusToolbar);
        // A toolbar outside every area leaves the saved edge unchanged.
        if (area != Qt::NoToolBarArea) dm_.settings.statusToolbarDock = dockOf(area);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            dm_.settings.maximizeLogWindows = sub->isMaximized();
        // The model is detached before the session closes, so the view reads nothing from a closed
        // pager.
        LogGrid->setModel(nullptr);
        session_->close();
        emit finished();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace kq::ui
