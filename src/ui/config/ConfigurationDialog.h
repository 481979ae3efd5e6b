#pragma once
// "Configuration": the user's view of most settings of kq7.ini. A tree on
// the left chooses a page. "&Apply" puts the pages into the working
// settings of the data module at once, "&OK" applies and writes the keys
// that differ from the file, "&Cancel" (or Escape) closes with no further
// change. Folders chosen here take effect at the next start only.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kq::core {
class DataModule;
}

namespace kq::ui {

class AutoOpenLogsPage;
class FoldersPage;
class HelpButton;
class SlashedZeroPage;

class ConfigurationDialog : public QDialog {
    Q_OBJECT
  public:
    // The pages in the order of the tree.
    enum Page {
        IntroPage,
        HandlingPage,
        ConfirmPage,
        SortingPage,
        EmptyPage,
        DatePage,
        OtherPage,
        FrequencyPage,
        SlashedZeroPageIndex,
        ImportPage,
        BandsPage,
        ModesPage,
        AutoOpenPage,
        FoldersPageIndex,
        BdePage,
        PageCount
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
    int currentPage() const;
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

    // Handling
    QCheckBox* ConfirmF2Box = nullptr;
    QLineEdit* PageConfEdit = nullptr;
    QCheckBox* ClearSearchFieldsBox = nullptr;
    // Confirm QSOs
    QCheckBox* CfmAgnQBox = nullptr;
    QCheckBox* CfmAllQBox = nullptr;
    QCheckBox* CfmNewBBox = nullptr;
    QCheckBox* CfmNewMBox = nullptr;
    QCheckBox* PriFiFoBox = nullptr;
    // Sorting
    QButtonGroup* SortTypGroup = nullptr;
    QButtonGroup* QueueOrderGroup = nullptr;
    QCheckBox* MergeLabelsBox = nullptr;
    // Empty
    QCheckBox* AutoDeleteBox = nullptr;
    // Date
    QComboBox* DatePresetBox = nullptr;
    QLineEdit* DateFormatEdit = nullptr;
    QLabel* DateSample = nullptr;
    // Other
    QButtonGroup* TimeGroup = nullptr;
    QLineEdit* PseEdit = nullptr;
    QLineEdit* TnxEdit = nullptr;
    QLineEdit* ManagerEdit = nullptr;
    QCheckBox* FillDashesBox = nullptr;
    // Bands/Frequencies
    QButtonGroup* BandFormatGroup = nullptr;
    QTableWidget* FrequencyTable = nullptr;
    SlashedZeroPage* slashedZeroCode = nullptr;
    QCheckBox* ImportDupesBox = nullptr;
    QListWidget* BandList = nullptr;
    QPushButton* BandDefaultButton = nullptr;
    QListWidget* ModeList = nullptr;
    QPushButton* ModeDefaultButton = nullptr;
    AutoOpenLogsPage* AutoOpen = nullptr;
    FoldersPage* Folders = nullptr;

  signals:
    void helpRequested(const QString& topic);
    // After every Apply.
    void applied();

  private:
    QWidget* buildIntro();
    QWidget* buildHandling();
    QWidget* buildConfirm();
    QWidget* buildSorting();
    QWidget* buildEmpty();
    QWidget* buildDate();
    QWidget* buildOther();
    QWidget* buildFrequencies();
    QWidget* buildImport();
    QWidget* buildBands();
    QWidget* buildModes();
    QWidget* buildBde();
    void buildTree();
    void load();
    void watchChanges();
    void markChanged();
    void datePresetChosen(int index);
    void updateDateSample();
    void writeSettings();
    std::vector<bool> checks(const QListWidget* list) const;
    QStringList availableLogs() const;

    core::DataModule& dm_;
    std::vector<QTreeWidgetItem*> nodes_;  // one per page, intro twice
    std::vector<int> nodePages_;
    QStringList loadedOpenLogs_;
    bool applied_ = false;
};

}  // namespace kq::ui
