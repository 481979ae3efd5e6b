#pragma once
// The main window's search toolbar: band and mode lists, the call-from and
// call-to fields, the manager search field, the date and time range, the
// QSL filter drop-downs, F7 and F11. It emits searchRequested() after every
// change of a field or filter; the coordinator decides when to search.
// Focus commands (Alt+C ...), the fourteen QSL filter commands, F7 and F11
// are actions the main window can put into its Search menu.

#include <QToolBar>
#include <array>
#include <vector>

#include "core/DateTime.h"
#include "logs/LogSession.h"
#include "logs/SearchFields.h"
#include "logs/SearchRequest.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QToolButton;

namespace kq::ui {

class SearchToolbar : public QToolBar {
    Q_OBJECT
  public:
    explicit SearchToolbar(QWidget* parent = nullptr);

    void setPickLists(const std::vector<std::string>& bands, const std::vector<std::string>& modes);
    logs::SearchFields fields() const;
    char qslSentFilter() const { return qslSent_; }
    char qslReceivedFilter() const { return qslReceived_; }
    bool markedOnly() const;

    // Shows the fields of a display order.
    void showOrder(logs::DisplayOrder order);
    // The prefill of an order change from the current QSO; the current
    // search field becomes that order's first field.
    void prefill(logs::DisplayOrder order, const logs::CurrentKeys& keys,
                 const core::DateTime& today);
    // Empties the fields, dates from 1950-01-01 to now, filters off. No
    // searchRequested() while it runs.
    void wipe(const core::DateTime& now);
    void clearCallFrom();
    // The field entered last (initially the call-from field).
    QWidget* currentSearchField() const { return currentField_; }
    void focusCurrentSearchField();
    // The order's first field becomes the current search field and gets the focus.
    void focusOrderField(logs::DisplayOrder order);

    // Fields under their role names.
    QComboBox* BandComboBox = nullptr;
    QComboBox* ModeComboBox = nullptr;
    QLineEdit* CallFromEdit = nullptr;
    QLineEdit* CallToEdit = nullptr;
    QLineEdit* ManagerSearchEdit = nullptr;
    QDateEdit* DateFromEdit = nullptr;
    QDateEdit* DateToEdit = nullptr;
    QTimeEdit* TimeFromEdit = nullptr;
    QTimeEdit* TimeToEdit = nullptr;
    QToolButton* QslSentButton = nullptr;
    QToolButton* QslReceivedButton = nullptr;
    QAction* F7Action = nullptr;    // "Filter ma&rked QSO's"
    QAction* WipeAction = nullptr;  // "&Wipe search fields"
    // The QSL filter commands in table order (tags 0..6, 10..16).
    std::array<QAction*, 14> QslFilterActions{};
    // Focus commands: "&Call", "to Call (for &range search)", "&Band", ...
    std::vector<QAction*> FocusActions;

  signals:
    void searchRequested();
    void wipeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void chooseQslFilter(int index);
    void changed();
    QAction* addField(QWidget* field, const char* hint);

    char qslSent_ = ' ';
    char qslReceived_ = ' ';
    bool wiping_ = false;
    QWidget* currentField_ = nullptr;
    QAction* callFromItem_ = nullptr;
    QAction* callToItem_ = nullptr;
    QAction* managerItem_ = nullptr;
    QAction* managerSeparator_ = nullptr;
    std::array<QAction*, 4> dateItems_{};
};

}  // namespace kq::ui
