/*
 * Lists the logs of the log folder in an "Open Log" dialog. The constructor reads and sorts the
 * folder's catalogue into entries_ and copies it into one QStandardItemModel. A detail tree and an
 * icon list share that model and also one selection model, so switching view styles keeps the
 * selection. Header clicks resort entries_ and refill the model. Each row's name item keeps its
 * index into entries_, which selectedNames uses to get back to names. accept writes the chosen
 * names into dm_.logsToOpen, and reject empties it.
 */
#include "ui/logwindow/OpenLogDialog.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMetaMethod>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Holds, on each row's name item, the row's index into entries_.
constexpr int kEntryRole = Qt::UserRole + 1;

}  // namespace

OpenLogDialog::OpenLogDialog(core::DataModule& dm, int viewStyle, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle(tr("Open Log"));
    setObjectName("ChooseLogs");
    resize(560, 360);

    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels({tr("Name"), tr("Call"), tr("QSOs"), tr("last changed")});

    auto* styles = new QHBoxLayout;
    const char* hints[] = {"Large Icons", "Small Icons", "List", "Detail List"};
    const char* texts[] = {"Large", "Small", "List", "Details"};
    // Button i selects style i. Their checked state is then set by setViewStyle, so clicking the
    // checked button again leaves it checked.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(texts[i]));
        button->setToolTip(QString::fromUtf8(hints[i]));
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, i] { setViewStyle(i); });
        styles->addWidget(button);
        styleButtons_.push_back(button);
    }
    styles->addStretch();

    DetailView = new QTreeView(this);
    DetailView->setRootIsDecorated(false);
    DetailView->setModel(model_);
    DetailView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DetailView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DetailView->setUniformRowHeights(true);
    DetailView->header()->setSectionsClickable(true);
    DetailView->header()->setSortIndicatorShown(true);
    DetailView->setColumnWidth(0, 150);
    DetailView->setColumnWidth(1, 130);
    DetailView->setColumnWidth(2, 80);
    IconView = new QListView(this);
    IconView->setModel(model_);
    // Both views use the tree's selection model, and selectedNames and selectionChanged read only
    // that one.
    IconView->setSelectionModel(DetailView->selectionModel());
    IconView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    IconView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IconView->setResizeMode(QListView::Adjust);
    views_ = new QStackedWidget(this);
    views_->addWidget(IconView);
    views_->addWidget(DetailView);

    // The clicked section number is taken as the catalogue column.
    connect(DetailView->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { sortBy(static_cast<logs::LogCatalogue::Column>(section)); });
    connect(DetailView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OpenLogDialog::selectionChanged);
    // A double-click in either view confirms; accept ignores an empty selection.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(DetailView), static_cast<QAbstractItemView*>(IconView)})
        connect(view, &QAbstractItemView::doubleClicked, this, &OpenLogDialog::accept);

    OpenButton = new QPushButton(tr("&Open"), this);
    OpenButton->setDefault(true);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    HelpButton = new ui::HelpButton(QStringLiteral("open_log"), this);
    HelpButton->setAutoDefault(true);  // Enter on the focused button asks for help
    // Enabled by connectNotify once something connects to helpRequested.
    HelpButton->setEnabled(false);
    connect(HelpButton, &ui::HelpButton::helpRequested, this, &OpenLogDialog::helpRequested);
    connect(OpenButton, &QPushButton::clicked, this, &OpenLogDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &OpenLogDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpenButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    CountPanel = new QLabel(this);
    CountPanel->setMinimumWidth(150);
    InfoPanel = new QLabel(this);
    status->addWidget(CountPanel);
    status->addWidget(InfoPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(styles);
    layout->addWidget(views_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // Sorted by name, ascending, before the first fill. Open stays disabled until a row is
    // selected.
    entries_ = logs::LogCatalogue::list(dm_.settings.logFolder);
    logs::LogCatalogue::sort(entries_, sortColumn_, ascending_);
    fillModel();
    InfoPanel->setText(fromCp1252(logs::LogCatalogue::folderText(dm_.settings.logFolder)));
    CountPanel->setText(fromCp1252(logs::LogCatalogue::foundText(entries_.size())));
    OpenButton->setEnabled(false);
    setViewStyle(viewStyle);
}

void OpenLogDialog::fillModel() {
    // Removing the rows also drops the selection, which callers must account for.
    model_->removeRows(0, model_->rowCount());
    QFileIconProvider icons;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const logs::CatalogueEntry& e = entries_[i];
        const std::filesystem::path file =
            std::filesystem::path(dm_.settings.logFolder) / (e.name + ".kq7");
        auto* name = new QStandardItem(icons.icon(QFileInfo(QString::fromStdString(file.string()))),
                                       fromCp1252(e.name));
        // Row i shows entries_[i], and the index survives until the next fill.
        name->setData(static_cast<int>(i), kEntryRole);
        auto* qsos = new QStandardItem(fromCp1252(e.qsos));
        qsos->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow({name, new QStandardItem(fromCp1252(e.call)), qsos,
                           new QStandardItem(fromCp1252(e.lastChanged))});
    }
}

void OpenLogDialog::setViewStyle(int style) {
    // Out-of-range styles are clamped: 7 gives 3 and -1 gives 0. Style 3 shows the tree, and 0 to
    // 2 configure the list view.
    viewStyle_ = std::clamp(style, 0, 3);
    for (int i = 0; i < 4; ++i)
        styleButtons_[static_cast<std::size_t>(i)]->setChecked(i == viewStyle_);
    if (viewStyle_ == 3) {
        views_->setCurrentWidget(DetailView);
        return;
    }
    switch (viewStyle_) {
        case 0:
            IconView->setViewMode(QListView::IconMode);
            IconView->setIconSize(QSize(32, 32));
            IconView->setGridSize(QSize(90, 64));
            IconView->setFlow(QListView::LeftToRight);
            break;
        case 1:
            IconView->setViewMode(QListView::ListMode);
            IconView->setIconSize(QSize(16, 16));
            IconView->setGridSize(QSize(140, 22));
            IconView->setFlow(QListView::LeftToRight);
            break;
        default:
            IconView->setViewMode(QListView::ListMode);
            IconView->setIconSize(QSize(16, 16));
            // An empty size clears the grid, so each item takes its own width.
            IconView->setGridSize(QSize());
            IconView->setFlow(QListView::TopToBottom);
            break;
    }
    IconView->setWrapping(true);
    views_->setCurrentWidget(IconView);
}

void OpenLogDialog::sortBy(logs::LogCatalogue::Column column) {
    // The same column again flips the order, and a new column starts ascending: Name ascending,
    // then a click on Name gives descending, then a click on Call gives Call ascending.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    logs::LogCatalogue::sort(entries_, sortColumn_, ascending_);
    fillModel();
    // The tree does not sort the model itself; the indicator is set to match entries_.
    DetailView->header()->setSortIndicator(static_cast<int>(column),
                                           ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Refilling emptied the selection, so Open's state is updated.
    selectionChanged();
}

std::vector<std::string> OpenLogDialog::selectedNames() const {
    std::vector<std::string> names;
    // Rows are walked in model order, so names come in list order, not in the order they were
    // selected.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (DetailView->selectionModel()->isRowSelected(row, {}))
            names.push_back(
                entries_[static_cast<std::size_t>(model_->item(row, 0)->data(kEntryRole).toInt())]
                    .name);
    return names;
}

void OpenLogDialog::selectionChanged() {
    const QModelIndexList rows = DetailView->selectionModel()->selectedRows();
    // Open is enabled exactly when a row is selected. The panels change only for a non-empty
    // selection.
    OpenButton->setEnabled(!rows.isEmpty());
    if (rows.isEmpty()) return;
    CountPanel->setText(
        fromCp1252(logs::LogCatalogue::selectedText(static_cast<std::size_t>(rows.size()))));
    const QModelIndex current = DetailView->selectionModel()->currentIndex();
    // The current row is preferred when it is selected, otherwise the first selected row. Its call
    // column goes to the info panel.
    const int row =
        current.isValid() && DetailView->selectionModel()->isRowSelected(current.row(), {})
            ? current.row()
            : rows.front().row();
    InfoPanel->setText(" " + model_->item(row, 1)->text());
}

void OpenLogDialog::accept() {
    const auto names = selectedNames();
    // With nothing selected, the dialog stays open.
    if (names.empty()) return;
    dm_.logsToOpen = names;
    QDialog::accept();
}

void OpenLogDialog::reject() {
    // An empty list tells the caller that nothing is to be opened.
    dm_.logsToOpen.clear();
    QDialog::reject();
}

void OpenLogDialog::connectNotify(const QMetaMethod& signal) {
    // Qt calls this for each new connection; a listener for helpRequested makes Help usable.
    if (signal == QMetaMethod::fromSignal(&OpenLogDialog::helpRequested))
        HelpButton->setEnabled(true);
    QDialog::connectNotify(signal);
}

}  // namespace kq::ui
