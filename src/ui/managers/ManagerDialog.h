#pragma once
// "QSL Manager Database": the maintenance dialog of the manager database.
// Left the grid over the manager table (editable in place) with its
// navigator and the record count; right the find fields for DX calls and
// managers (prefix ranges on the CALL and MGR tags), "Clear Find &Fields",
// "De&lete Database", the import and export of manager lists as files,
// "&Pack/Reindex", "&Close" and "&Help". Escape closes it (during an import
// or export it stops that instead); on closing the CALL order comes back.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>

#include "core/UserInterface.h"
#include "ui/widgets/HelpButton.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

namespace kq::managers {
class ManagerDatabase;
}

namespace kq::ui {

class ManagerTableModel;

class ManagerDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kDeleteQuestion =
        "Are you sure to delete the QSL Manager Database?";
    static constexpr const char* kReallyQuestion = "Are you really sure?";
    static constexpr const char* kHelpTopic = "managers1";

    // call: the current QSO's call of the active log window, searched at once.
    ManagerDialog(managers::ManagerDatabase& database, core::UserInterface& ui,
                  const std::string& call, QWidget* parent = nullptr);
    ~ManagerDialog() override;

    enum class FileDialogKind { ImportDatabase, ImportText, ExportText };
    // Asks for a file: the path chosen, empty when cancelled. filters are
    // Qt filter texts; selected gets the 1-based number of the filter chosen.
    using FileChooser = std::function<QString(FileDialogKind kind, const QString& startPath,
                                              const QStringList& filters, int& selected)>;
    // The default shows the file dialogs; tests answer without them.
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    static const QStringList& filtersOf(FileDialogKind kind);

    // The command buttons and navigator, for the keyboard and tests.
    void clearFindFields();
    void deleteDatabase();
    void packDatabase();
    void importDatabase();
    void importTextFile();
    void exportTextFile();
    void navigate(const QString& button);  // "first" ... "cancel"
    QString recordCountText() const;

    QTableView* ManagerGrid = nullptr;
    QLineEdit* FindCallEdit = nullptr;
    QLineEdit* FindManagerEdit = nullptr;
    QLabel* CountLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QWidget* FindPanel = nullptr;
    QWidget* Navigator = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* ImportDbButton = nullptr;
    QPushButton* ImportTextButton = nullptr;
    QPushButton* PackButton = nullptr;
    QPushButton* CloseButton = nullptr;
    ui::HelpButton* HelpButton = nullptr;

  public slots:
    void done(int result) override;

  signals:
    void helpRequested(const QString& topic);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showCount();
    void search(bool byManager);
    void enterFind(bool byManager);
    void setBusy(bool busy);
    // The frame of an import or export: the dialog disabled with the
    // progress bar shown while work runs, then cleared find fields.
    void runFileOperation(const std::function<void()>& work);
    void showProgress(int percent, const std::string& label);
    QString chooseFile(FileDialogKind kind, const QString& fileName, int& selected);
    void tableReplaced();
    void showEntryOutsideFind();
    void currentRowChanged(int row, int previous);

    managers::ManagerDatabase& db_;
    core::UserInterface& ui_;
    std::string call_;
    ManagerTableModel* model_ = nullptr;
    FileChooser chooser_;
    bool shown_ = false;
    bool busy_ = false;
};

}  // namespace kq::ui
