#pragma once
// "Log Grid Setup": how the QSO grids of all log windows look. Opened for
// the grid of the active log window, whose QSOs the preview shows with the
// appearance being edited. OK gives that grid the new look and writes
// kq7u.obj (for "User settings") and section LogGridOptions; the main window
// then makes every open log window reload its appearance.

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/DataModule.h"
#include "logs/GridColumn.h"
#include "ui/logwindow/gridsetup/GridWidthConversion.h"
#include "ui/logwindow/gridsetup/GridColumnEntry.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kq::ui {

class GridColourBox;
class HelpButton;
class LogTableModel;
class LogWindow;

class LogGridSetupDialog : public QDialog {
    Q_OBJECT
  public:
    LogGridSetupDialog(core::DataModule& dm, LogWindow& grid, QWidget* parent = nullptr);
    ~LogGridSetupDialog() override;

    // Runs the dialog for the active log window (nothing without one). True
    // when the user confirmed and everything was written: the caller then
    // makes every open log window reloadAppearance().
    static bool edit(core::DataModule& dm, LogWindow* activeWindow,
                     std::function<void(const QString&)> showHelp, QWidget* parent);

    // After OK: false when kq7u.obj or the settings could not be written.
    bool written() const { return written_; }
    // The entries in list order, and whether each is checked.
    std::vector<const GridColumnEntry*> entries() const;
    bool isChecked(int row) const;
    const GridWidthConversion& conversion() const { return conversion_; }
    // The font dialog; tests replace it.
    std::function<std::optional<QFont>(const QFont& preset)> chooseFont;
    // Shown in the list for a field, empty for fields without one.
    static QString description(const std::string& field);

    QTableView* PreviewGrid = nullptr;
    QTabWidget* Pages = nullptr;
    QCheckBox* TitlesCheck = nullptr;
    QCheckBox* IndicatorCheck = nullptr;
    QCheckBox* ColLinesCheck = nullptr;
    QCheckBox* RowLinesCheck = nullptr;
    QComboBox* DateChoice = nullptr;
    QLineEdit* DatePattern = nullptr;
    QLineEdit* DateSample = nullptr;
    QComboBox* PredefinedChoice = nullptr;
    GridColourBox* BackgroundColour = nullptr;
    QListWidget* ColumnList = nullptr;
    QLineEdit* TitleCaption = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QComboBox* TitleAlignment = nullptr;
    GridColourBox* TitleColour = nullptr;
    QCheckBox* TitleColourAll = nullptr;
    QLineEdit* TitleFontText = nullptr;
    QPushButton* TitleFontButton = nullptr;
    QCheckBox* TitleFontAll = nullptr;
    QComboBox* DataAlignment = nullptr;
    GridColourBox* DataColour = nullptr;
    QCheckBox* DataColourAll = nullptr;
    QLineEdit* DataFontText = nullptr;
    QPushButton* DataFontButton = nullptr;
    QCheckBox* DataFontAll = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ColumnsOkButton = nullptr;
    QPushButton* ColumnsCancelButton = nullptr;
    HelpButton* HelpBtn = nullptr;

  signals:
    void helpRequested(const QString& topic);

  public slots:
    void accept() override;

  private:
    QWidget* buildDisplayPage();
    QWidget* buildColumnsPage();
    void connectColumnsPage();
    void addEntry(std::unique_ptr<GridColumnEntry> entry, bool checked);
    void addUnusedFields();
    void fillEntries(const std::vector<logs::GridColumn>& columns);
    GridColumnEntry* entryAt(int row) const;
    GridColumnEntry* selected() const;
    int rowOfField(const std::string& field) const;
    std::vector<logs::GridColumn> columnSet() const;
    void showSelected();
    void rebuildPreview();
    void touched();  // any edit: the predefined choice becomes "User settings"
    void choosePredefined(int choice);
    void chooseDate(int choice);
    void showDateSample();
    void chooseEntryFont(bool title);
    QString fontText(const std::string& spec) const;

    core::DataModule& dm_;
    LogWindow& grid_;
    GridWidthConversion conversion_;
    LogTableModel* preview_ = nullptr;
    std::vector<std::unique_ptr<GridColumnEntry>> owned_;
    std::string workingPattern_;
    bool updating_ = false;
    bool written_ = false;
};

}  // namespace kq::ui
