#pragma once
// "Configuration": the user's view of most settings of kq7.ini. A tree on
// the left chooses a page. "&Apply" puts the pages into the working
// settings of the data module at once, "&OK" applies and writes the keys
// that differ from the file, "&Cancel" (or Escape) closes with no further
// change. Folders chosen here take effect at the next start only.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kq::core {
class DataModule;
}

namespace kq::ui {

class AutoOpenLogsPage;
class BandsPage;
class ConfigurationPage;
class ConfirmPage;
class DatabaseEnginePage;
class EmptyQueuePage;
class FoldersPage;
class FrequenciesPage;
class HandlingPage;
class HelpButton;
class ImportExportPage;
class IntroPage;
class LabelDatePage;
class ModesPage;
class OtherPage;
class SlashedZeroPage;
class SortingPage;

class ConfigurationDialog : public QDialog {
    Q_OBJECT
  public:
    // The pages in the order of the page stack.
    enum class Page {
        Intro,
        Handling,
        Confirm,
        Sorting,
        EmptyQueue,
        LabelDate,
        Other,
        Frequencies,
        SlashedZero,
        ImportExport,
        Bands,
        Modes,
        AutoOpenLogs,
        Folders,
        DatabaseEngine
    };

    // Opens the dialog modally. showHelp opens a help topic; applied runs
    // after every Apply (also the one of OK) so that the main window can
    // put the new working values into effect. True when anything was
    // applied.
    static bool edit(core::DataModule& dm, std::function<void(const QString&)> showHelp,
                     std::function<void()> applied, QWidget* parent = nullptr);

    explicit ConfigurationDialog(core::DataModule& dm, QWidget* parent = nullptr);

    // "&Apply": every page into the working settings; disables Apply.
    void apply();
    // "&OK": apply, write kq7.ini, close. False (after the error box, the
    // dialog still open) when the file could not be written.
    bool applyAndWrite();

    // The page shown and its help topic; selecting a tree node shows it.
    Page currentPage() const;
    QString currentTopic() const;
    void showNode(const QString& caption);
    QStringList nodeCaptions() const;
    bool wasApplied() const { return applied_; }

    QTreeWidget* PageTree = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ApplyButton = nullptr;
    HelpButton* Help = nullptr;

    IntroPage* introPage = nullptr;
    HandlingPage* handlingPage = nullptr;
    ConfirmPage* confirmPage = nullptr;
    SortingPage* sortingPage = nullptr;
    EmptyQueuePage* emptyQueuePage = nullptr;
    LabelDatePage* labelDatePage = nullptr;
    OtherPage* otherPage = nullptr;
    FrequenciesPage* frequenciesPage = nullptr;
    SlashedZeroPage* slashedZeroPage = nullptr;
    ImportExportPage* importExportPage = nullptr;
    BandsPage* bandsPage = nullptr;
    ModesPage* modesPage = nullptr;
    AutoOpenLogsPage* autoOpenLogsPage = nullptr;
    FoldersPage* foldersPage = nullptr;
    DatabaseEnginePage* databaseEnginePage = nullptr;

  signals:
    void helpRequested(const QString& topic);
    // After every Apply.
    void applied();

  private:
    void buildPages();
    void buildTree();
    void writeSettings();

    core::DataModule& dm_;
    std::vector<ConfigurationPage*> pages_;  // in the order of Page
    std::vector<QTreeWidgetItem*> nodes_;    // one per node, the intro twice
    bool applied_ = false;
};

}  // namespace kq::ui
