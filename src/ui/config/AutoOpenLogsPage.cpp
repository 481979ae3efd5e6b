/*
 * Keeps two lists of log names: load fills the left one from the *.kq7 files of the log folder and
 * the right one from the numbered OpenLogs keys, then removes from the left any name also on the
 * right. The arrow buttons and drag-and-drop move rows through moveSelected or the move-all
 * methods, each followed by updateButtons and the changed signal. writeChanged compares the right
 * list with storedLogs_ and rewrites the whole OpenLogs section only when they differ.
 */
#include "ui/config/AutoOpenLogsPage.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "ui/config/ChangedKeyWriter.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Drag is enabled on both lists, but drops are handled by the page's event filter on each
// viewport, not by the list itself.
QListWidget* makeList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->viewport()->setAcceptDrops(true);
    return list;
}

// Returns the row texts in display order, which is the order written to the ini.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

AutoOpenLogsPage::AutoOpenLogsPage(const core::IniFile& ini, QWidget* parent)
    : ConfigurationPage(QStringLiteral("Auto Open Logs"), "config10", parent), ini_(ini) {
    AvailableList = makeList(QStringLiteral("AvailableList"), this);
    OpenList = makeList(QStringLiteral("OpenList"), this);
    // Item views receive drag events on their viewport, so the filter is installed there.
    AvailableList->viewport()->installEventFilter(this);
    OpenList->viewport()->installEventFilter(this);
    RightButton = new QPushButton(QStringLiteral(">"), this);
    AllRightButton = new QPushButton(QStringLiteral(">>"), this);
    LeftButton = new QPushButton(QStringLiteral("<"), this);
    AllLeftButton = new QPushButton(QStringLiteral("<<"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    // setAutoDefault(false) keeps Enter in the dialog from triggering an arrow button.
    for (QPushButton* b : {RightButton, AllRightButton, LeftButton, AllLeftButton}) {
        b->setAutoDefault(false);
        b->setFixedWidth(40);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    body()->addLayout(grid, 1);
    grid->addWidget(new QLabel(QStringLiteral("Available logs:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Logs to be opened automatically:"), this), 0, 2);
    grid->addWidget(AvailableList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(OpenList, 1, 2);
    connect(RightButton, &QPushButton::clicked, this, &AutoOpenLogsPage::moveSelectedRight);
    connect(AllRightButton, &QPushButton::clicked, this, &AutoOpenLogsPage::moveAllRight);
    connect(LeftButton, &QPushButton::clicked, this, &AutoOpenLogsPage::moveSelectedLeft);
    connect(AllLeftButton, &QPushButton::clicked, this, &AutoOpenLogsPage::moveAllLeft);
    updateButtons();
}

void AutoOpenLogsPage::load(const core::Settings& s) {
    QStringList available;
    // File names are read sorted by name; completeBaseName drops only the last suffix, so
    // "main.kq7" becomes "main".
    const QDir dir(fromCp1252(s.logFolder));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.kq7")}, QDir::Files, QDir::Name))
        available << f.completeBaseName();
    storedLogs_.clear();
    // Keys "0" to "31" are read; empty ones are skipped, so gaps close up, and stored paths are
    // cut to the base name, e.g. "logs/main.kq7" to "main".
    for (int i = 0; i < kMaxLogs; ++i) {
        const QString name = fromCp1252(ini_.readString("OpenLogs", std::to_string(i), ""));
        if (!name.isEmpty()) storedLogs_ << QFileInfo(name).completeBaseName();
    }
    showLogs(available, storedLogs_);
}

void AutoOpenLogsPage::writeChanged(ChangedKeyWriter& w) {
    const QStringList logs = logsToOpen();
    // The comparison is exact and ordered, so reordering alone counts as a change; storedLogs_ is
    // updated afterwards so a second call writes nothing.
    if (logs == storedLogs_) return;
    std::vector<std::string> values;
    for (const QString& l : logs) values.push_back(toCp1252(l));
    w.replaceNumberedSection("OpenLogs", values);
    storedLogs_ = logs;
}

void AutoOpenLogsPage::showLogs(const QStringList& available, const QStringList& toOpen) {
    AvailableList->clear();
    OpenList->clear();
    AvailableList->addItems(available);
    // mid caps the right list at kMaxLogs entries.
    OpenList->addItems(toOpen.mid(0, kMaxLogs));
    removeOpenFromAvailable();
    updateButtons();
}

QStringList AutoOpenLogsPage::logsToOpen() const { return texts(OpenList); }

QStringList AutoOpenLogsPage::availableLogs() const { return texts(AvailableList); }

// The loop runs backwards so that takeItem does not shift rows not yet visited; the match ignores
// case, so "Main" on the right removes "main" on the left.
void AutoOpenLogsPage::removeOpenFromAvailable() {
    const QStringList open = logsToOpen();
    for (int i = AvailableList->count() - 1; i >= 0; --i)
        if (open.contains(AvailableList->item(i)->text(), Qt::CaseInsensitive))
            delete AvailableList->takeItem(i);
}

// i advances only past rows it keeps, because takeItem moves the next row into i. Once to reaches
// limit, the remaining selected rows stay. With rows A, B*, C, D*, B and D move, first is 1, from
// holds A, C, and row min(1, 1) = 1 selects C.
void AutoOpenLogsPage::moveSelected(QListWidget* from, QListWidget* to, int limit) {
    int first = -1;
    bool moved = false;
    for (int i = 0; i < from->count();) {
        if (!from->item(i)->isSelected() || to->count() >= limit) {
            ++i;
            continue;
        }
        if (first < 0) first = i;
        to->addItem(from->takeItem(i));
        moved = true;
    }
    if (!moved) return;
    from->clearSelection();
    to->clearSelection();
    if (from->count() > 0) {
        const int row = std::min(first, from->count() - 1);
        from->setCurrentRow(row);
        from->item(row)->setSelected(true);
    }
    updateButtons();
    emit changed();
}

// The enabled check keeps direct calls of these public methods in line with the buttons' state.
void AutoOpenLogsPage::moveSelectedRight() {
    if (RightButton->isEnabled()) moveSelected(AvailableList, OpenList, kArrowLimit);
}

void AutoOpenLogsPage::moveSelectedLeft() {
    if (LeftButton->isEnabled())
        moveSelected(OpenList, AvailableList, std::numeric_limits<int>::max());
}

void AutoOpenLogsPage::moveAllRight() {
    if (!AllRightButton->isEnabled()) return;
    // Takes rows from the top until the left list is empty or the right holds 16, then drops left
    // entries matching a right name ignoring case.
    while (AvailableList->count() > 0 && OpenList->count() < kArrowLimit)
        OpenList->addItem(AvailableList->takeItem(0));
    removeOpenFromAvailable();
    updateButtons();
    emit changed();
}

void AutoOpenLogsPage::moveAllLeft() {
    if (!AllLeftButton->isEnabled()) return;
    while (OpenList->count() > 0) AvailableList->addItem(OpenList->takeItem(0));
    updateButtons();
    emit changed();
}

void AutoOpenLogsPage::updateButtons() {
    // With 16 logs on the right, ">" and ">>" are disabled, although dragging still accepts up to
    // 32.
    const bool right = AvailableList->count() > 0 && OpenList->count() < kArrowLimit;
    RightButton->setEnabled(right);
    AllRightButton->setEnabled(right);
    LeftButton->setEnabled(OpenList->count() > 0);
    AllLeftButton->setEnabled(OpenList->count() > 0);
}

bool AutoOpenLogsPage::acceptsDrop(const QObject* source, const QListWidget* target) const {
    // Only entries of the other list; moving within a list means nothing.
    if (target == OpenList) return source == AvailableList && OpenList->count() < kMaxLogs;
    return target == AvailableList && source == OpenList;
}

// The selected rows of the source list are moved, using the 32 limit rather than the arrow limit.
bool AutoOpenLogsPage::drop(const QObject* source, QListWidget* target) {
    if (!acceptsDrop(source, target)) return false;
    if (target == OpenList)
        moveSelected(AvailableList, OpenList, kMaxLogs);
    else
        moveSelected(OpenList, AvailableList, std::numeric_limits<int>::max());
    return true;
}

bool AutoOpenLogsPage::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* target = watched == OpenList->viewport()        ? OpenList
                          : watched == AvailableList->viewport() ? AvailableList
                                                                 : nullptr;
    const auto type = event->type();
    // Events on other objects and non-drag events go to the base class unchanged.
    if (!target || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return ConfigurationPage::eventFilter(watched, event);
    auto* dropEvent = static_cast<QDropEvent*>(event);
    // DragEnter, DragMove and Drop use the same rule, so the cursor feedback matches what a drop
    // does; returning true keeps QListWidget's own drop handling from running.
    if (!acceptsDrop(dropEvent->source(), target)) {
        dropEvent->ignore();
        return true;
    }
    // Copy: the source list must not delete the moved items a second time.
    dropEvent->setDropAction(Qt::CopyAction);
    dropEvent->accept();
    if (type == QEvent::Drop) drop(dropEvent->source(), target);
    return true;
}

}  // namespace kq::ui
