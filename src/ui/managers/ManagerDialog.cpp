/*
 * Builds and runs the manager database dialog: a ManagerTableModel over db_.table() feeds the
 * grid, the find fields turn typed prefixes into ranges on the CALL or MGR tag, and the command
 * buttons empty, pack, import or export the database. Each step that replaces or closes the table
 * detaches the model with setTable(nullptr) before its work and calls tableReplaced() and
 * clearFindFields() after it, so that the grid does not read a table while it is rebuilt. Engine
 * failures arrive as std::exception and go to ui_.error() without ending the step. busy_ keeps
 * done() from closing the dialog while a file operation runs.
 */
#include "ui/managers/ManagerDialog.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "managers/ManagerDatabase.h"
#include "managers/ManagerListExport.h"
#include "managers/ManagerListImport.h"
#include "ui/managers/ManagerCallValidator.h"
#include "ui/managers/ManagerGridDelegate.h"
#include "ui/managers/ManagerTableModel.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Makes one find field: at most 16 characters, typed through the same validator as the manager
// fields, which is parented to the edit and so lives and dies with it.
QLineEdit* findField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(16);
    edit->setValidator(new ManagerCallValidator(edit));
    return edit;
}

}  // namespace

// Builds the grid, the navigator, the find panel and the command column in that order; the table
// is bound only at the end by tableReplaced(), and the call is not searched until the first
// showEvent().
ManagerDialog::ManagerDialog(managers::ManagerDatabase& database, core::UserInterface& ui,
                             const std::string& call, QWidget* parent)
    : QDialog(parent), db_(database), ui_(ui), call_(call) {
    setObjectName("KQManagerDlg");
    setWindowTitle(QStringLiteral("QSL Manager Database"));
    setModal(true);

    model_ = new ManagerTableModel(ui_, this);
    ManagerGrid = new QTableView(this);
    ManagerGrid->setObjectName("ManagerGrid");
    ManagerGrid->setModel(model_);
    ManagerGrid->setItemDelegate(new ManagerGridDelegate(ManagerGrid));
    ManagerGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ManagerGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    ManagerGrid->setWordWrap(false);
    // Rows are as high as one line of the dialog's font plus 4 pixels, since word wrap is off.
    ManagerGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ManagerGrid->verticalHeader()->setFixedWidth(16);
    // Wide enough for the field's characters and for the title.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int characters[] = {11, 11, 8, 8, 6, 5, 3};
    for (int i = 0; i < ManagerTableModel::kColumns; ++i) {
        const int title = fontMetrics().horizontalAdvance(
            QString::fromLatin1(ManagerTableModel::kTitles[static_cast<std::size_t>(i)]));
        // Each column gets the wider of its character count in digit widths and its title, plus
        // 14; with a 7-pixel digit, 11 characters give 77, which beats a 60-pixel title, so the
        // column is 91 wide.
        ManagerGrid->setColumnWidth(i, std::max(characters[i] * digit, title) + 14);
    }
    // After the model re-reads its rows it reports where the stored entry went: a row keeps the
    // current column selected, and a negative row means the entry fell outside the find range.
    connect(model_, &ManagerTableModel::entryMoved, this, [this](int row) {
        // The grid's column is gone after the rows were read anew.
        if (row >= 0)
            ManagerGrid->setCurrentIndex(
                model_->index(row, std::max(0, ManagerGrid->currentIndex().column())));
        else
            showEntryOutsideFind();
    });
    // selectionModel() exists only once setModel() has run above; leaving a row is how a pending
    // new entry gets posted.
    connect(ManagerGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                currentRowChanged(current.row(), previous.row());
            });

    Navigator = new QWidget(this);
    Navigator->setObjectName("Navigator");
    auto* nav = new QHBoxLayout(Navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // A non-null glyph is shown as text and replaces the standard icon.
    struct Button {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        const char* glyph;
    };
    const Button buttons[] = {
        {"first", "First record", QStyle::SP_MediaSkipBackward, nullptr},
        {"prior", "Prior record", QStyle::SP_MediaSeekBackward, nullptr},
        {"next", "Next record", QStyle::SP_MediaSeekForward, nullptr},
        {"last", "Last record", QStyle::SP_MediaSkipForward, nullptr},
        {"insert", "Insert record", QStyle::SP_CustomBase, "+"},
        {"delete", "Delete record", QStyle::SP_CustomBase, "\xe2\x88\x92"},
        {"post", "Post edit", QStyle::SP_DialogApplyButton, nullptr},
        {"cancel", "Cancel edit", QStyle::SP_DialogCancelButton, nullptr},
    };
    // The button's name serves both as the suffix of its object name and as the command handed to
    // navigate().
    for (const Button& b : buttons) {
        auto* button = new QPushButton(Navigator);
        button->setObjectName(QStringLiteral("Navigator_%1").arg(QLatin1String(b.name)));
        if (b.glyph)
            button->setText(QString::fromUtf8(b.glyph));
        else
            button->setIcon(style()->standardIcon(b.icon));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setFixedWidth(28);
        // Without this, a button of a QDialog could become the default and fire on Return typed in
        // the grid or the find fields.
        button->setAutoDefault(false);
        const QString name = QString::fromLatin1(b.name);
        connect(button, &QPushButton::clicked, this, [this, name] { navigate(name); });
        nav->addWidget(button);
    }
    nav->addSpacing(8);
    CountLabel = new QLabel(Navigator);
    CountLabel->setObjectName("CountLabel");
    // The count label takes the free width of the navigator row.
    nav->addWidget(CountLabel, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(ManagerGrid, 1);
    left->addWidget(Navigator);

    FindPanel = new QGroupBox(this);
    FindPanel->setObjectName("FindPanel");
    auto* find = new QVBoxLayout(FindPanel);
    FindCallEdit = findField(FindPanel, "FindCallEdit");
    FindManagerEdit = findField(FindPanel, "FindManagerEdit");
    auto* callLabel = new QLabel(QStringLiteral("Find &DX Call:"), FindPanel);
    callLabel->setBuddy(FindCallEdit);
    auto* managerLabel = new QLabel(QStringLiteral("Find &Manager Call:"), FindPanel);
    managerLabel->setBuddy(FindManagerEdit);
    find->addWidget(callLabel);
    find->addWidget(FindCallEdit);
    find->addWidget(managerLabel);
    find->addWidget(FindManagerEdit);
    ClearButton = new QPushButton(QStringLiteral("Clear Find &Fields"), FindPanel);
    find->addWidget(ClearButton);
    // Focus entering a find field switches the table's order to that field's tag.
    FindCallEdit->installEventFilter(this);
    FindManagerEdit->installEventFilter(this);
    // textEdited fires only for the user's typing, so setText() from showEvent() does not search a
    // second time.
    connect(FindCallEdit, &QLineEdit::textEdited, this, [this] { search(false); });
    connect(FindManagerEdit, &QLineEdit::textEdited, this, [this] { search(true); });
    connect(ClearButton, &QPushButton::clicked, this, &ManagerDialog::clearFindFields);

    // Command buttons are direct children of the dialog; setBusy() relies on that to find them.
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    DeleteButton = button(QStringLiteral("De&lete Database"), "DeleteButton");
    ExportButton = button(QStringLiteral("&Export as text file..."), "ExportButton");
    ImportDbButton = button(QStringLiteral("&Import Database..."), "ImportDbButton");
    ImportTextButton = button(QStringLiteral("Import &text file..."), "ImportTextButton");
    PackButton = button(QStringLiteral("&Pack/Reindex"), "PackButton");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    // The bar shows percent, stays hidden outside a file operation and is shown by
    // runFileOperation().
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    CloseButton = button(QStringLiteral("&Close"), "CloseButton");
    HelpButton = new ui::HelpButton(QString::fromLatin1(kHelpTopic), this);
    HelpButton->setObjectName("HelpButton");
    connect(DeleteButton, &QPushButton::clicked, this, &ManagerDialog::deleteDatabase);
    connect(PackButton, &QPushButton::clicked, this, &ManagerDialog::packDatabase);
    connect(ExportButton, &QPushButton::clicked, this, &ManagerDialog::exportTextFile);
    connect(ImportDbButton, &QPushButton::clicked, this, &ManagerDialog::importDatabase);
    connect(ImportTextButton, &QPushButton::clicked, this, &ManagerDialog::importTextFile);
    // Close goes through accept() and therefore done(), which posts a pending entry and restores
    // the view.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &ui::HelpButton::helpRequested, this, &ManagerDialog::helpRequested);

    auto* right = new QVBoxLayout;
    right->addWidget(FindPanel);
    right->addSpacing(8);
    for (QPushButton* b :
         {DeleteButton, ExportButton, ImportDbButton, ImportTextButton, PackButton})
        right->addWidget(b);
    right->addWidget(ProgressBar);
    right->addStretch(1);
    right->addWidget(CloseButton);
    right->addWidget(HelpButton);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(780, 420);

    tableReplaced();
}

ManagerDialog::~ManagerDialog() = default;

// Points the model at whatever table the database holds now; it must follow every step that
// replaced, emptied or reopened the table.
void ManagerDialog::tableReplaced() { model_->setTable(db_.table()); }

QString ManagerDialog::recordCountText() const { return CountLabel->text(); }

// The count comes from the database, not from the rows the grid shows.
void ManagerDialog::showCount() {
    CountLabel->setText(QString::number(db_.managerRecordCount()) + QStringLiteral(" Record(s)"));
}

// Only the first showing fills the call field with the QSO's call and searches it by CALL; later
// showings keep the fields as they were.
void ManagerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FindCallEdit->setText(fromCp1252(call_));
    enterFind(false);
    FindCallEdit->setFocus();
}

// Focus events before the first showing are ignored, so that building and showing the dialog does
// not start searches of its own.
bool ManagerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && shown_) {
        if (watched == FindCallEdit) enterFind(false);
        if (watched == FindManagerEdit) enterFind(true);
    }
    return QDialog::eventFilter(watched, event);
}

// With no table only the count is shown; a tag that cannot be set is reported, and the search
// still runs.
void ManagerDialog::enterFind(bool byManager) {
    dbase::Table* table = db_.table();
    if (!table) return showCount();
    try {
        table->setActiveTag(byManager ? "MGR" : "CALL");
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    showCount();
    search(byManager);
}

// Typed text becomes a prefix range on the active tag: "DL" limits the table to keys from "DL" up
// to "DL" followed by kPrefixEnd, and empty text lifts the range. With no table nothing happens.
void ManagerDialog::search(bool byManager) {
    dbase::Table* table = db_.table();
    if (!table) return;
    // A new entry typed before the search is kept, not dropped.
    if (model_->hasPendingRow()) model_->postPending();
    const std::string text = toCp1252((byManager ? FindManagerEdit : FindCallEdit)->text());
    try {
        const char* tag = byManager ? "MGR" : "CALL";
        // The tag is set only when it differs from the current one, since setting it moves the
        // table.
        if (table->activeTag() != tag) table->setActiveTag(tag);
        if (text.empty())
            table->cancelRange();
        else
            table->setRange(text, text + managers::ManagerDatabase::kPrefixEnd);
        table->first();
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    model_->refresh();
    showCount();
    // The first matching row becomes current; with no match the selection is left alone.
    if (model_->rowCount() > 0) ManagerGrid->setCurrentIndex(model_->index(0, 0));
}

// The entry just stored lies outside what the find fields show (the dialog
// opened on the QSO's call, and an entry for another call was added): the
// find fields give way, so that the entry stays in view.
void ManagerDialog::showEntryOutsideFind() {
    dbase::Table* table = db_.table();
    if (!table || !table->hasRange()) return;
    {
        // The blockers stop the edits' signals while they are cleared, so clearing starts no
        // search.
        const QSignalBlocker callBlock(FindCallEdit), managerBlock(FindManagerEdit);
        FindCallEdit->clear();
        FindManagerEdit->clear();
    }
    try {
        table->cancelRange();  // the table stays on the entry
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    model_->refresh();
    showCount();
    // cancelRange() leaves the table on the new entry, so the model's current row is where it now
    // shows.
    const int row = model_->currentRow();
    if (row >= 0)
        ManagerGrid->setCurrentIndex(
            model_->index(row, std::max(0, ManagerGrid->currentIndex().column())));
}

// Posts a pending entry first, then empties both fields and lets the database restore its default
// view before the grid is re-read; a failed reset is reported and the grid is refreshed anyway.
void ManagerDialog::clearFindFields() {
    if (model_->hasPendingRow()) model_->postPending();
    FindCallEdit->clear();
    FindManagerEdit->clear();
    try {
        db_.resetManagerView();
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    model_->refresh();
    showCount();
    FindCallEdit->setFocus();
}

// Needs two Yes answers. A pending new row is dropped, not posted, since the table it belongs to
// is about to be emptied. clearFindFields() runs even when the user declined.
void ManagerDialog::deleteDatabase() {
    const auto buttons = core::ButtonYes | core::ButtonNo | core::ButtonCancel;
    if (ui_.message(core::MessageKind::Warning, kDeleteQuestion, buttons) == core::Answer::Yes &&
        ui_.message(core::MessageKind::Warning, kReallyQuestion, buttons) == core::Answer::Yes) {
        model_->cancelPending();
        model_->setTable(nullptr);
        try {
            db_.emptyManagerDatabase();
        } catch (const std::exception& e) {
            ui_.error(e.what());
        }
        tableReplaced();
    }
    clearFindFields();
}

// A pending entry that cannot be posted stops the pack, so that nothing typed is lost.
void ManagerDialog::packDatabase() {
    if (model_->hasPendingRow() && !model_->postPending()) return;
    CountLabel->setText(QStringLiteral("Please wait..."));
    setBusy(true);
    // Lets the label text and the disabled dialog be painted before the long pack blocks the event
    // loop.
    QApplication::processEvents();
    model_->setTable(nullptr);
    try {
        db_.packManagerDatabase();
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    tableReplaced();
    setBusy(false);
    clearFindFields();
}

// Only buttons whose parent is the dialog itself are switched here; those inside the find panel
// and the navigator follow their containers. Calls must come in pairs, true then false, or the
// override cursor stays.
void ManagerDialog::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->parent() == this) b->setEnabled(!busy);
    FindPanel->setEnabled(!busy);
    Navigator->setEnabled(!busy);
    ManagerGrid->setEnabled(!busy);
    // Stops the grid repainting while the model has no table.
    ManagerGrid->setUpdatesEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Import of a text file offers three filters, export only the first two, and import of a database
// one; ExportText leaves the switch and returns the export list.
const QStringList& ManagerDialog::filtersOf(FileDialogKind kind) {
    static const QStringList database = {QStringLiteral("QSL manager database (qmgr.dbf)")};
    static const QStringList text = {QStringLiteral("Comma separated text file (*.txt)"),
                                     QStringLiteral("DX4WIN QSL manager format (*.txt)"),
                                     QStringLiteral("QSL manager list (qsl.txt)")};
    static const QStringList exported = text.mid(0, 2);
    switch (kind) {
        case FileDialogKind::ImportDatabase:
            return database;
        case FileDialogKind::ImportText:
            return text;
        case FileDialogKind::ExportText:
            break;
    }
    return exported;
}

// The file dialog starts in the folder of the manager table with fileName proposed; an installed
// chooser answers instead of any dialog. selected is 1 until a filter is known.
QString ManagerDialog::chooseFile(FileDialogKind kind, const QString& fileName, int& selected) {
    const QString folder =
        QFile::decodeName(std::filesystem::path(db_.tablePath()).parent_path().string().c_str());
    const QString start = folder + QLatin1Char('/') + fileName;
    const QStringList& filters = filtersOf(kind);
    selected = 1;
    if (chooser_) return chooser_(kind, start, filters, selected);
    QString chosenFilter = filters.front();
    QString path;
    if (kind == FileDialogKind::ExportText) {
        QFileDialog dialog(this, QString(), start, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        // Qt asks before an existing file is overwritten.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        path = dialog.selectedFiles().front();
        chosenFilter = dialog.selectedNameFilter();
    } else {
        path = QFileDialog::getOpenFileName(this, QString(), start,
                                            filters.join(QStringLiteral(";;")), &chosenFilter);
    }
    // The filter's position plus one: the second filter gives 2, and a filter text not in the list
    // gives indexOf -1, so 0, raised to 1.
    selected = std::max(1, static_cast<int>(filters.indexOf(chosenFilter)) + 1);
    return path;
}

// A negative percent leaves the bar as it is, and values above 100 show as 100. The label is
// repainted at once because the work runs on this thread without returning to the event loop.
void ManagerDialog::showProgress(int percent, const std::string& label) {
    if (percent >= 0) ProgressBar->setValue(std::min(100, percent));
    CountLabel->setText(fromCp1252(label));
    CountLabel->repaint();
}

// The work runs synchronously between setBusy(true) and setBusy(false) with the model detached.
// Whatever it throws is reported, and the table is then rebound, the bar hidden and the find
// fields cleared in every case.
void ManagerDialog::runFileOperation(const std::function<void()>& work) {
    if (model_->hasPendingRow() && !model_->postPending()) return;
    model_->setTable(nullptr);
    setBusy(true);  // with the hourglass
    ProgressBar->setValue(0);
    ProgressBar->show();
    try {
        db_.resetManagerView();
        work();
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    tableReplaced();
    ProgressBar->hide();
    setBusy(false);
    clearFindFields();
}

void ManagerDialog::importDatabase() {
    int selected = 1;
    const QString path =
        chooseFile(FileDialogKind::ImportDatabase,
                   QString::fromLatin1(managers::ManagerListImport::kDatabaseFile), selected);
    if (path.isEmpty()) return;
    // The lambda captures by reference; that is safe because runFileOperation() calls it before
    // returning.
    runFileOperation([&] {
        managers::ManagerListImport(db_, ui_, [this](int p, const std::string& l) {
            showProgress(p, l);
        }).importDatabase(QFile::encodeName(path).toStdString());
    });
}

void ManagerDialog::importTextFile() {
    int selected = 1;
    const QString path =
        chooseFile(FileDialogKind::ImportText, QStringLiteral("manager.txt"), selected);
    if (path.isEmpty()) return;
    // The file's first line tells its layout, not the filter chosen.
    managers::ManagerImportResult result;
    runFileOperation([&] {
        result = managers::ManagerListImport(db_, ui_, [this](int p, const std::string& l) {
                     showProgress(p, l);
                 }).importText(QFile::encodeName(path).toStdString());
    });
    // What came of the list, and what of it could not be read.
    if (!result.failed && result.linesRead > 0)
        ui_.information(managers::ManagerListImport::summary(result));
}

void ManagerDialog::exportTextFile() {
    int selected = 1;
    const QString path =
        chooseFile(FileDialogKind::ExportText, QStringLiteral("manager.txt"), selected);
    if (path.isEmpty()) return;
    // The second filter gives the Comma format; the first, or any other number, gives Semicolon.
    const auto format =
        selected == 2 ? managers::ManagerListFormat::Comma : managers::ManagerListFormat::Semicolon;
    runFileOperation([&] {
        managers::ManagerListExport(db_, ui_, [this](int p, const std::string& l) {
            showProgress(p, l);
        }).exportText(QFile::encodeName(path).toStdString(), format);
    });
}

// go() clamps to the existing rows and does nothing on an empty grid: with 5 rows and row 4
// current, "next" asks for 5 and gets 4, and with no current row "prior" asks for -2 and gets 0.
void ManagerDialog::navigate(const QString& button) {
    const int rows = model_->rowCount();
    const QModelIndex current = ManagerGrid->currentIndex();
    const int column = std::max(0, current.column());
    auto go = [&](int row) {
        if (rows > 0)
            ManagerGrid->setCurrentIndex(model_->index(std::clamp(row, 0, rows - 1), column));
    };
    if (button == "first") {
        go(0);
    } else if (button == "prior") {
        go(current.row() - 1);
    } else if (button == "next") {
        go(current.row() + 1);
    } else if (button == "last") {
        go(rows - 1);
    } else if (button == "insert") {
        // A negative row means the model added no row; otherwise the editor opens on the new row's
        // first column.
        const int row = model_->insertRow();
        if (row < 0) return;
        const QModelIndex cell = model_->index(row, 0);
        ManagerGrid->setCurrentIndex(cell);
        ManagerGrid->scrollTo(cell);
        ManagerGrid->edit(cell);
    } else if (button == "delete") {
        if (!current.isValid()) return;
        // A pending, unposted row is removed without asking; stored records need a Yes.
        if (!model_->isPendingRow(current.row()) &&
            ui_.confirm("Delete record?", core::ButtonYes | core::ButtonNo) != core::Answer::Yes)
            return;
        model_->deleteRow(current.row());
        showCount();
        // The row that moved into the deleted one's place becomes current, or the last row when
        // the last one was deleted.
        go(current.row());
    } else if (button == "post") {
        if (model_->postPending()) showCount();
    } else if (button == "cancel") {
        model_->cancelPending();
    }
}

// Posting happens only when the move leaves the pending row for another row, not when the current
// row moves within it.
void ManagerDialog::currentRowChanged(int row, int previous) {
    // Leaving the new entry stores it, as leaving a row of a table does.
    if (previous >= 0 && model_->isPendingRow(previous) && !model_->isPendingRow(row)) {
        if (model_->postPending()) showCount();
    }
}

// Every way of closing, Escape included, ends here.
void ManagerDialog::done(int result) {
    // Escape during an import or export stops that, not the dialog.
    if (busy_) return;
    // A typed new entry is stored; one the engine refuses keeps the dialog
    // open so that it can be mended or cancelled.
    if (model_->hasPendingRow() && !model_->postPending()) return;
    try {
        db_.resetManagerView();
    } catch (const std::exception& e) {
        ui_.error(e.what());
    }
    QDialog::done(result);
}

}  // namespace kq::ui
