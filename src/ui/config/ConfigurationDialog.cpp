/*
 * Builds the configuration dialog: a tree of captions on the left, a stack of fifteen pages on the
 * right, and OK, Cancel, Apply and Help buttons below. The constructor creates the pages, loads
 * each from the data module's working settings, and only then connects their change signals, so
 * only later edits enable Apply. Apply copies every page back into the working settings and emits
 * applied; OK also writes kq7.ini through a ChangedKeyWriter and stays open if writing throws.
 * Each tree item stores a Page as an int, which is used both as the stack index and as the index
 * into pages_, so the enum, buildPages and pages_ must keep one order.
 */
#include "ui/config/ConfigurationDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/DataModule.h"
#include "ui/config/AutoOpenLogsPage.h"
#include "ui/config/BandsPage.h"
#include "ui/config/ChangedKeyWriter.h"
#include "ui/config/ConfirmPage.h"
#include "ui/config/DatabaseEnginePage.h"
#include "ui/config/EmptyQueuePage.h"
#include "ui/config/FoldersPage.h"
#include "ui/config/FrequenciesPage.h"
#include "ui/config/HandlingPage.h"
#include "ui/config/ImportExportPage.h"
#include "ui/config/IntroPage.h"
#include "ui/config/LabelDatePage.h"
#include "ui/config/ModesPage.h"
#include "ui/config/OtherPage.h"
#include "ui/config/SlashedZeroPage.h"
#include "ui/config/SortingPage.h"
#include "ui/widgets/HelpButton.h"

namespace kq::ui {

namespace {

using Page = ConfigurationDialog::Page;

// One tree entry. Level 0 is a top node; level 1 hangs under the nearest level-0 entry above it in
// kNodes.
struct Node {
    const char* caption;
    Page page;
    int level;
};

// The intro page stands under both top nodes of the print settings.
const Node kNodes[] = {{"Print Queue", Page::Intro, 0},
                       {"Handling", Page::Handling, 1},
                       {"Confirm QSOs", Page::Confirm, 1},
                       {"Sorting", Page::Sorting, 1},
                       {"Empty", Page::EmptyQueue, 1},
                       {"Print Formats", Page::Intro, 0},
                       {"Date", Page::LabelDate, 1},
                       {"Other", Page::Other, 1},
                       {"Bands/Frequencies", Page::Frequencies, 1},
                       {"Slashed Zero", Page::SlashedZero, 1},
                       {"Import/Export", Page::ImportExport, 0},
                       {"Bands", Page::Bands, 0},
                       {"Modes", Page::Modes, 0},
                       {"Auto Open Logs", Page::AutoOpenLogs, 0},
                       {"Folders", Page::Folders, 0},
                       {"BDE", Page::DatabaseEngine, 0}};

}  // namespace

// The connections use dlg as their context, so they end with the dialog. The result stays true
// once anything was applied, even if the user then cancels or the write on OK fails.
bool ConfigurationDialog::edit(core::DataModule& dm, std::function<void(const QString&)> showHelp,
                               std::function<void()> applied, QWidget* parent) {
    ConfigurationDialog dlg(dm, parent);
    if (showHelp) connect(&dlg, &ConfigurationDialog::helpRequested, &dlg, showHelp);
    if (applied) connect(&dlg, &ConfigurationDialog::applied, &dlg, applied);
    dlg.exec();
    return dlg.wasApplied();
}

ConfigurationDialog::ConfigurationDialog(core::DataModule& dm, QWidget* parent)
    : QDialog(parent), dm_(dm) {
    setWindowTitle(QStringLiteral("Configuration"));
    PageTree = new QTreeWidget(this);
    PageTree->setObjectName(QStringLiteral("PageTree"));
    PageTree->setHeaderHidden(true);
    PageTree->setRootIsDecorated(false);
    PageTree->setItemsExpandable(false);
    PageTree->setFixedWidth(150);
    Pages = new QStackedWidget(this);
    buildPages();

    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    ApplyButton = new QPushButton(QStringLiteral("&Apply"), this);
    // With auto-default off, Enter still triggers OK while Apply or Cancel has focus.
    ApplyButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    // The help button asks for the topic at click time, so it follows whichever node is current
    // then.
    Help = new HelpButton([this] { return currentTopic(); }, this);
    connect(Help, &HelpButton::helpRequested, this, &ConfigurationDialog::helpRequested);
    // accept() is reached only when writing succeeded; on failure the dialog stays open with the
    // settings already applied.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (applyAndWrite()) accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, &ConfigurationDialog::apply);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The cast gives all four buttons one element type for the initializer list; it compiles only
    // because HelpButton is a QPushButton.
    for (QPushButton* b : {OkButton, CancelButton, ApplyButton, static_cast<QPushButton*>(Help)})
        buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(PageTree);
    top->addWidget(Pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    buildTree();
    for (ConfigurationPage* page : pages_) page->load(dm_.settings);
    // Only what the user does after loading counts as a change.
    for (ConfigurationPage* page : pages_)
        connect(page, &ConfigurationPage::changed, this, [this] { ApplyButton->setEnabled(true); });
    // Apply starts disabled; a page's changed signal enables it again and apply() disables it.
    ApplyButton->setEnabled(false);
    resize(720, 500);
}

// Pages are created without a parent; addWidget below hands each one to the stack. The order of
// pages_ must match Page, because the tree's stored values index both pages_ and the stack.
void ConfigurationDialog::buildPages() {
    introPage = new IntroPage;
    handlingPage = new HandlingPage;
    confirmPage = new ConfirmPage;
    sortingPage = new SortingPage;
    emptyQueuePage = new EmptyQueuePage;
    labelDatePage = new LabelDatePage(dm_.settings);
    otherPage = new OtherPage;
    frequenciesPage = new FrequenciesPage;
    slashedZeroPage = new SlashedZeroPage;
    importExportPage = new ImportExportPage;
    bandsPage = new BandsPage(dm_.ini());
    modesPage = new ModesPage(dm_.ini());
    autoOpenLogsPage = new AutoOpenLogsPage(dm_.ini());
    foldersPage = new FoldersPage(dm_.ui());
    databaseEnginePage = new DatabaseEnginePage(dm_);
    pages_ = {introPage,     handlingPage, confirmPage,      sortingPage,     emptyQueuePage,
              labelDatePage, otherPage,    frequenciesPage,  slashedZeroPage, importExportPage,
              bandsPage,     modesPage,    autoOpenLogsPage, foldersPage,     databaseEnginePage};
    // Adding in pages_ order makes each page's stack index equal to its Page value.
    for (ConfigurationPage* page : pages_) Pages->addWidget(page);
}

// A level-1 entry attaches to the last level-0 item created, so "Date" goes under "Print Formats".
// Both "Print Queue" and "Print Formats" store Page::Intro and show the same page.
void ConfigurationDialog::buildTree() {
    QTreeWidgetItem* parent = nullptr;
    for (const Node& n : kNodes) {
        QTreeWidgetItem* item;
        if (n.level == 0) {
            item = new QTreeWidgetItem(PageTree, QStringList(QString::fromLatin1(n.caption)));
            parent = item;
        } else {
            item = new QTreeWidgetItem(parent, QStringList(QString::fromLatin1(n.caption)));
        }
        item->setData(0, Qt::UserRole, static_cast<int>(n.page));
        nodes_.push_back(item);
    }
    PageTree->expandAll();
    // A null item, as when the tree is cleared, leaves the shown page unchanged.
    connect(PageTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) Pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
    });
    // The connection above already exists, so making the first node current shows the intro page
    // at once.
    PageTree->setCurrentItem(nodes_.front());
}

// Every page writes its state, changed or not; pages that keep the base apply write nothing.
// applied is emitted after the settings are updated, so listeners see the new values.
void ConfigurationDialog::apply() {
    for (const ConfigurationPage* page : pages_) page->apply(dm_.settings);
    ApplyButton->setEnabled(false);
    applied_ = true;
    emit applied();
}

bool ConfigurationDialog::applyAndWrite() {
    // The wait cursor is restored on both paths, before the error box, so the box is not shown
    // under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    apply();
    try {
        writeSettings();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        dm_.ui().message(core::MessageKind::Error, e.what(), core::ButtonOk);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// The keys are written in one fixed order across the pages, so that keys
// new to the file stand in it in the same order every time.
void ConfigurationDialog::writeSettings() {
    // s holds the working values. d is a default-constructed Settings that supplies the default
    // each key is compared against.
    const core::Settings& s = dm_.settings;
    const core::Settings d;  // the defaults
    ChangedKeyWriter w(dm_.ini());
    using S = core::Settings;
    const core::SettingKey::Member pageSettings[] = {
        &S::clearSearchFieldsAfterFill, &S::confirmFillWithoutMatch, &S::emptyQueueAfterPrint,
        &S::confirmAgainIfConfirmed,    &S::confirmAllQsos,          &S::confirmOnlyNewBands,
        &S::confirmOnlyNewModes,        &S::earliestQsoFirst,        &S::qsoOrderOnLabel,
        &S::printQueueOrder,            &S::askEveryPages,           &S::mergeLabels,
        &S::labelDateFormat,            &S::labelTimeFormat,         &S::labelBandFormat,
        &S::pseText,                    &S::tnxText,                 &S::managerText,
        &S::fillEmptyLinesWithDashes,   &S::slashedZeroCode,         &S::importDuplicates};
    // keyOf maps each member to its section and key. The array order is the write order.
    for (const auto& member : pageSettings) w.writeSetting(s, d, S::keyOf(member));
    // These live only in the file: their pages write them.
    bandsPage->writeChanged(w);
    modesPage->writeChanged(w);
    autoOpenLogsPage->writeChanged(w);
    // Each line is split at its first '=': "80m=3.5" writes key "80m" with value "3.5" under
    // FreqFormats. Lines without '=' or with an empty band, such as "=3.5", are skipped.
    for (const std::string& line : s.frequencyList) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        w.writeString("FreqFormats", line.substr(0, eq), line.substr(eq + 1), std::string());
    }
}

// Valid because the stack holds the pages in Page order.
ConfigurationDialog::Page ConfigurationDialog::currentPage() const {
    return static_cast<Page>(Pages->currentIndex());
}

// The Page value stored in the current node indexes pages_, so both intro nodes give the intro
// page's topic. "config00" is used when no node is current.
QString ConfigurationDialog::currentTopic() const {
    const QTreeWidgetItem* item = PageTree->currentItem();
    return item ? pages_[item->data(0, Qt::UserRole).toInt()]->helpTopic()
                : QStringLiteral("config00");
}

// Captions are compared exactly. When nothing matches, the current node stays as it is.
void ConfigurationDialog::showNode(const QString& caption) {
    for (QTreeWidgetItem* item : nodes_)
        if (item->text(0) == caption) PageTree->setCurrentItem(item);
}

// The captions in kNodes order, sixteen in all, with both nodes of the intro page.
QStringList ConfigurationDialog::nodeCaptions() const {
    QStringList out;
    for (const QTreeWidgetItem* item : nodes_) out << item->text(0);
    return out;
}

}  // namespace kq::ui
