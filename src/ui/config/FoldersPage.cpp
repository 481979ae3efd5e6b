/*
 * Lets the user choose, for each of five folder kinds, a folder to use from the next start, picked
 * in a filesystem tree. load copies the folders in use and the new-folder values into two arrays
 * indexed by Kind. Choosing a kind in the list shows both values and selects the folder in use in
 * the tree. "&Set new folder" copies the tree selection into the pending array after a confirmed
 * warning and emits changed, and apply writes only the pending array back. The list row is used
 * directly as the Kind, so the list items must stay in enum order.
 */
#include "ui/config/FoldersPage.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "core/UserInterface.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Folder paths are stored without a trailing separator.
QString stored(const QString& path) {
    // A trailing '/' or '\\' is chopped repeatedly, but a one-character path such as "/" is kept.
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

}  // namespace

FoldersPage::FoldersPage(core::UserInterface& ui, QWidget* parent)
    : ConfigurationPage(QStringLiteral("Folders"), "config11", parent), ui_(ui) {
    KindList = new QListWidget(this);
    KindList->setObjectName(QStringLiteral("KindList"));
    KindList->addItems({QStringLiteral("Layouts"), QStringLiteral("Logs"),
                        QStringLiteral("Manager Database"), QStringLiteral("Temporary Folder"),
                        QStringLiteral("User")});
    KindList->setFixedWidth(130);
    model_ = new QFileSystemModel(this);
    // Only directories and drives are listed, without "." and "..". The empty root path makes the
    // model start from the top, with the drives.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    FolderTree = new QTreeView(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(model_);
    // Only the name column stays visible.
    for (int c = 1; c < model_->columnCount(); ++c) FolderTree->hideColumn(c);
    FolderTree->header()->hide();
    OldFolder = new QLabel(this);
    OldFolder->setObjectName(QStringLiteral("OldFolder"));
    NewFolder = new QLabel(this);
    NewFolder->setObjectName(QStringLiteral("NewFolder"));
    for (QLabel* l : {OldFolder, NewFolder}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(200);
        l->setWordWrap(true);
    }
    SetButton = new QPushButton(QStringLiteral("&Set new folder"), this);
    SetButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    body()->addLayout(grid, 1);
    grid->addWidget(KindList, 0, 0);
    grid->addWidget(FolderTree, 0, 1);
    auto* paths = new QGridLayout;
    paths->addWidget(new QLabel(QStringLiteral("Old folder:"), this), 0, 0);
    paths->addWidget(OldFolder, 0, 1);
    paths->addWidget(new QLabel(QStringLiteral("New folder:"), this), 1, 0);
    paths->addWidget(NewFolder, 1, 1);
    paths->addWidget(SetButton, 1, 2);
    paths->setColumnStretch(1, 1);
    grid->addLayout(paths, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    connect(KindList, &QListWidget::currentRowChanged, this, &FoldersPage::chooseKind);
    connect(SetButton, &QPushButton::clicked, this, &FoldersPage::setNewFolder);
}

void FoldersPage::load(const core::Settings& s) {
    const std::string* olds[] = {&s.layoutFolder, &s.logFolder, &s.managerFolder, &s.tempFolder,
                                 &s.userFolder};
    const std::string* news[] = {&s.newLayoutFolder, &s.newLogFolder, &s.newManagerFolder,
                                 &s.newTempFolder, &s.newUserFolder};
    for (int k = 0; k < KindCount; ++k) {
        // The settings hold CP1252 bytes, which are converted for display.
        old_[k] = fromCp1252(*olds[k]);
        new_[k] = fromCp1252(*news[k]);
    }
    // Going through -1 first forces currentRowChanged even when Layouts was already current, so
    // freshly loaded values are shown.
    KindList->setCurrentRow(-1);
    KindList->setCurrentRow(Layouts);
}

void FoldersPage::apply(core::Settings& s) const {
    std::string* news[] = {&s.newLayoutFolder, &s.newLogFolder, &s.newManagerFolder,
                           &s.newTempFolder, &s.newUserFolder};
    // Only the pending values are written; the folders in use are left untouched.
    for (int k = 0; k < KindCount; ++k) *news[k] = toCp1252(new_[k]);
}

void FoldersPage::chooseKind(int kind) {
    // The -1 that load passes through is ignored here.
    if (kind < 0 || kind >= KindCount) return;
    OldFolder->setText(old_[kind]);
    NewFolder->setText(new_[kind]);
    // The tree starts at the folder in use, so the user browses from there.
    selectFolder(old_[kind]);
}

void FoldersPage::selectFolder(const QString& path) {
    const QModelIndex index = model_->index(path);
    // With no model index for the path, for example an empty or unknown path, the tree just loses
    // its selection.
    if (!index.isValid()) {
        FolderTree->clearSelection();
        return;
    }
    FolderTree->setCurrentIndex(index);
    FolderTree->scrollTo(index);
}

QString FoldersPage::selectedFolder() const {
    const QModelIndex index = FolderTree->currentIndex();
    // Empty when nothing is selected, which setNewFolder treats as no choice.
    return index.isValid() ? stored(model_->filePath(index)) : QString();
}

void FoldersPage::setNewFolder() {
    const int kind = KindList->currentRow();
    const QString folder = selectedFolder();
    if (kind < 0 || folder.isEmpty()) return;
    // Only an Ok answer proceeds; anything else leaves the pending folder unchanged.
    if (ui_.message(core::MessageKind::Warning, kWarning, core::ButtonOk | core::ButtonCancel) !=
        core::Answer::Ok)
        return;
    new_[kind] = folder;
    NewFolder->setText(folder);
    emit changed();
}

// at() throws std::out_of_range for a kind outside 0 to 4.
QString FoldersPage::pendingFolder(int kind) const { return new_.at(kind); }

}  // namespace kq::ui
