#pragma once
// The "Folders" page: for each of the five program folders the folder in
// use ("Old folder:") and the one chosen for the next start ("New folder:").
// "&Set new folder" takes the folder selected in the tree after a warning
// that it only takes effect at the next start and that no file is moved.

#include <array>
#include <string>

#include "ui/config/ConfigurationPage.h"

class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace kq::core {
class UserInterface;
}  // namespace kq::core

namespace kq::ui {

class FoldersPage : public ConfigurationPage {
    Q_OBJECT
  public:
    static constexpr const char* kWarning =
        "Changes will become effective after the next programm start.\r\n"
        "Files will not automatically be moved to the new folder!";
    enum Kind { Layouts, Logs, ManagerDatabase, Temporary, User, KindCount };

    FoldersPage(core::UserInterface& ui, QWidget* parent = nullptr);

    void load(const core::Settings& settings) override;
    // Puts the pending new folders into the settings' new-folder values.
    void apply(core::Settings& settings) const override;

    void chooseKind(int kind);
    // The folder selected in the tree becomes the pending one of the kind
    // shown, when the user confirms the warning.
    void setNewFolder();
    // Selects a folder in the tree (tests, and the old folder on a kind change).
    void selectFolder(const QString& path);
    QString pendingFolder(int kind) const;

    QListWidget* KindList = nullptr;
    QTreeView* FolderTree = nullptr;
    QLabel* OldFolder = nullptr;
    QLabel* NewFolder = nullptr;
    QPushButton* SetButton = nullptr;

  private:
    QString selectedFolder() const;

    core::UserInterface& ui_;
    QFileSystemModel* model_ = nullptr;
    std::array<QString, KindCount> old_;
    std::array<QString, KindCount> new_;
};

}  // namespace kq::ui
