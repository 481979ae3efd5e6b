/*
 * A floating window for answering SWL reports. It holds an SWL-call field, buttons, a navigator
 * row and a grid over the SWL list table. ListModel keeps the list's record numbers in order and
 * reads each cell by moving the table to that record; a row being inserted lives in pending_ until
 * it is posted. QSOs dropped from a log grid reach drop() through the viewport's event filter and
 * become list rows; ownCall_ then locks the MYCALL column. enterMode and leaveMode open and close
 * the list, show and hide the window and keep dm_.swlMode in step. Printing turns the list into
 * labels in the print queue.
 */
#include "ui/printing/SwlWindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "core/DateTime.h"
#include "core/DataModule.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/SwlLabelBuilder.h"
#include "printqueue/SwlTable.h"
#include "ui/widgets/DragDrop.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// One grid column: the table field it shows and its header caption.
struct ColumnSpec {
    const char* field;
    const char* title;
};

// The grid column number is the index into this array, both for the field read or written and for
// the header caption, so the order here decides what each column means.
constexpr std::array<ColumnSpec, SwlWindow::ColumnCount> kColumns{{
    {"HRDC", "Call heard"},
    {"DATE", "Date"},
    {"TIME", "Time"},
    {"BAND", "Band"},
    {"MODE", "Mode"},
    {"MYCALL", "My call"},
    {"COMM", "Comment"},
}};

// Only ASCII 0 to 9 count as digits; an empty string passes.
bool allDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// "" when the typed value can be stored, else what is wrong with it.
std::string checkValue(int column, const QString& value) {
    // An empty value is accepted in every column, so a field can always be cleared.
    if (value.isEmpty()) return {};
    if (column == SwlWindow::DateColumn) {
        core::DateTime d;
        // The date parts are filled only for an 8-digit value; any other form fails the size or
        // digit test below before the parts matter. "2024035" is rejected for its length.
        if (value.size() == 8 && allDigits(value)) {
            d.year = value.left(4).toInt();
            d.month = value.mid(4, 2).toInt();
            d.day = value.mid(6, 2).toInt();
        }
        if (value.size() != 8 || !allDigits(value) || !d.isValidDate())
            return "\"" + toCp1252(value) +
                   "\" is not a date: type yyyymmdd, for example 20240305.";
    }
    // "2400" fails because hour 24 > 23, "0960" because minute 60 > 59, and "915" because it has 3
    // characters.
    if (column == SwlWindow::TimeColumn &&
        (value.size() != 4 || !allDigits(value) || value.left(2).toInt() > 23 ||
         value.mid(2).toInt() > 59))
        return "\"" + toCp1252(value) + "\" is not a time: type hhmm, for example 0915.";
    return {};
}

// Calls are kept in upper case like the logs keep them.
QString normalised(int column, const QString& value) {
    // Every column is trimmed; only the heard call and own call are upper-cased, so " dl1abc"
    // becomes "DL1ABC".
    const QString v = value.trimmed();
    return column == SwlWindow::HeardColumn || column == SwlWindow::MyCallColumn ? v.toUpper() : v;
}

// Editors no longer than the field.
class FieldDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Line-edit editors are limited to the table field's width. Any other editor is returned
    // unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setMaxLength(printqueue::SwlTable::fieldWidth(kColumns[index.column()].field));
        return w;
    }
};

}  // namespace

// The SWL list in the grid: one row per list row in list order, plus a row
// being inserted (kept apart until it is posted, so a cancelled insert
// leaves nothing behind).
class SwlWindow::ListModel : public QAbstractTableModel {
  public:
    ListModel(printqueue::SwlTable& list, core::UserInterface& ui,
              std::function<bool()> myCallLocked, QObject* parent)
        : QAbstractTableModel(parent),
          list_(list),
          ui_(ui),
          myCallLocked_(std::move(myCallLocked)) {}

    // Rereads the record numbers and discards the pending row, so unposted input is lost.
    void reload() {
        beginResetModel();
        records_ = list_.records();
        pending_.reset();
        endResetModel();
    }

    // Record number 0 means "no record": it is returned for any row outside the table rows,
    // including the pending row.
    std::uint32_t recordAt(int row) const {
        return row >= 0 && row < static_cast<int>(records_.size()) ? records_[row] : 0;
    }
    // Returns -1 when the record is not listed; setCurrentRow clamps that to row 0.
    int rowOf(std::uint32_t rec) const {
        const auto it = std::find(records_.begin(), records_.end(), rec);
        return it == records_.end() ? -1 : static_cast<int>(it - records_.begin());
    }
    int tableRows() const { return static_cast<int>(records_.size()); }
    bool hasPending() const { return pending_.has_value(); }
    // The pending row, when there is one, is always the last row, at index tableRows().
    bool isPending(int row) const { return hasPending() && row == tableRows(); }

    void beginInsert() {
        // Does nothing while a row is already pending or the list is closed, so at most one row is
        // pending.
        if (pending_ || !list_.isOpen()) return;
        beginInsertRows({}, tableRows(), tableRows());
        pending_.emplace();
        endInsertRows();
    }

    void cancelPending() {
        if (!pending_) return;
        beginRemoveRows({}, tableRows(), tableRows());
        pending_.reset();
        endRemoveRows();
    }

    // Writes the row being inserted; a row left blank is dropped. False when
    // the engine refused it (the row stays for mending).
    bool postPending() {
        // With nothing pending, posting counts as success, so callers can post before any action
        // without checking first.
        if (!pending_) return true;
        const bool blank = std::all_of(pending_->begin(), pending_->end(),
                                       [](const QString& v) { return v.isEmpty(); });
        if (blank) {
            cancelPending();
            return true;
        }
        auto& t = list_.table();
        // A new record gets every column's value, and then the record is posted. On failure the
        // insert is cancelled only when the table is still in an editing state; pending_ keeps the
        // typed values for mending.
        try {
            t.append();
            for (int c = 0; c < ColumnCount; ++c)
                t.setField(kColumns[c].field, toCp1252((*pending_)[c]));
            t.post();
        } catch (const std::exception& e) {
            if (t.state() != dbase::Table::State::Browse) t.cancel();
            ui_.error(e.what());
            return false;
        }
        // After the post the table is on the new record. The pending row turns into the last table
        // row at the same position, so the model is reset instead of moving rows.
        const std::uint32_t rec = t.recNo();
        beginResetModel();
        pending_.reset();
        records_.push_back(rec);
        endResetModel();
        return true;
    }

    bool deleteRow(int row) {
        // The pending row is discarded without touching the table.
        if (isPending(row)) {
            cancelPending();
            return true;
        }
        const std::uint32_t rec = recordAt(row);
        if (rec == 0) return false;
        auto& t = list_.table();
        // The record is deleted in the table before the row leaves the model; if deleteRecord
        // throws, the grid still shows the row.
        t.gotoRecord(rec);
        t.deleteRecord();
        beginRemoveRows({}, row, row);
        records_.erase(records_.begin() + row);
        endRemoveRows();
        return true;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: one row per listed record plus one for the pending row.
        return parent.isValid() ? 0 : tableRows() + (pending_ ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Every own-call cell is tinted in the tooltip colour, whether or not that column is
        // locked.
        if (role == Qt::BackgroundRole && index.column() == MyCallColumn)
            return QApplication::palette().color(QPalette::ToolTipBase);
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        if (isPending(index.row())) return (*pending_)[index.column()];
        const std::uint32_t rec = recordAt(index.row());
        // A closed list, a missing record or a read error gives an empty cell rather than an
        // exception during painting.
        if (rec == 0 || !list_.isOpen()) return {};
        try {
            auto& t = list_.table();
            t.gotoRecord(rec);
            return fromCp1252(t.fieldText(kColumns[index.column()].field));
        } catch (const std::exception&) {
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= ColumnCount)
            return {};
        return QString::fromLatin1(kColumns[section].title);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The invalid index stands for the area below the rows; it accepts drops, so QSOs can be
        // dropped on an empty grid.
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
        // The own call of the logs the rows came from is not typed over.
        if (!(index.column() == MyCallColumn && myCallLocked_())) f |= Qt::ItemIsEditable;
        return f;
    }

    // The value is normalised and checked first; a rejected value gives a warning and no change.
    // Pending values stay in memory until posted, while a table row is edited and posted at once.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        const int column = index.column();
        const QString v = normalised(column, value.toString());
        if (const std::string problem = checkValue(column, v); !problem.empty()) {
            ui_.warning(problem);
            return false;
        }
        if (isPending(index.row())) {
            (*pending_)[column] = v;
        } else {
            const std::uint32_t rec = recordAt(index.row());
            if (rec == 0) return false;
            auto& t = list_.table();
            try {
                t.gotoRecord(rec);
                t.edit();
                t.setField(kColumns[column].field, toCp1252(v));
                t.post();
            } catch (const std::exception& e) {
                if (t.state() != dbase::Table::State::Browse) t.cancel();
                ui_.error(e.what());
                return false;
            }
        }
        emit dataChanged(index, index);
        return true;
    }

    // Only the log grid's drag format is offered for drops.
    QStringList mimeTypes() const override { return {LogTableModel::kMimeType}; }
    Qt::DropActions supportedDropActions() const override {
        return Qt::CopyAction | Qt::MoveAction;
    }

  private:
    printqueue::SwlTable& list_;
    core::UserInterface& ui_;
    std::function<bool()> myCallLocked_;
    // Record numbers in list order; the row index is the position in this vector.
    std::vector<std::uint32_t> records_;
    // The values of the row being inserted, one per column, in kColumns order.
    std::optional<std::array<QString, ColumnCount>> pending_;
};

SwlWindow::SwlWindow(core::DataModule& dm, printqueue::SwlTable& list, printqueue::PrintQueue& queue,
                     ActiveLogQso activeLogQso, QWidget* parent)
    : QDockWidget(QStringLiteral("Answer SWL QSL's"), parent),
      dm_(dm),
      list_(list),
      queue_(queue),
      activeLogQso_(std::move(activeLogQso)) {
    setObjectName(QStringLiteral("SWLLogWindow"));
    // A floating tool window that never docks.
    setAllowedAreas(Qt::NoDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setFloating(true);

    auto* content = new QWidget(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("SWL Call: "), content);
    SWLCallEdit = new QLineEdit(content);
    SWLCallEdit->setObjectName(QStringLiteral("SWLCallEdit"));
    // At most 16 characters, in a field about 12 'W' characters wide.
    SWLCallEdit->setMaxLength(16);
    SWLCallEdit->setFixedWidth(SWLCallEdit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    caption->setBuddy(SWLCallEdit);
    connect(SWLCallEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Upper case as typed, the cursor where it was.
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = SWLCallEdit->cursorPosition();
        SWLCallEdit->setText(upper);
        SWLCallEdit->setCursorPosition(pos);
    });
    // Runs on every change, including clear(), so Print follows the field's content.
    connect(SWLCallEdit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(SWLCallEdit, &QLineEdit::returnPressed, this, [this] { printToQueue(); });
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, content);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    SWLPrintButton = button("SWLPrintButton", QStringLiteral(">> Print Queue"));
    SWLClearButton = button("SWLClearButton", QStringLiteral("Clear"));
    SWLCloseButton = button("SWLCloseButton", QStringLiteral("Close"));
    SWLHelpButton = button("SWLHelpButton", QStringLiteral("Help"));
    connect(SWLPrintButton, &QPushButton::clicked, this, [this] { printToQueue(); });
    connect(SWLClearButton, &QPushButton::clicked, this, [this] { clearList(); });
    connect(SWLCloseButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(SWLHelpButton, &QPushButton::clicked, this,
            [this] { emit helpRequested(QString::fromLatin1(kHelpTopic)); });
    top->addWidget(caption);
    top->addWidget(SWLCallEdit);
    for (QPushButton* b : {SWLPrintButton, SWLClearButton, SWLCloseButton, SWLHelpButton})
        top->addWidget(b);
    top->addStretch();

    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    // The tooltips below are taken in the same order as these entries, so both lists must keep
    // that order.
    const std::pair<Nav, const char*> buttons[] = {
        {Nav::First, "|<"}, {Nav::Prior, "<"},     {Nav::Next, ">"},
        {Nav::Last, ">|"},  {Nav::Insert, "+"},    {Nav::Delete, "-"},
        {Nav::Edit, "^"},   {Nav::Post, "\u2713"}, {Nav::Cancel, "x"},
    };
    const char* tips[] = {"First record", "Prior record",  "Next record",
                          "Last record",  "Insert record", "Delete record",
                          "Edit record",  "Post edit",     "Cancel edit"};
    int i = 0;
    for (const auto& [nav, text] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(text), content);
        b->setToolTip(QString::fromLatin1(tips[i++]));
        b->setFixedWidth(28);
        // The buttons take no focus, so a click leaves the grid's current cell and any open editor
        // where they were.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, n = nav] { navigate(n); });
        nav_[nav] = b;
        navigator->addWidget(b);
    }
    navigator->addStretch();

    // The lock is read on each flags() call. It turns on once a drop sets ownCall_ and off when
    // clearing or leaving clears it.
    model_ = new ListModel(
        list_, dm_.ui(), [this] { return !ownCall_.isEmpty(); }, this);
    SWLDBGrid = new QTableView(content);
    SWLDBGrid->setObjectName(QStringLiteral("SWLDBGrid"));
    SWLDBGrid->setModel(model_);
    SWLDBGrid->setItemDelegate(new FieldDelegate(SWLDBGrid));
    SWLDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    SWLDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key on a cell starts editing it, as a data grid does.
    SWLDBGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    SWLDBGrid->verticalHeader()->hide();
    SWLDBGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    SWLDBGrid->setWordWrap(false);
    SWLDBGrid->setAcceptDrops(true);
    // Drags arrive at the viewport; the event filter installed on it passes them to acceptsDrop
    // and drop.
    SWLDBGrid->viewport()->setAcceptDrops(true);
    SWLDBGrid->viewport()->installEventFilter(this);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths in digit widths; the comment column's 92 pixels is only a start, as the last section
    // stretches.
    const int widths[] = {digit * 11, digit * 10, digit * 6, digit * 7, digit * 7, digit * 11, 92};
    for (int c = 0; c < ColumnCount; ++c) SWLDBGrid->setColumnWidth(c, widths[c]);
    SWLDBGrid->horizontalHeader()->setStretchLastSection(true);
    // Leaving a row being inserted posts it, as a data grid does.
    connect(SWLDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Acts only when the cursor leaves the pending row for another row.
                if (!before.isValid() || !model_->isPending(before.row()) ||
                    model_->isPending(now.row()))
                    return;
                // Not while the view is still moving its cursor.
                const std::uint32_t nowRec = model_->recordAt(now.row());
                QMetaObject::invokeMethod(
                    this,
                    [this, nowRec] {
                        // The row may have been posted or cancelled before this queued call runs,
                        // so pending is checked again. A failed post keeps the row and skips the
                        // reload.
                        if (model_->hasPending() && model_->postPending())
                            reload(model_->rowOf(nowRec));
                        updateButtons();
                    },
                    Qt::QueuedConnection);
            });

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(navigator);
    layout->addWidget(SWLDBGrid);
    setWidget(content);
    resize(620, 280);
    // The window starts hidden; enterMode shows it.
    hide();
    updateButtons();
}

SwlWindow::~SwlWindow() = default;

bool SwlWindow::swlMode() const { return dm_.swlMode; }

int SwlWindow::rowCount() const { return model_->rowCount(); }

int SwlWindow::currentRow() const { return SWLDBGrid->currentIndex().row(); }

// Does nothing on an empty grid. The row is clamped: with 5 rows, 7 becomes 4 and -1 becomes 0.
// The current column is kept, or column 0 when there is none.
void SwlWindow::setCurrentRow(int row) {
    if (model_->rowCount() == 0) return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    const int column = std::max(SWLDBGrid->currentIndex().column(), 0);
    SWLDBGrid->setCurrentIndex(model_->index(row, column));
}

void SwlWindow::reload(int row) {
    model_->reload();
    setCurrentRow(row);
}

// With keep, the editor's text goes through commitData to the model's setData, where it is
// checked; closeEditor then ends editing. Without an open editor, nothing happens.
void SwlWindow::endEditing(bool keep) {
    const QModelIndex current = SWLDBGrid->currentIndex();
    QWidget* editor = current.isValid() ? SWLDBGrid->indexWidget(current) : nullptr;
    if (!editor) return;
    QAbstractItemDelegate* delegate = SWLDBGrid->itemDelegateForIndex(current);
    if (keep) emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SwlWindow::showError(const std::exception& e) { dm_.ui().error(e.what()); }

void SwlWindow::updateButtons() {
    // Counts table rows only, so a pending row alone does not enable Print or Clear. The navigator
    // works whenever the list is open.
    const bool rows = list_.rowCount() > 0;
    SWLPrintButton->setEnabled(rows && !SWLCallEdit->text().isEmpty());
    SWLClearButton->setEnabled(rows);
    const bool open = list_.isOpen();
    for (auto& [nav, b] : nav_) b->setEnabled(open);
}

void SwlWindow::focusCallEdit() {
    // Focus is taken only while the window is shown.
    if (isVisible()) {
        activateWindow();
        SWLCallEdit->setFocus();
    }
}

// Returns the mode in effect afterwards. Turning it off this way does not emit closed().
bool SwlWindow::setSwlMode(bool on) {
    if (on == dm_.swlMode) return on;
    if (on) return enterMode();
    leaveMode(false);
    return false;
}

bool SwlWindow::enterMode() {
    auto& ui = dm_.ui();
    // The mode is set before the question and reset on any answer but Yes, with modeChanged(false)
    // emitted.
    dm_.swlMode = true;
    if (ui.confirm(kLabelDesignQuestion) != core::Answer::Yes) {
        dm_.swlMode = false;
        emit modeChanged(false);
        return false;
    }
    const int labels = queue_.countLabels();
    dm_.labelsInQueue = labels;
    if (labels > 0 &&
        ui.confirm("There are still " + std::to_string(labels) +
                   " labels to print in the print queue.\r\n"
                   "It is recommended to delete the print queue now!") == core::Answer::Yes) {
        try {
            queue_.emptyQueue();
        } catch (const std::exception& e) {
            showError(e);
        }
        // The label count is read again even when emptying failed, so labelsInQueue matches the
        // queue.
        dm_.labelsInQueue = queue_.countLabels();
        emit queueChanged();
    }
    emit statusMessage(QString::fromLatin1(kStatusText));
    // The mode goes on even without the list: the window then says why
    // and takes no drops.
    if (!list_.openSWLTable())
        ui.error("The SWL list " + list_.path() + " could not be opened.\r\n\r\n" +
                 list_.lastError());
    // Runs even when opening failed; the grid then stays empty.
    reload(0);
    show();
    raise();
    SWLCallEdit->clear();
    updateButtons();
    focusCallEdit();
    emit modeChanged(true);
    return true;
}

void SwlWindow::leaveMode(bool throughWindow) {
    dm_.swlMode = false;
    // An open editor is discarded. The model is reloaded after closing, so any pending row is
    // dropped along with the list.
    endEditing(false);
    list_.closeSWLTable();
    model_->reload();
    hide();
    emit statusMessage(QString());
    // Clearing the own call unlocks the MYCALL column for the next session.
    ownCall_.clear();
    updateButtons();
    emit modeChanged(false);
    if (throughWindow) emit closed();
}

// Outside SWL mode the window is only hidden, and no mode signals are emitted.
void SwlWindow::closeWindow() {
    if (dm_.swlMode)
        leaveMode(true);
    else
        hide();
}

void SwlWindow::closeEvent(QCloseEvent* event) {
    // The close is accepted first, so the window closes in every case. Leaving the mode then emits
    // closed().
    event->accept();
    if (dm_.swlMode) leaveMode(true);
}

void SwlWindow::printToQueue() {
    // With an empty list this returns silently; without an SWL call it tells the user and returns
    // to the call field.
    if (list_.rowCount() == 0) return;
    if (SWLCallEdit->text().trimmed().isEmpty()) {
        dm_.ui().information(kNoCallText);
        focusCallEdit();
        return;
    }
    // A row still being typed goes onto the labels too.
    endEditing(true);
    // A pending row that cannot be posted stops here, before any labels are built.
    if (!model_->postPending()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        printqueue::SwlLabelBuilder(list_, queue_, dm_.settings)
            .buildSWLLabels(toCp1252(SWLCallEdit->text()));
    } catch (const std::exception& e) {
        // The wait cursor is lifted while the error shows and set again, so the single restore
        // below still balances it.
        QApplication::restoreOverrideCursor();
        showError(e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Even after an error, the label count is read again and the call field and grid are reset.
    dm_.labelsInQueue = queue_.countLabels();
    emit queueChanged();
    SWLCallEdit->clear();
    reload(0);
    QApplication::restoreOverrideCursor();
    updateButtons();
    focusCallEdit();
}

void SwlWindow::clearList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Same cursor handling as printing; the window is reset whether or not clearing succeeded.
        list_.clearSWLTable();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        showError(e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // With the own call cleared, MYCALL is editable again, and the next drop is accepted whatever
    // its own call.
    ownCall_.clear();
    SWLCallEdit->clear();
    reload(0);
    QApplication::restoreOverrideCursor();
    updateButtons();
    focusCallEdit();
}

bool SwlWindow::acceptsDrop(const QMimeData* mime) const {
    // Needs the log grid's drag format, an open list and a QSO from the active log. An empty list
    // takes any QSO.
    if (!mime || !mime->hasFormat(LogTableModel::kMimeType) || !list_.isOpen() || !activeLogQso_)
        return false;
    const auto qso = activeLogQso_();
    if (!qso) return false;
    if (list_.rowCount() == 0) return true;
    // Rows of one list come from logs of one own call, compared as stored.
    const std::uint32_t rec = model_->recordAt(std::max(currentRow(), 0));
    if (rec == 0) return false;
    auto& t = list_.table();
    t.gotoRecord(rec);
    // The QSO's own call is cut to the MYCALL field width and stripped of trailing spaces, so it
    // compares equal to the text as the table stores it.
    std::string own = qso->ownCall.substr(0, printqueue::SwlTable::fieldWidth("MYCALL"));
    while (!own.empty() && own.back() == ' ') own.pop_back();
    return t.fieldText("MYCALL") == own;
}

bool SwlWindow::drop(const QMimeData* mime) {
    // The QSO is fetched again because acceptsDrop did not keep it.
    if (!acceptsDrop(mime)) return false;
    const auto qso = activeLogQso_();
    try {
        endEditing(true);
        // Typed input is committed and posted first; a pending row that cannot be posted refuses
        // the drop.
        if (!model_->postPending()) return false;
        list_.addHeardQso(*qso);
        // After addHeardQso the table is on the added record; the cursor is moved to it after the
        // reload.
        const std::uint32_t rec = list_.table().recNo();
        ownCall_ = fromCp1252(qso->ownCall);
        reload(0);
        setCurrentRow(model_->rowOf(rec));
    } catch (const std::exception& e) {
        // A failed add is reported, but the drop still counts as taken (true), and the grid is
        // reread.
        showError(e);
        reload(0);
    }
    updateButtons();
    return true;
}

// Returns false when the command was refused or failed. Without a current cell, row 0 is used.
bool SwlWindow::navigate(Nav nav) {
    if (!list_.isOpen()) return false;
    const QModelIndex current = SWLDBGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    bool done = true;
    try {
        switch (nav) {
            case Nav::First:
                setCurrentRow(0);
                break;
            case Nav::Prior:
                setCurrentRow(row - 1);
                break;
            case Nav::Next:
                setCurrentRow(row + 1);
                break;
            case Nav::Last:
                setCurrentRow(model_->rowCount() - 1);
                break;
            case Nav::Insert:
                // When a row is already pending, no new row is added; the cursor just goes to that
                // row's heard-call cell.
                model_->beginInsert();
                SWLDBGrid->setCurrentIndex(model_->index(model_->rowCount() - 1, HeardColumn));
                SWLDBGrid->edit(SWLDBGrid->currentIndex());
                break;
            case Nav::Delete:
                if (model_->rowCount() == 0) return false;
                // The pending row is dropped without a question; a table row needs an OK.
                if (!model_->isPending(row) &&
                    dm_.ui().message(core::MessageKind::Confirmation, "Delete record?",
                                     core::ButtonOk | core::ButtonCancel) != core::Answer::Ok)
                    return false;
                done = model_->deleteRow(row);
                // Clamps, so deleting the last row moves the cursor to the new last row.
                setCurrentRow(row);
                break;
            case Nav::Edit:
                // A locked own-call cell refuses editing here, as the model's flags do for the
                // grid.
                if (!current.isValid() || !(model_->flags(current) & Qt::ItemIsEditable))
                    return false;
                SWLDBGrid->edit(current);
                break;
            case Nav::Post:
                endEditing(true);
                done = model_->postPending();
                // The cursor stays on the same row index after the reload.
                if (done) reload(row);
                break;
            case Nav::Cancel:
                endEditing(false);
                // Discards the editor's text and then the pending row; the clamp moves the cursor
                // up when it stood on that row.
                model_->cancelPending();
                setCurrentRow(row);
                break;
        }
    } catch (const std::exception& e) {
        showError(e);
        // After an error the grid is reread so it matches the table again.
        reload(row);
        done = false;
    }
    updateButtons();
    return done;
}

bool SwlWindow::eventFilter(QObject* watched, QEvent* event) {
    // Viewport events are offered to answerDragDrop with this window's test and drop handler.
    // Events it reports as handled go no further; all others take the normal route.
    if (watched == SWLDBGrid->viewport() &&
        answerDragDrop(
            event, [this](const QMimeData* m) { return acceptsDrop(m); },
            [this](const QMimeData* m) { return drop(m); }))
        return true;
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace kq::ui
