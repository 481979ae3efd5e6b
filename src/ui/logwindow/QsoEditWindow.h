#pragma once
// The floating "QSO Edit" window: one QSO of the bound log's table in
// fields with their input rules, drop-downs and hints, and a navigator.
// Every store goes through logs::QsoEditor; a move away from a QSO whose
// post was refused does not happen, so the typed values stay for mending.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/UserInterface.h"
#include "logs/QsoEditor.h"
#include "logs/QsoInputRule.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kq::ui {

class QsoEditWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Nav { First, Prior, Next, Last, Insert, Delete, Post, Cancel };

    // bands and modes: the pick lists (their empty entries are dropped).
    QsoEditWindow(core::UserInterface& ui, QStringList bands, QStringList modes,
                  QWidget* parent = nullptr);
    ~QsoEditWindow() override;
    // New pick lists (after the configuration changed them); the shown
    // values stay.
    void setPickLists(const QStringList& bands, const QStringList& modes);

    // Binds the window to a log's table (nullptr: none); refresh redraws
    // every view of that log after a change.
    void bind(dbase::Table* table, std::function<void()> refresh);
    dbase::Table* table() const { return table_; }
    logs::QsoEditor* editor() const { return editor_.get(); }
    // Shows the current QSO's values (after the log window moved).
    void reload();

    // Runs a navigator button; false when a refused post kept the QSO.
    bool navigate(Nav nav);
    // Stores the pending edit of the bound QSO, whatever field has the
    // focus: a date or time typed into is checked first, and a refused
    // field (or call) gets the message and the focus back, keeping what was
    // typed. True when no edit is pending any more.
    bool storePending();

    QLineEdit* edit(const std::string& field) const;
    QComboBox* combo(const std::string& field) const;
    QCheckBox* markBox() const { return mark_; }
    QPushButton* navButton(Nav nav) const;

    // Double click on the date-sent/-received field: the date from the flag.
    std::function<std::optional<core::DateTime>()> sentDate, rcvdDate;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addEdit(const std::string& field, const QString& hint, logs::QsoInputRule::Field rule);
    void addCombo(const std::string& field, const QStringList& items, const QString& hint);
    void typed(const std::string& field, const QString& text);
    // The message refusing the field's text, or nullptr when it is valid.
    const char* refusal(QLineEdit* edit);
    // Gives the field the focus back, in its window, once events run.
    void focusField(QLineEdit* edit);
    std::string fieldOf(const QObject* widget) const;

    core::UserInterface& ui_;
    dbase::Table* table_ = nullptr;
    std::unique_ptr<logs::QsoEditor> editor_;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QComboBox*> combos_;
    std::map<QObject*, logs::QsoInputRule::Field> rules_;
    QCheckBox* mark_;
    std::map<Nav, QPushButton*> nav_;
    bool loading_ = false;
    bool validating_ = false;  // a refusal was shown; its field gets the focus back
};

}  // namespace kq::ui
