#pragma once
// The "Open Log" dialog: the logs of the log folder in one of four view
// styles (0 large icons, 1 small icons, 2 list, 3 detail list), sortable by
// every detail column with logs in use last. Confirming puts the selected
// names, in list order, into the logs-to-open list.

#include <QDialog>
#include <vector>

#include "core/DataModule.h"
#include "logs/CatalogueEntry.h"
#include "logs/LogCatalogue.h"
#include "ui/widgets/HelpButton.h"

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace kq::ui {

class OpenLogDialog : public QDialog {
    Q_OBJECT
  public:
    OpenLogDialog(core::DataModule& dm, int viewStyle, QWidget* parent = nullptr);

    // On confirmation dm.logsToOpen holds the chosen logs. "&Help" stays
    // disabled until something listens to helpRequested ("open_log").

    int viewStyle() const { return viewStyle_; }
    void setViewStyle(int style);
    void sortBy(logs::LogCatalogue::Column column);
    // The captions of the selected logs in list order.
    std::vector<std::string> selectedNames() const;
    const std::vector<logs::CatalogueEntry>& entries() const { return entries_; }

    QTreeView* DetailView = nullptr;
    QListView* IconView = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* CancelButton = nullptr;
    ui::HelpButton* HelpButton = nullptr;
    QLabel* CountPanel = nullptr;
    QLabel* InfoPanel = nullptr;

  public slots:
    void accept() override;
    void reject() override;

  signals:
    void helpRequested(const QString& topic);

  protected:
    void connectNotify(const QMetaMethod& signal) override;

  private:
    void fillModel();
    void selectionChanged();

    core::DataModule& dm_;
    std::vector<logs::CatalogueEntry> entries_;
    QStandardItemModel* model_ = nullptr;
    QStackedWidget* views_ = nullptr;
    std::vector<QToolButton*> styleButtons_;
    int viewStyle_ = 3;
    logs::LogCatalogue::Column sortColumn_ = logs::LogCatalogue::Column::Name;
    bool ascending_ = true;
};

}  // namespace kq::ui
