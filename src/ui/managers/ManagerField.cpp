/*
 * Runs the QSL manager field on the main toolbar: a tool button whose drop-down offers the
 * maintenance window, "No Manager" and the managers known for the current QSO's call, next to an
 * edit holding the manager. showCurrentQso() fills the edit and candidates_ from lookupManager()
 * for the active log window's current record. learn() stores a manager the user typed into the
 * manager database and, like a menu choice, writes it into the QMGR field of the selected QSOs
 * through writeManager(). typed_ separates the user's typing from text set by the program, and
 * suggested_ keeps the manager the database proposed.
 */
#include "ui/managers/ManagerField.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <set>

#include "logs/QsoEditor.h"
#include "ui/managers/ManagerCallValidator.h"
#include "ui/widgets/QtText.h"
#include "ui/logwindow/LogWindow.h"

namespace kq::ui {

// The menu starts with the two fixed items; fillMenu() rebuilds it each time it is about to show,
// so it always reflects the latest candidates_.
ManagerField::ManagerField(core::DataModule& dm, QToolBar* toolbar) : QObject(toolbar), dm_(dm) {
    ManagerButton = new QToolButton(toolbar);
    ManagerButton->setObjectName("ManagerButton");
    ManagerButton->setText(QStringLiteral("Manager"));
    ManagerButton->setToolTip(QStringLiteral("QSL Manager"));
    ManagerButton->setPopupMode(QToolButton::InstantPopup);
    ManagerMenu = new QMenu(ManagerButton);
    ManagerMenu->setObjectName("ManagerMenu");
    ManagerButton->setMenu(ManagerMenu);
    ManagerWindowItem = new QAction(QStringLiteral("&Manager Window..."), this);
    NoManagerItem = new QAction(QStringLiteral("&No Manager"), this);
    connect(ManagerWindowItem, &QAction::triggered, this, &ManagerField::maintenanceRequested);
    connect(NoManagerItem, &QAction::triggered, this, [this] { choose("-"); });
    connect(ManagerMenu, &QMenu::aboutToShow, this, &ManagerField::fillMenu);
    toolbar->addWidget(ManagerButton);

    ManagerEdit = new QLineEdit(toolbar);
    ManagerEdit->setObjectName("ManagerEdit");
    ManagerEdit->setMaxLength(16);
    ManagerEdit->setToolTip(QStringLiteral("QSL Manager Call"));
    ManagerEdit->setValidator(new ManagerCallValidator(ManagerEdit));
    // The field is ten widths of "W" wide.
    ManagerEdit->setFixedWidth(ManagerEdit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10);
    ManagerEdit->installEventFilter(this);
    // The upper-casing validator resets isModified(); textEdited still
    // tells a typed change from one made by the program.
    connect(ManagerEdit, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    toolbar->addWidget(ManagerEdit);
    fillMenu();
}

std::string ManagerField::text() const { return toCp1252(ManagerEdit->text()); }

// Text set here counts as not typed, so learn() ignores it.
void ManagerField::show(const std::string& text, bool red) {
    ManagerEdit->setText(fromCp1252(text));
    typed_ = false;
    QPalette p = ManagerEdit->palette();
    p.setColor(QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
    ManagerEdit->setPalette(p);
}

void ManagerField::clear() {
    suggested_.clear();
    candidates_.clear();
    show(std::string(), false);
}

// Does nothing while displayBlocked says so. Without a usable current record the field is cleared.
// The QSO's own QMGR wins over the database's suggestion, and the text turns red when
// lookupManager() reports two or more managers; a failed lookup clears the field and is reported.
void ManagerField::showCurrentQso() {
    if (displayBlocked && displayBlocked()) return;
    LogWindow* w = activeLogWindow ? activeLogWindow() : nullptr;
    if (!w || w->broken() || w->session().table()->recNo() == 0) return clear();
    const dbase::Table& t = *w->session().table();
    const std::string own = t.fieldText("QMGR");
    core::ManagerLookup found;
    try {
        found = dm_.operations().lookupManager(t.fieldText("CALL"), t.fieldText("DATE"), own);
    } catch (const std::exception& e) {
        clear();
        dm_.ui().error(e.what());
        return;
    }
    suggested_ = found.manager;
    candidates_ = found.candidates;
    show(own.empty() ? found.manager : own, found.count >= 2);
}

// When the typed manager differs from suggested_, the database entry for the call changes from the
// suggestion to the typed text, and the typed text then becomes the suggestion and is written to
// the QSOs.
void ManagerField::learn() {
    // Only what the user typed is learnt: a field merely passed through
    // keeps the database as it is.
    if (!typed_) return;
    typed_ = false;
    LogWindow* w = activeLogWindow ? activeLogWindow() : nullptr;
    if (!w || w->broken() || w->session().table()->recNo() == 0) return;
    const std::string typed = text();
    if (typed == suggested_) return;
    const std::string call = w->session().table()->fieldText("CALL");
    try {
        dm_.operations().updateManagerEntry(call, suggested_, typed);
    } catch (const std::exception& e) {
        dm_.ui().error(e.what());
        return;
    }
    suggested_ = typed;
    writeManager(*w, typed, dm_.ui());
}

// Returns how many QSOs got the manager: 0 for a broken or empty log, when the QSO edit window
// cannot store its edit, or when the current QSO cannot be posted. The selection is written, or
// the current record when nothing is selected.
int ManagerField::writeManager(LogWindow& window, const std::string& manager,
                               core::UserInterface& ui) {
    if (window.broken()) return 0;
    dbase::Table& table = *window.session().table();
    if (table.isEmpty() || table.recNo() == 0) return 0;
    // A QSO being edited in the QSO edit window is stored first.
    if (window.storePendingEdit && !window.storePendingEdit()) return 0;
    logs::QsoEditor editor(table, ui);
    if (!editor.post()) return 0;  // a pending edit of the QSO comes first
    const std::set<std::uint32_t>& selection = window.session().selection();
    std::vector<std::uint32_t> records(selection.begin(), selection.end());
    if (records.empty()) records.push_back(table.recNo());
    const dbase::Bookmark home = table.bookmark();
    int stored = 0;
    bool warned = false;
    // Each record is visited in ascending record number; QSOs with a call QsoEditor rejects are
    // skipped, with one error for all of them.
    for (std::uint32_t r : records) {
        table.gotoRecord(r);
        // One message for all QSOs whose call cannot be stored.
        if (!logs::QsoEditor::validCall(table.fieldText("CALL"))) {
            if (!warned) ui.error(logs::QsoEditor::kNoValidCallsign);
            warned = true;
            continue;
        }
        if (editor.change([&](dbase::Table& t) { t.setField("QMGR", manager); })) ++stored;
    }
    // The table returns to the record it was on, as long as that bookmark is still valid.
    if (table.bookmarkValid(home)) table.gotoBookmark(home);
    window.showChangedQsos();
    return stored;
}

// At most kMaxCandidates entries are shown; a "-" entry becomes a separator, and "&" is doubled so
// that it shows as itself and not as a shortcut.
void ManagerField::fillMenu() {
    ManagerMenu->clear();
    ManagerMenu->addAction(ManagerWindowItem);
    ManagerMenu->addAction(NoManagerItem);
    if (candidates_.empty()) return;  // no separator before nothing
    ManagerMenu->addSeparator();
    const int shown = std::min<int>(kMaxCandidates, static_cast<int>(candidates_.size()));
    for (int i = 0; i < shown; ++i) {
        const std::string& c = candidates_[static_cast<std::size_t>(i)];
        if (c == "-") {
            ManagerMenu->addSeparator();
            continue;
        }
        QString caption = fromCp1252(c);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = ManagerMenu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, c] { choose(c); });
    }
}

// The manager is the candidate's text up to its first space, so "W1XYZ (3)" writes "W1XYZ", and
// "No Manager" writes "-". Choosing does not update the database.
void ManagerField::choose(const std::string& candidate) {
    const std::string manager = candidate.substr(0, candidate.find(' '));
    ManagerEdit->setText(fromCp1252(manager));
    typed_ = false;
    LogWindow* w = activeLogWindow ? activeLogWindow() : nullptr;
    if (w) writeManager(*w, manager, dm_.ui());
}

// The manager's CP1252 bytes go under the log window's MIME type, with the field's text as plain
// text for other targets; exec() blocks until the drop ends.
void ManagerField::startDrag() {
    auto* mime = new QMimeData;
    const std::string manager = text();
    mime->setData(QString::fromLatin1(LogWindow::kManagerMimeType),
                  QByteArray(manager.data(), static_cast<int>(manager.size())));
    mime->setText(ManagerEdit->text());
    auto* drag = new QDrag(ManagerEdit);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

// A drag starts only once the left button has moved at least startDragDistance() from where it was
// pressed. A double-click opens the maintenance window only when the manager database is in use,
// and it is always swallowed.
bool ManagerField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ManagerEdit) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusOut:
            // The drop-down taking the focus is not leaving the field.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) learn();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) learn();
            break;
        }
        case QEvent::MouseButtonDblClick:
            pressed_ = false;
            if (dm_.settings.useManagerDatabase) emit maintenanceRequested();
            return true;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            pressed_ = e->button() == Qt::LeftButton;
            pressedAt_ = e->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (pressed_ && (e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - pressedAt_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                pressed_ = false;
                startDrag();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kq::ui
