/*
 * Lets the user edit a log window's grid: display options, date format, background colour and a
 * list of column entries whose order, checks, captions, widths, alignments, colours and fonts make
 * up the column set. Each list item carries a pointer to a GridColumnEntry owned by owned_, and
 * columnSet turns the entries, in list order, back into GridColumn values in pixels. Nearly every
 * edit runs rebuildPreview, which pushes that set into the LogTableModel shown in PreviewGrid, and
 * touched, which switches the predefined choice to User settings. The updating_ flag is raised
 * during changes the dialog makes itself, so both are skipped then. On OK the checked columns and
 * options go to the window and the settings are written.
 */
#include "ui/logwindow/gridsetup/LogGridSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "core/DateTimeFormat.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "dbase/Table.h"
#include "logs/ColumnLayout.h"
#include "logs/LogFiles.h"
#include "logs/LogGridOptions.h"
#include "ui/logwindow/gridsetup/GridColourBox.h"
#include "ui/widgets/HelpButton.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/widgets/QtText.h"
#include "ui/logwindow/LogWindow.h"

namespace kq::ui {

namespace {

constexpr const char* kSection = "LogGridOptions";

// Builds the width conversion from the width of "0" in the font, with overhang 0; for a 7-pixel
// digit, 10 characters become 7*10+0+4 = 74 pixels, and 74 pixels turn back into (74-0-4)/7 = 10.
GridWidthConversion conversionOf(const QFont& font) {
    // Qt fonts report no overhang.
    return GridWidthConversion(QFontMetrics(font).horizontalAdvance('0'), 0);
}

// As the log window widens the pixel widths of the column sets for fonts
// whose digits are wider than 6 pixels, so the preview looks like the grid.
int previewWidth(int pixels, const QFont& font) {
    const int digit = QFontMetrics(font).horizontalAdvance('0');
    // Scales by digit/6, rounded to nearest: 74 pixels in a font with an 8-pixel digit give
    // (74*8+3)/6 = 99; a digit of 6 pixels or less leaves the width unchanged.
    return digit > 6 ? (pixels * digit + 3) / 6 : pixels;
}

// Joins the user folder with the layout file name ColumnLayout gives for a predefined choice 0, 1
// or 2.
std::string layoutPath(const core::DataModule& dm, int choice) {
    return (std::filesystem::path(dm.settings.userFolder) / logs::ColumnLayout::fileName(choice))
        .string();
}

// Font text "name,size,style,colour"; the colour is not chosen in the font
// dialog and stays as it was.
std::string fontSpec(const QFont& font, const std::string& old) {
    // Example: Arial 10 bold italic with old text "Courier,9,,255" gives "Arial,10,BI,255"; with
    // old text "Courier,9" there is no fourth part and the result is "Arial,10,BI".
    std::string spec = font.family().toStdString();
    spec += ',';
    spec += std::to_string(font.pointSize());
    spec += ',';
    if (font.bold()) spec += 'B';
    if (font.italic()) spec += 'I';
    if (font.underline()) spec += 'U';
    if (font.strikeOut()) spec += 'S';
    const QStringList parts = QString::fromStdString(old).split(',');
    if (parts.size() >= 4 && !parts[3].isEmpty()) {
        spec += ',';
        spec.append(parts[3].toStdString());
    }
    return spec;
}

// Item order gives indices 0 left, 1 right, 2 center, the same numbers the entries' alignment
// fields hold, so currentIndex is stored directly.
QComboBox* alignmentBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems({"left", "right", "center"});
    return box;
}

}  // namespace

// conversion_ is built from the dialog's own font, not the grid's, and serves every
// character/pixel conversion while the dialog is open.
LogGridSetupDialog::LogGridSetupDialog(core::DataModule& dm, LogWindow& grid, QWidget* parent)
    : QDialog(parent), dm_(dm), grid_(grid), conversion_(conversionOf(font())) {
    setWindowTitle("Log Grid Setup");
    // Returns nullopt when the font dialog is cancelled; chooseEntryFont goes through this member
    // rather than calling QFontDialog itself.
    chooseFont = [this](const QFont& preset) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, preset, this);
        if (!ok) return std::nullopt;
        return chosen;
    };

    auto* previewGroup = new QGroupBox("Preview", this);
    PreviewGrid = new QTableView(previewGroup);
    PreviewGrid->setObjectName("PreviewGrid");
    PreviewGrid->setFont(grid.font());
    PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewGrid->setSelectionMode(QAbstractItemView::NoSelection);
    PreviewGrid->setWordWrap(false);
    PreviewGrid->verticalHeader()->setDefaultSectionSize(PreviewGrid->fontMetrics().height() + 4);
    PreviewGrid->verticalHeader()->setFixedWidth(16);
    // Movable sections let the user drag column titles; the sectionMoved handler in
    // connectColumnsPage turns such a drag into a move in ColumnList.
    PreviewGrid->horizontalHeader()->setSectionsMovable(true);
    PreviewGrid->setMinimumHeight(140);
    // The preview model reads rows from the window's session; rebuildPreview gives it the edited
    // columns through setAppearance.
    preview_ = new LogTableModel(grid.session(), this);
    PreviewGrid->setModel(preview_);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(PreviewGrid);

    Pages = new QTabWidget(this);
    Pages->addTab(buildDisplayPage(), "Display");
    Pages->addTab(buildColumnsPage(), "Columns");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(previewGroup, 1);
    layout->addWidget(Pages);

    // Opening: the grid's options, background and columns, then the table
    // fields the grid does not show.
    const logs::LogGridOptions& options = grid.gridOptions();
    // workingPattern_ is what the User defined date choice puts back, so the format read here
    // survives switching to another choice and back.
    workingPattern_ = options.DateDisplayFormat;
    // While updating_ is true the option handlers and rebuildPreview return early and touched does
    // nothing, so filling the controls neither rebuilds the preview repeatedly nor switches the
    // predefined choice to User settings.
    updating_ = true;
    BackgroundColour->setColour(options.Color);
    TitlesCheck->setChecked(options.dgTitles);
    IndicatorCheck->setChecked(options.dgIndicator);
    ColLinesCheck->setChecked(options.dgColLines);
    RowLinesCheck->setChecked(options.dgRowLines);
    chooseDate(0);
    fillEntries(grid.columnSet());
    // The stored column set choice is clamped into the three items of the box.
    PredefinedChoice->setCurrentIndex(std::clamp(dm.settings.logGridColumnSet, 0, 2));
    Pages->setCurrentIndex(0);
    if (ColumnList->count() > 0) ColumnList->setCurrentRow(0);
    updating_ = false;
    showSelected();
    // Both run only after updating_ drops, since they return or skip while it is set; editors and
    // preview then show row 0 and the loaded set.
    rebuildPreview();
    // Connected last, so none of the filling above reaches the column page's handlers.
    connectColumnsPage();
}

LogGridSetupDialog::~LogGridSetupDialog() = default;

QWidget* LogGridSetupDialog::buildDisplayPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* options = new QVBoxLayout;
    TitlesCheck = new QCheckBox("Col&umn Titles", page);
    IndicatorCheck = new QCheckBox("&Indicator", page);
    ColLinesCheck = new QCheckBox("Column &Lines", page);
    RowLinesCheck = new QCheckBox("&Row Lines", page);
    for (QCheckBox* box : {TitlesCheck, IndicatorCheck, ColLinesCheck, RowLinesCheck}) {
        options->addWidget(box);
        // Each option box redraws the preview and marks the settings as the user's, except while
        // the dialog sets the boxes itself.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (updating_) return;
            rebuildPreview();
            touched();
        });
    }
    options->addStretch();
    grid->addLayout(options, 0, 0, 2, 1);

    auto* dateGroup = new QGroupBox("Date Display &Format:", page);
    auto* dateLayout = new QGridLayout(dateGroup);
    DateChoice = new QComboBox(dateGroup);
    DateChoice->addItems({"User defined", "Windows date format", "Default"});
    DatePattern = new QLineEdit(dateGroup);
    DatePattern->setObjectName("DatePattern");
    DateSample = new QLineEdit(dateGroup);
    DateSample->setReadOnly(true);
    dateLayout->addWidget(DateChoice, 0, 0, 1, 2);
    dateLayout->addWidget(DatePattern, 1, 0);
    dateLayout->addWidget(DateSample, 1, 1);
    dateLayout->addWidget(new QLabel("Examples: yyyy-mm-dd, mm.dd.yy, ddmmyyyy", dateGroup), 2, 0,
                          1, 2);
    grid->addWidget(dateGroup, 0, 1);
    // activated fires only for user choices; the constructor calls chooseDate directly.
    connect(DateChoice, &QComboBox::activated, this, [this](int choice) { chooseDate(choice); });
    // textEdited ignores the setText in chooseDate, so this only follows typing; it rebuilds the
    // preview but does not call touched.
    connect(DatePattern, &QLineEdit::textEdited, this, [this] {
        showDateSample();
        rebuildPreview();
    });

    auto* predefinedGroup = new QGroupBox("&Predefined Settings:", page);
    auto* predefinedLayout = new QVBoxLayout(predefinedGroup);
    PredefinedChoice = new QComboBox(predefinedGroup);
    PredefinedChoice->addItems({"Default", "Q9LUM's favorite", "User settings"});
    predefinedLayout->addWidget(PredefinedChoice);
    grid->addWidget(predefinedGroup, 1, 1);
    connect(PredefinedChoice, &QComboBox::activated, this,
            [this](int choice) { choosePredefined(choice); });

    auto* backgroundGroup = new QGroupBox("Background Color", page);
    auto* backgroundLayout = new QVBoxLayout(backgroundGroup);
    BackgroundColour = new GridColourBox(backgroundGroup);
    backgroundLayout->addWidget(BackgroundColour);
    grid->addWidget(backgroundGroup, 2, 1);
    // colourChosen comes only from user choices, so the setColour calls in the constructor and
    // choosePredefined do not reach here.
    connect(BackgroundColour, &GridColourBox::colourChosen, this, [this] {
        rebuildPreview();
        touched();
    });

    auto* buttons = new QVBoxLayout;
    OkButton = new QPushButton("&OK", page);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", page);
    HelpBtn = new HelpButton(QStringLiteral("log_grid_setup"), this);
    HelpBtn->setText("&Help");
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    // QDialog::accept is virtual, so this connection runs the accept override below, which applies
    // and saves; the Columns page's OK does the same.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &HelpButton::helpRequested, this, &LogGridSetupDialog::helpRequested);
    return page;
}

QWidget* LogGridSetupDialog::buildColumnsPage() {
    auto* page = new QWidget(this);
    auto* outer = new QHBoxLayout(page);

    ColumnList = new QListWidget(page);
    ColumnList->setObjectName("ColumnList");
    ColumnList->setDragDropMode(QAbstractItemView::InternalMove);
    ColumnList->setDefaultDropAction(Qt::MoveAction);
    ColumnList->setMinimumWidth(140);
    outer->addWidget(ColumnList);

    auto* fields = new QGridLayout;
    int row = 0;
    // The label goes into column 0 of the current row; the addWidget that follows increments row,
    // so each label shares its editor's row.
    auto label = [&](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), page);
        l->setBuddy(buddy);
        fields->addWidget(l, row, 0);
    };
    TitleCaption = new QLineEdit(page);
    label("Titl&e Caption:", TitleCaption);
    fields->addWidget(TitleCaption, row++, 1, 1, 3);

    WidthEdit = new QLineEdit(page);
    WidthEdit->setMaximumWidth(60);
    label("&Width:", WidthEdit);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(WidthEdit);
    widthRow->addWidget(new QLabel("characters", page));
    widthRow->addStretch();
    fields->addLayout(widthRow, row++, 1, 1, 2);

    // The Apply to heading sits alone in column 3 of its own row, above the rows that hold the all
    // Columns boxes.
    fields->addWidget(new QLabel("Apply to:", page), row++, 3);
    TitleAlignment = alignmentBox(page);
    label("Title Align&ment:", TitleAlignment);
    fields->addWidget(TitleAlignment, row++, 1);

    TitleColour = new GridColourBox(page);
    TitleColourAll = new QCheckBox("all Columns", page);
    label("Title &Background:", TitleColour);
    fields->addWidget(TitleColour, row, 1, 1, 2);
    fields->addWidget(TitleColourAll, row++, 3);

    TitleFontText = new QLineEdit(page);
    TitleFontText->setReadOnly(true);
    TitleFontText->setMinimumWidth(160);
    TitleFontButton = new QPushButton("...", page);
    TitleFontButton->setFixedWidth(30);
    TitleFontAll = new QCheckBox("all Columns", page);
    label("Fon&t:", TitleFontButton);
    fields->addWidget(TitleFontText, row, 1);
    fields->addWidget(TitleFontButton, row, 2);
    fields->addWidget(TitleFontAll, row++, 3);

    fields->addWidget(new QLabel("Apply to:", page), row++, 3);
    DataAlignment = alignmentBox(page);
    label("Data &Alignment:", DataAlignment);
    fields->addWidget(DataAlignment, row++, 1);

    DataColour = new GridColourBox(page);
    DataColourAll = new QCheckBox("all Columns", page);
    label("Data Back&ground:", DataColour);
    fields->addWidget(DataColour, row, 1, 1, 2);
    fields->addWidget(DataColourAll, row++, 3);

    DataFontText = new QLineEdit(page);
    DataFontText->setReadOnly(true);
    DataFontText->setMinimumWidth(160);
    DataFontButton = new QPushButton("...", page);
    DataFontButton->setFixedWidth(30);
    DataFontAll = new QCheckBox("all Columns", page);
    label("Data Fo&nt:", DataFontButton);
    fields->addWidget(DataFontText, row, 1);
    fields->addWidget(DataFontButton, row, 2);
    fields->addWidget(DataFontAll, row++, 3);
    fields->setRowStretch(row, 1);
    outer->addLayout(fields, 1);

    auto* buttons = new QVBoxLayout;
    ColumnsOkButton = new QPushButton("&OK", page);
    ColumnsCancelButton = new QPushButton("&Cancel", page);
    buttons->addWidget(ColumnsOkButton);
    buttons->addWidget(ColumnsCancelButton);
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(ColumnsOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ColumnsCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void LogGridSetupDialog::connectColumnsPage() {
    // Wraps an entry change into a slot that drops the signal's arguments, skips while updating_,
    // changes the selected entry if there is one, then rebuilds the preview and calls touched.
    auto edited = [this](auto change) {
        return [this, change](auto&&...) {
            if (updating_) return;
            if (GridColumnEntry* e = selected()) change(*e);
            rebuildPreview();
            touched();
        };
    };
    connect(TitleCaption, &QLineEdit::textEdited, this,
            edited([this](GridColumnEntry& e) { e.title = toCp1252(TitleCaption->text()); }));
    // Runs when editing finishes, not per keystroke. Anything but a positive integer becomes 0,
    // meaning no width: " 12 " is stored as 12, "abc" or "-3" as 0, and the field is rewritten
    // with the stored number.
    connect(WidthEdit, &QLineEdit::editingFinished, this, edited([this](GridColumnEntry& e) {
                bool ok = false;
                const int width = WidthEdit->text().trimmed().toInt(&ok);
                e.width = ok && width > 0 ? width : 0;
                WidthEdit->setText(QString::number(e.width));
            }));
    connect(TitleAlignment, &QComboBox::activated, this, edited([this](GridColumnEntry& e) {
                e.titleAlignment = TitleAlignment->currentIndex();
            }));
    connect(DataAlignment, &QComboBox::activated, this, edited([this](GridColumnEntry& e) {
                e.dataAlignment = DataAlignment->currentIndex();
            }));
    // Connects a colour box to one colour member: with its all Columns box checked the value goes
    // to every entry in owned_, checked or not, otherwise only to the selected entry.
    auto colour = [this](GridColourBox* box, QCheckBox* all,
                         std::int32_t GridColumnEntry::*member) {
        connect(box, &GridColourBox::colourChosen, this, [this, all, member](std::int32_t value) {
            if (all->isChecked()) {
                for (auto& e : owned_) (*e).*member = value;
            } else if (GridColumnEntry* e = selected()) {
                (*e).*member = value;
            }
            rebuildPreview();
            touched();
        });
    };
    colour(TitleColour, TitleColourAll, &GridColumnEntry::titleColour);
    colour(DataColour, DataColourAll, &GridColumnEntry::dataColour);
    connect(TitleFontButton, &QPushButton::clicked, this, [this] { chooseEntryFont(true); });
    connect(DataFontButton, &QPushButton::clicked, this, [this] { chooseEntryFont(false); });

    // Shows the newly current entry in the editors; row changes the dialog makes under updating_
    // are skipped.
    connect(ColumnList, &QListWidget::currentRowChanged, this, [this] {
        if (updating_) return;
        showSelected();
        touched();
    });
    // A click on the entry that is selected already changes no row, and is
    // a choice all the same.
    connect(ColumnList, &QListWidget::itemClicked, this, [this] { touched(); });
    // itemChanged fires when the check box is toggled; the item also becomes current so the
    // editors show the entry that changed.
    connect(ColumnList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (updating_) return;
        ColumnList->setCurrentItem(item);
        rebuildPreview();
        touched();
    });
    // A drop within the list moves the entry; it stays checked as it was.
    connect(ColumnList->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (updating_) return;
                // row is the insertion point counted before removal, so a move downwards lands one
                // lower: moving row 1 to before row 4 leaves it at row 3, while moving row 3 to
                // row 0 leaves it at 0.
                const int moved = row > start ? row - 1 : row;
                // Runs once control is back in the event loop, after the move has completed;
                // updating_ is raised around setCurrentRow so the currentRowChanged handler stays
                // out, and the steps below run once here.
                QTimer::singleShot(0, this, [this, moved] {
                    const bool wasUpdating = std::exchange(updating_, true);
                    ColumnList->setCurrentRow(moved);
                    updating_ = wasUpdating;
                    showSelected();
                    rebuildPreview();
                    touched();
                });
            });

    // The preview: moving a column title moves its entry; a click selects it.
    connect(PreviewGrid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                if (updating_) return;
                // from and to are the header's visual positions before and after the drag; each is
                // looked up in the preview model's columns and mapped by field to a list row, and
                // the list item moves from the one row to the other.
                const auto& shown = preview_->columns();
                if (from >= static_cast<int>(shown.size()) || to >= static_cast<int>(shown.size()))
                    return;
                const int source = rowOfField(shown[static_cast<std::size_t>(from)].field);
                const int target = rowOfField(shown[static_cast<std::size_t>(to)].field);
                if (source < 0 || target < 0) return;
                // Keeps takeItem, insertItem and setCurrentItem from running the list's handlers.
                updating_ = true;
                QListWidgetItem* item = ColumnList->takeItem(source);
                ColumnList->insertItem(target, item);
                ColumnList->setCurrentItem(item);
                updating_ = false;
                // The header keeps its own order until the model is rebuilt.
                QTimer::singleShot(0, this, [this] {
                    // These run after sectionMoved has returned, because rebuildPreview moves
                    // header sections back itself.
                    showSelected();
                    rebuildPreview();
                    touched();
                });
            });
    // Maps a preview column to its list row by field and selects it; a header click also opens the
    // Columns page and focuses the caption editor.
    auto selectColumn = [this](int column, bool focusCaption) {
        const auto& shown = preview_->columns();
        if (column < 0 || column >= static_cast<int>(shown.size())) return;
        const int row = rowOfField(shown[static_cast<std::size_t>(column)].field);
        if (row >= 0) ColumnList->setCurrentRow(row);
        touched();
        if (focusCaption) {
            Pages->setCurrentIndex(1);
            TitleCaption->setFocus();
        }
    };
    connect(PreviewGrid, &QTableView::clicked, this,
            [selectColumn](const QModelIndex& index) { selectColumn(index.column(), false); });
    connect(PreviewGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [selectColumn](int column) { selectColumn(column, true); });
}

// Field names missing from the map get an empty description, so their list items show no text.
QString LogGridSetupDialog::description(const std::string& field) {
    static const std::map<std::string, const char*> descriptions{
        {"CALL", "Call"},          {"DATE", "Date"},     {"TIME", "Time"},
        {"BAND", "Band"},          {"MODE", "Mode"},     {"SUBM", "Sub-Mode"},
        {"RSTS", "RST sent"},      {"RSTR", "RST rcvd"}, {"QSLS", "QSL sent"},
        {"QSLR", "QSL rcvd"},      {"QMGR", "Manager"},  {"DATS", "Date QSL sent"},
        {"DATR", "Date QSL rcvd"}, {"COMM", "Comment"},  {"FREQ", "Freqency"},
        {"DXCC", "DXCC"},          {"XBND", "X-Band"},
    };
    const auto it = descriptions.find(field);
    return it == descriptions.end() ? QString() : QString::fromLatin1(it->second);
}

void LogGridSetupDialog::addEntry(std::unique_ptr<GridColumnEntry> entry, bool checked) {
    // The item is appended, so position is the row it gets.
    entry->position = ColumnList->count();
    auto* item = new QListWidgetItem(description(entry->field));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The item holds only a raw pointer; owned_ keeps ownership in creation order, while the list
    // order changes with drags.
    item->setData(Qt::UserRole,
                  QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(entry.get())));
    ColumnList->addItem(item);
    owned_.push_back(std::move(entry));
}

// Entries for the columns of a set, then unchecked ones for the table
// fields the set does not hold (not DXCC, XBND, MARK).
void LogGridSetupDialog::fillEntries(const std::vector<logs::GridColumn>& columns) {
    const bool wasUpdating = std::exchange(updating_, true);
    // The list is cleared before owned_, so no item is left pointing at a freed entry.
    ColumnList->clear();
    owned_.clear();
    for (const logs::GridColumn& c : columns) {
        auto e = std::make_unique<GridColumnEntry>();
        e->field = c.field;
        e->titleAlignment = static_cast<int>(c.titleAlignment);
        e->title = c.title;
        e->titleColour = c.titleColour;
        e->titleFont = c.titleFont;
        e->dataAlignment = static_cast<int>(c.dataAlignment);
        e->dataColour = c.dataColour;
        e->dataFont = c.dataFont;
        // Pixels to characters, floored at 0: with a 7-pixel digit 74 becomes 10; with a step of
        // 1, 2 pixels give (2-0-4)/1 = -2, stored as 0.
        e->width = c.width > 0 ? std::max(0, conversion_.characters(c.width)) : 0;
        addEntry(std::move(e), c.visible);
    }
    addUnusedFields();
    updating_ = wasUpdating;
}

void LogGridSetupDialog::addUnusedFields() {
    const dbase::Table* table = grid_.session().table();
    // Takes the open table's fields, or the default field definitions when the session has no
    // table.
    const auto& fields = table ? table->fields() : logs::LogFiles::fieldDefs();
    for (const dbase::FieldDef& f : fields) {
        if (f.name == "DXCC" || f.name == "XBND" || f.name == "MARK") continue;
        if (rowOfField(f.name) >= 0) continue;
        auto e = std::make_unique<GridColumnEntry>();
        e->field = f.name;
        e->title = f.name;
        e->titleColour = logs::GridColumn::kButtonFaceColour;
        e->dataColour = logs::GridColumn::kButtonFaceColour;
        // The field width is taken as characters, without conversion.
        e->width = f.width;
        addEntry(std::move(e), false);
    }
}

GridColumnEntry* LogGridSetupDialog::entryAt(int row) const {
    const QListWidgetItem* item = ColumnList->item(row);
    // Returns null for a row out of range, such as currentRow -1 with nothing selected, which
    // selected passes on.
    return item ? reinterpret_cast<GridColumnEntry*>(item->data(Qt::UserRole).value<quintptr>())
                : nullptr;
}

GridColumnEntry* LogGridSetupDialog::selected() const {
    return entryAt(ColumnList->currentRow());
}

std::vector<const GridColumnEntry*> LogGridSetupDialog::entries() const {
    std::vector<const GridColumnEntry*> list;
    // List order, which is column order; owned_ keeps creation order instead.
    for (int row = 0; row < ColumnList->count(); ++row) list.push_back(entryAt(row));
    return list;
}

bool LogGridSetupDialog::isChecked(int row) const {
    const QListWidgetItem* item = ColumnList->item(row);
    return item && item->checkState() == Qt::Checked;
}

// Linear search returning the first row whose entry has the field, or -1.
int LogGridSetupDialog::rowOfField(const std::string& field) const {
    for (int row = 0; row < ColumnList->count(); ++row)
        if (entryAt(row)->field == field) return row;
    return -1;
}

// The whole set in list order, unchecked entries as invisible columns.
std::vector<logs::GridColumn> LogGridSetupDialog::columnSet() const {
    std::vector<logs::GridColumn> columns;
    for (int row = 0; row < ColumnList->count(); ++row) {
        const GridColumnEntry& e = *entryAt(row);
        logs::GridColumn c;
        c.field = e.field;
        c.title = e.title;
        c.titleAlignment = static_cast<logs::Alignment>(e.titleAlignment);
        c.titleColour = e.titleColour;
        c.titleFont = e.titleFont;
        c.dataAlignment = static_cast<logs::Alignment>(e.dataAlignment);
        c.dataColour = e.dataColour;
        c.dataFont = e.dataFont;
        // Characters back to pixels: 10 characters with a 7-pixel digit give 74; width 0 stays 0.
        c.width = e.width > 0 ? conversion_.pixels(e.width) : 0;
        c.visible = isChecked(row);
        columns.push_back(std::move(c));
    }
    return columns;
}

QString LogGridSetupDialog::fontText(const std::string& spec) const {
    // Shows family and point size only; style and colour in the spec do not appear. The spec is
    // resolved by LogTableModel::font with the grid's font passed along.
    const QFont f = LogTableModel::font(spec, grid_.font());
    return f.family() + ", " + QString::number(f.pointSize());
}

void LogGridSetupDialog::showSelected() {
    const GridColumnEntry* e = selected();
    if (!e) return;
    const bool wasUpdating = std::exchange(updating_, true);
    TitleCaption->setText(fromCp1252(e->title));
    WidthEdit->setText(QString::number(e->width));
    // Alignments are clamped into the combo boxes' three items.
    TitleAlignment->setCurrentIndex(std::clamp(e->titleAlignment, 0, 2));
    DataAlignment->setCurrentIndex(std::clamp(e->dataAlignment, 0, 2));
    // A colour not in the box's list adds a Custom item to it.
    TitleColour->setColour(e->titleColour);
    DataColour->setColour(e->dataColour);
    TitleFontText->setText(fontText(e->titleFont));
    DataFontText->setText(fontText(e->dataFont));
    updating_ = wasUpdating;
}

void LogGridSetupDialog::rebuildPreview() {
    // Skipped while updating_; the constructor and choosePredefined call it themselves after
    // lowering the flag.
    if (updating_) return;
    const auto columns = columnSet();
    preview_->setAppearance(columns, toCp1252(DatePattern->text()), dm_.settings.labelTimeFormat,
                            grid_.font());
    QHeaderView* header = PreviewGrid->horizontalHeader();
    // Columns dragged in the header go back to model order: the list holds the order.
    updating_ = true;
    // For each visual slot, moves the section whose logical index equals the slot into it: a
    // header showing logical order [1,0,2] has visualIndex(0) = 1 moved to 0, giving [0,1,2];
    // updating_ keeps the sectionMoved handler from acting on these moves.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical != visual) header->moveSection(header->visualIndex(visual), visual);
    }
    updating_ = false;
    const auto& shown = preview_->columns();
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const logs::GridColumn& c = shown[static_cast<std::size_t>(i)];
        // A set width is widened for the preview font; with none, the field's definition width in
        // characters, or 10 if the field has no definition, is converted with conversion_ and not
        // widened.
        int width = previewWidth(c.width, PreviewGrid->font());
        if (c.width <= 0) {
            int characters = 10;
            for (const auto& f : logs::LogFiles::fieldDefs())
                if (f.name == c.field) characters = f.width;
            width = conversion_.pixels(characters);
        }
        PreviewGrid->setColumnWidth(i, width);
    }
    QPalette palette = PreviewGrid->palette();
    const QColor background = LogTableModel::colour(BackgroundColour->colour());
    // An invalid colour leaves the palette as it was; otherwise text is white on backgrounds of
    // lightness below 128 and black on the rest.
    if (background.isValid()) {
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, background.lightness() < 128 ? Qt::white : Qt::black);
    }
    PreviewGrid->setPalette(palette);
    PreviewGrid->horizontalHeader()->setVisible(TitlesCheck->isChecked());
    PreviewGrid->verticalHeader()->setVisible(IndicatorCheck->isChecked());
    // The view has a single grid switch, so either line option shows all grid lines.
    PreviewGrid->setShowGrid(ColLinesCheck->isChecked() || RowLinesCheck->isChecked());
}

void LogGridSetupDialog::touched() {
    // Index 2 is User settings; any user change moves the choice there.
    if (!updating_) PredefinedChoice->setCurrentIndex(2);
}

void LogGridSetupDialog::chooseDate(int choice) {
    DateChoice->setCurrentIndex(choice);
    // Choice 0 restores workingPattern_, 1 puts the literal "c", 2 puts "yyyymmdd"; rebuildPreview
    // then gives the pattern to the preview as its date format.
    DatePattern->setText(fromCp1252(choice == 0   ? workingPattern_
                                    : choice == 1 ? "c"
                                                  : "yyyymmdd"));
    showDateSample();
    rebuildPreview();
}

void LogGridSetupDialog::showDateSample() {
    // Formats today's date with the pattern text as it stands, typed or chosen.
    DateSample->setText(
        fromCp1252(core::formatDateTime(toCp1252(DatePattern->text()), core::DateTime::today())));
}

void LogGridSetupDialog::chooseEntryFont(bool title) {
    // Called before the font dialog opens, so even a cancelled choice marks the settings as the
    // user's.
    touched();
    if (owned_.empty()) return;
    std::string GridColumnEntry::*member =
        title ? &GridColumnEntry::titleFont : &GridColumnEntry::dataFont;
    // The font dialog starts from the first entry in list order, not from the selected one.
    const auto first = entries().front();
    const std::optional<QFont> chosen =
        chooseFont(LogTableModel::font((*first).*member, grid_.font()));
    if (!chosen) return;
    const bool all = (title ? TitleFontAll : DataFontAll)->isChecked();
    // With all Columns checked every entry in owned_ gets the chosen font, otherwise only the
    // selected one; fontSpec keeps each entry's own colour part, so one choice can give different
    // specs.
    for (auto& e : owned_)
        if (all || e.get() == selected()) (*e).*member = fontSpec(*chosen, (*e).*member);
    showSelected();
    rebuildPreview();
    touched();
}

// Loads a predefined column set; the list follows the loaded set.
void LogGridSetupDialog::choosePredefined(int choice) {
    const std::string path = layoutPath(dm_, choice);
    std::vector<logs::GridColumn> columns;
    logs::LogGridOptions options;
    options.dgTitles = true;
    try {
        // A missing user file is first created as a copy of the default layout, then used.
        if (choice == 2 && !std::filesystem::exists(path)) {
            columns = logs::ColumnLayout::load(layoutPath(dm_, 0));
            logs::ColumnLayout::save(path, columns);
        } else {
            columns = logs::ColumnLayout::load(path);
        }
    } catch (const core::Error& e) {
        // On a load or save error the message is shown and the controls and entries are left as
        // they were.
        dm_.ui().message(core::MessageKind::Error, e.what(), core::ButtonOk);
        return;
    }
    // Default starts from LogGridOptions' defaults with titles on; choice 1 sets colour 0 and
    // turns off indicator and lines; User settings reads the ini, falling back to the current
    // boxes and kInfoBackground.
    if (choice == 1) {
        options.Color = 0;
        options.dgIndicator = options.dgColLines = options.dgRowLines = false;
    } else if (choice == 2) {
        const core::IniFile& ini = dm_.ini();
        options.Color = ini.readInteger(kSection, "Color", logs::LogGridOptions::kInfoBackground);
        options.dgTitles = ini.readBool(kSection, "dgTitles", TitlesCheck->isChecked());
        options.dgIndicator = ini.readBool(kSection, "dgIndicator", IndicatorCheck->isChecked());
        options.dgColLines = ini.readBool(kSection, "dgColLines", ColLinesCheck->isChecked());
        options.dgRowLines = ini.readBool(kSection, "dgRowLines", RowLinesCheck->isChecked());
    }
    // updating_ covers the check boxes, the colour and the list refill, so one showSelected and
    // one rebuildPreview follow; the date pattern stays as it is.
    updating_ = true;
    TitlesCheck->setChecked(options.dgTitles);
    IndicatorCheck->setChecked(options.dgIndicator);
    ColLinesCheck->setChecked(options.dgColLines);
    RowLinesCheck->setChecked(options.dgRowLines);
    BackgroundColour->setColour(options.Color);
    fillEntries(columns);
    if (ColumnList->count() > 0) ColumnList->setCurrentRow(0);
    PredefinedChoice->setCurrentIndex(choice);
    updating_ = false;
    showSelected();
    rebuildPreview();
}

void LogGridSetupDialog::accept() {
    logs::LogGridOptions options;
    // The options given to the window keep its current date format; the edited pattern is written
    // only to the ini below.
    options.DateDisplayFormat = grid_.gridOptions().DateDisplayFormat;
    options.dgTitles = TitlesCheck->isChecked();
    options.dgIndicator = IndicatorCheck->isChecked();
    options.dgColLines = ColLinesCheck->isChecked();
    options.dgRowLines = RowLinesCheck->isChecked();
    options.Color = BackgroundColour->colour();
    auto all = columnSet();
    std::vector<logs::GridColumn> shown;
    // The window gets only checked columns, in list order; the full set, unchecked ones included,
    // goes to the user layout file.
    for (const auto& c : all)
        if (c.visible) shown.push_back(c);
    grid_.applyAppearance(shown, options);
    const int choice = PredefinedChoice->currentIndex();
    dm_.settings.logGridColumnSet = choice;
    // written_ becomes true only when every write below succeeds; on an error the message is shown
    // and the dialog still closes as accepted, with the window already changed.
    written_ = false;
    try {
        if (choice == 2) logs::ColumnLayout::save(layoutPath(dm_, 2), all);
        core::IniFile& ini = dm_.ini();
        ini.writeInteger("System", "LogGridSetup", choice);
        ini.writeString(kSection, "DateDisplayFormat", toCp1252(DatePattern->text()));
        ini.writeBool(kSection, "dgTitles", options.dgTitles);
        ini.writeBool(kSection, "dgIndicator", options.dgIndicator);
        ini.writeBool(kSection, "dgColLines", options.dgColLines);
        ini.writeBool(kSection, "dgRowLines", options.dgRowLines);
        ini.writeInteger(kSection, "Color", options.Color);
        written_ = true;
    } catch (const core::Error& e) {
        dm_.ui().message(core::MessageKind::Error, e.what(), core::ButtonOk);
    }
    QDialog::accept();
}

bool LogGridSetupDialog::edit(core::DataModule& dm, LogWindow* activeWindow,
                               std::function<void(const QString&)> showHelp, QWidget* parent) {
    if (!activeWindow) return false;
    LogGridSetupDialog dialog(dm, *activeWindow, parent);
    if (showHelp) connect(&dialog, &LogGridSetupDialog::helpRequested, &dialog, showHelp);
    // True only when OK was pressed and the settings were written; a null window opens no dialog
    // and returns false.
    return dialog.exec() == QDialog::Accepted && dialog.written();
}

}  // namespace kq::ui
