/*
 * Builds the log window's search toolbar and turns each user change in it into a searchRequested()
 * through changed(). The setPickLists, prefill, wipe and clearCallFrom methods set wiping_ while
 * they change fields in code, because combo, date and time signals also fire for programmatic
 * changes. showOrder() uses the QAction that addWidget returns for each field to show only the
 * fields of the current display order. The fourteen QSL filter actions form two groups, sent and
 * received; chooseQslFilter() checks one action per group and keeps that command's flag character.
 * The event filter records the field entered last, so the focus can be put back there, and makes
 * Enter move to the next field.
 */
#include "ui/logwindow/SearchToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimeEdit>
#include <QToolButton>
#include <QValidator>
#include <QWidgetAction>
#include <algorithm>

#include "logs/CallInputRule.h"
#include "logs/QslFilterCommands.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Capitals only; each character must pass the field's rule given the text
// before it, so a refused key leaves the field as it was.
class CallValidator : public QValidator {
  public:
    CallValidator(bool wildcards, QObject* parent) : QValidator(parent), wildcards_(wildcards) {}
    // The input is made upper case in place and checked byte by byte in Windows-1252. One refused
    // byte rejects the whole edit, so the field keeps its old text. An empty input is Acceptable,
    // and Intermediate is never returned.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        const std::string text = toCp1252(input);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // With wildcards, each byte is judged with the text before it as context, e.g. for
            // "DL*" the '*' is checked against the prefix "DL".
            const bool ok = wildcards_ ? logs::CallInputRule::acceptsCallFrom(
                                             std::string_view(text).substr(0, i), text[i])
                                       : logs::CallInputRule::acceptsCall(text[i]);
            if (!ok) return Invalid;
        }
        return Acceptable;
    }

  private:
    bool wildcards_;
};

QLineEdit* callEdit(bool wildcards, QWidget* parent, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(16);
    // The validator is a child of the edit, so it is deleted with it.
    edit->setValidator(new CallValidator(wildcards, edit));
    edit->setFixedWidth(width);
    return edit;
}

QDate toQDate(const core::DateTime& d) { return QDate(d.year, d.month, d.day); }
core::DateTime fromQDate(const QDate& d) { return core::DateTime{d.year(), d.month(), d.day()}; }
// Minutes since midnight, e.g. 13:45 gives 825.
int minutesOf(const QTime& t) { return t.hour() * 60 + t.minute(); }

}  // namespace

SearchToolbar::SearchToolbar(QWidget* parent) : QToolBar(tr("Search Toolbar"), parent) {
    setObjectName("SearchToolbar");

    BandComboBox = new QComboBox(this);
    BandComboBox->setMinimumContentsLength(6);
    addField(BandComboBox, "Band [Alt-B]");
    ModeComboBox = new QComboBox(this);
    ModeComboBox->setMinimumContentsLength(6);
    addField(ModeComboBox, "Mode [Alt-M]");

    CallFromEdit = callEdit(true, this, 110);
    // The action that addWidget returns is kept, because a toolbar field is hidden through its
    // action; see showOrder().
    callFromItem_ = addField(CallFromEdit, "Search for Callsign [Alt-C]");
    CallToEdit = callEdit(false, this, 90);
    callToItem_ = addField(CallToEdit, "Search for call ...to (Range)  [Alt-R]");
    managerSeparator_ = addSeparator();
    ManagerSearchEdit = callEdit(false, this, 90);
    managerItem_ = addField(ManagerSearchEdit, "QSL Manager Call");

    // The same start date that wipe() restores.
    DateFromEdit = new QDateEdit(QDate(1950, 1, 1), this);
    // Before the first wipe or order change the range already reaches today.
    DateToEdit = new QDateEdit(QDate::currentDate(), this);
    TimeFromEdit = new QTimeEdit(QTime(0, 0), this);
    TimeToEdit = new QTimeEdit(QTime(0, 0), this);
    for (QDateEdit* e : {DateFromEdit, DateToEdit}) {
        e->setDisplayFormat("yyyy-MM-dd");
        e->setCalendarPopup(true);
    }
    for (QTimeEdit* e : {TimeFromEdit, TimeToEdit}) e->setDisplayFormat("HH:mm");
    dateItems_[0] = addField(DateFromEdit, "Date from [Alt-D]");
    dateItems_[1] = addField(DateToEdit, "...to Date (Range) [Alt-E]");
    dateItems_[2] = addField(TimeFromEdit, "Time (hh:mm) [Alt-T]");
    dateItems_[3] = addField(TimeToEdit, "...to Time (Range) [Alt-I]");
    addSeparator();

    // The QSL filter commands and their drop-downs.
    for (std::size_t i = 0; i < logs::kQslFilterCommands.size(); ++i) {
        const auto& command = logs::kQslFilterCommands[i];
        QAction* a = new QAction(QString::fromUtf8(command.caption), this);
        a->setCheckable(true);
        // A command whose flag is a space (no filter) starts out checked.
        a->setChecked(command.flag == ' ');
        // An empty shortcut string means the command has no shortcut.
        if (*command.shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
        a->setData(command.tag);
        connect(a, &QAction::triggered, this, [this, i] { chooseQslFilter(static_cast<int>(i)); });
        QslFilterActions[i] = a;
    }
    // Offsets from first: 0 is the group's no-filter command, placed last behind a separator, and
    // 1 to 6 are listed in the order 1, 2, 4, 3, 5, 6. first is 0 for the sent group and 7 for the
    // received one.
    auto dropDown = [this](const char* text, const char* hint, int first) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(text));
        button->setToolTip(QString::fromUtf8(hint));
        button->setCheckable(true);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        menu->addSection(tr("Filter for:"));
        // sent, not yet, direct, via bureau, via Internet, will never, No filter
        for (int offset : {1, 2, 4, 3, 5, 6}) menu->addAction(QslFilterActions[first + offset]);
        menu->addSeparator();
        menu->addAction(QslFilterActions[first]);
        button->setMenu(menu);
        addWidget(button);
        return button;
    };
    QslSentButton = dropDown("S", "Filter for \"QSL sent\" status", 0);
    QslReceivedButton = dropDown("R", "Filter for \"QSL received\" status", 7);

    F7Action = addAction(tr("F7"));
    F7Action->setToolTip(QString::fromUtf8("Filter ma&rked QSO's").remove('&'));
    F7Action->setCheckable(true);
    F7Action->setShortcut(Qt::Key_F7);
    connect(F7Action, &QAction::triggered, this, [this] { changed(); });
    WipeAction = addAction(tr("F11"));
    WipeAction->setToolTip(tr("Wipe search fields"));
    WipeAction->setShortcut(Qt::Key_F11);
    connect(WipeAction, &QAction::triggered, this, [this] { emit wipeRequested(); });

    // currentIndexChanged also fires on changes made in code; wiping_ keeps those from emitting a
    // search.
    for (QComboBox* box : {BandComboBox, ModeComboBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    // textEdited fires only for user input, so setText() in prefill() emits no search.
    for (QLineEdit* edit : {CallFromEdit, CallToEdit, ManagerSearchEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { changed(); });
    for (QDateEdit* e : {DateFromEdit, DateToEdit})
        connect(e, &QDateEdit::dateChanged, this, [this] { changed(); });
    for (QTimeEdit* e : {TimeFromEdit, TimeToEdit})
        connect(e, &QTimeEdit::timeChanged, this, [this] { changed(); });

    struct Focus {
        const char* caption;
        const char* shortcut;
        QWidget* field;
    };
    const Focus focus[] = {
        {"&Call", "Alt+C", CallFromEdit},
        {"to Call (for &range search)", "Alt+R", CallToEdit},
        {"&Band", "Alt+B", BandComboBox},
        {"&Mode", "Alt+M", ModeComboBox},
        {"&Date", "Alt+D", DateFromEdit},
        {"to Dat&e (for range search)", "Alt+E", DateToEdit},
        {"&Time", "Alt+T", TimeFromEdit},
        {"to T&ime (for range search)", "Alt+I", TimeToEdit},
        {"Mana&ger", "Alt+G", ManagerSearchEdit},
    };
    for (const Focus& f : focus) {
        QAction* a = new QAction(QString::fromUtf8(f.caption), this);
        a->setShortcut(QKeySequence(QString::fromUtf8(f.shortcut)));
        QWidget* field = f.field;
        connect(a, &QAction::triggered, this, [field] {
            // A field hidden by the current order does not take the focus.
            if (field->isVisible()) field->setFocus();
        });
        FocusActions.push_back(a);
    }
    currentField_ = CallFromEdit;
    showOrder(logs::DisplayOrder::Call);
}

QAction* SearchToolbar::addField(QWidget* field, const char* hint) {
    field->setToolTip(QString::fromUtf8(hint));
    field->installEventFilter(this);
    return addWidget(field);
}

bool SearchToolbar::eventFilter(QObject* watched, QEvent* event) {
    // The field entered last is kept for focusCurrentSearchField().
    if (event->type() == QEvent::FocusIn) {
        currentField_ = qobject_cast<QWidget*>(watched);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the next field.
            if (auto* w = qobject_cast<QWidget*>(watched)) w->nextInFocusChain()->setFocus();
            // The Enter key is consumed, so the field itself does not act on it.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void SearchToolbar::setPickLists(const std::vector<std::string>& bands,
                                 const std::vector<std::string>& modes) {
    // clear() and addItems() change the current index, and that would emit searches.
    wiping_ = true;
    // A band or mode being searched stays chosen when the new list has it.
    const QString band = BandComboBox->currentText(), mode = ModeComboBox->currentText();
    BandComboBox->clear();
    ModeComboBox->clear();
    for (const auto& b : bands) BandComboBox->addItem(fromCp1252(b));
    for (const auto& m : modes) ModeComboBox->addItem(fromCp1252(m));
    // Index 0 is always a blank entry meaning "any"; it is inserted unless the list already starts
    // with an empty one.
    if (BandComboBox->count() == 0 || !BandComboBox->itemText(0).isEmpty())
        BandComboBox->insertItem(0, QString());
    if (ModeComboBox->count() == 0 || !ModeComboBox->itemText(0).isEmpty())
        ModeComboBox->insertItem(0, QString());
    // findText() gives -1 for a value the new list lacks, and max() turns that into the blank
    // entry, e.g. a searched "40M" missing from the new list falls back to "any".
    BandComboBox->setCurrentIndex(std::max(0, BandComboBox->findText(band)));
    ModeComboBox->setCurrentIndex(std::max(0, ModeComboBox->findText(mode)));
    wiping_ = false;
}

logs::SearchFields SearchToolbar::fields() const {
    logs::SearchFields f;
    f.callFrom = toCp1252(CallFromEdit->text());
    f.callTo = toCp1252(CallToEdit->text());
    f.manager = toCp1252(ManagerSearchEdit->text());
    // Index 0 is the blank "any" entry, so band and mode stay unset.
    if (BandComboBox->currentIndex() > 0) f.band = toCp1252(BandComboBox->currentText().trimmed());
    if (ModeComboBox->currentIndex() > 0) f.mode = toCp1252(ModeComboBox->currentText().trimmed());
    f.dateFrom = fromQDate(DateFromEdit->date());
    f.dateTo = fromQDate(DateToEdit->date());
    f.timeFrom = minutesOf(TimeFromEdit->time());
    f.timeTo = minutesOf(TimeToEdit->time());
    return f;
}

bool SearchToolbar::markedOnly() const { return F7Action->isChecked(); }

void SearchToolbar::showOrder(logs::DisplayOrder order) {
    // The Call and Manager orders show the call fields, the Manager order also shows its field and
    // separator, and the Date order shows only the date and time fields.
    const bool calls = order != logs::DisplayOrder::Date;
    callFromItem_->setVisible(calls);
    callToItem_->setVisible(calls);
    const bool manager = order == logs::DisplayOrder::Manager;
    managerItem_->setVisible(manager);
    managerSeparator_->setVisible(manager);
    for (QAction* item : dateItems_) item->setVisible(order == logs::DisplayOrder::Date);
}

void SearchToolbar::prefill(logs::DisplayOrder order, const logs::CurrentKeys& keys,
                            const core::DateTime& today) {
    wiping_ = true;
    switch (order) {
        case logs::DisplayOrder::Call:
            CallFromEdit->setText(fromCp1252(keys.call));
            currentField_ = CallFromEdit;
            break;
        case logs::DisplayOrder::Date: {
            // The key is read as yyyyMMdd; a key that does not parse leaves the from date as it
            // was.
            const QDate date =
                QDate::fromString(QString::fromLatin1(keys.date.c_str()), "yyyyMMdd");
            if (date.isValid()) DateFromEdit->setDate(date);
            DateToEdit->setDate(toQDate(today));
            TimeToEdit->setTime(QTime(0, 0));
            currentField_ = DateFromEdit;
            break;
        }
        case logs::DisplayOrder::Manager:
            // The call field is cleared so only the manager key narrows the search.
            CallFromEdit->clear();
            ManagerSearchEdit->setText(fromCp1252(keys.manager));
            currentField_ = ManagerSearchEdit;
            break;
    }
    wiping_ = false;
}

void SearchToolbar::wipe(const core::DateTime& now) {
    wiping_ = true;
    CallFromEdit->clear();
    CallToEdit->clear();
    BandComboBox->setCurrentIndex(0);
    ModeComboBox->setCurrentIndex(0);
    // A hidden manager field keeps its text.
    if (ManagerSearchEdit->isVisibleTo(this)) ManagerSearchEdit->clear();
    DateFromEdit->setDate(QDate(1950, 1, 1));
    TimeFromEdit->setTime(QTime(0, 0));
    TimeToEdit->setTime(QTime(0, 0));
    DateToEdit->setDate(toQDate(now));
    qslSent_ = qslReceived_ = ' ';
    // Tags 0 and 10 are the two no-filter commands, so each group ends up with only its no-filter
    // entry checked.
    for (QAction* a : QslFilterActions) a->setChecked(a->data().toInt() % 10 == 0);
    QslSentButton->setChecked(false);
    QslReceivedButton->setChecked(false);
    F7Action->setChecked(false);
    wiping_ = false;
}

void SearchToolbar::clearCallFrom() {
    wiping_ = true;
    CallFromEdit->clear();
    wiping_ = false;
}

void SearchToolbar::focusCurrentSearchField() {
    if (currentField_ && currentField_->isVisible()) currentField_->setFocus();
}

void SearchToolbar::focusOrderField(logs::DisplayOrder order) {
    switch (order) {
        case logs::DisplayOrder::Date:
            currentField_ = DateFromEdit;
            break;
        case logs::DisplayOrder::Manager:
            currentField_ = ManagerSearchEdit;
            break;
        case logs::DisplayOrder::Call:
            currentField_ = CallFromEdit;
            break;
    }
    focusCurrentSearchField();
}

void SearchToolbar::chooseQslFilter(int index) {
    const auto& chosen = logs::kQslFilterCommands[static_cast<std::size_t>(index)];
    const bool received = chosen.receivedGroup();
    // Radio behaviour within one group: only the chosen action stays checked there, and the other
    // group is left as it is.
    for (std::size_t i = 0; i < QslFilterActions.size(); ++i)
        if (logs::kQslFilterCommands[i].receivedGroup() == received)
            QslFilterActions[i]->setChecked(static_cast<int>(i) == index);
    (received ? qslReceived_ : qslSent_) = chosen.flag;
    (received ? QslReceivedButton : QslSentButton)->setChecked(chosen.flag != ' ');
    changed();
}

void SearchToolbar::changed() {
    // Programmatic updates run with wiping_ set and emit nothing.
    if (!wiping_) emit searchRequested();
}

}  // namespace kq::ui
