/*
 * Shows one QSO of the bound table as line edits, drop-downs and a Mark box, and writes each user
 * change straight into the table through typed(), which puts a browsed record into edit state
 * first. Posting, inserting, deleting and moving go through navigate(), and every path that leaves
 * a record runs storePending() first, so a refused date, time or post keeps the record and its
 * typed values. loading_ masks signals while reload() fills the widgets from the table.
 * validating_ marks that a refusal was shown and its field is waiting to get the focus back. The
 * event filter applies each field's input rule key by key and validates a date or time when its
 * field loses the focus.
 */
#include "ui/logwindow/QsoEditWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "ui/widgets/QtText.h"

namespace kq::ui {

using logs::QsoEditor;
using logs::QsoInputRule;

namespace {
// Entries of both QSL drop-downs, in the order the hints on the QSLS and QSLR combos spell out.
const char* kQslItems[] = {"N", "Y", "B", "D", "!"};
// Drops every entry that is blank after trimming; only with trim set are the kept entries trimmed
// as well, e.g. {"", " SSB ", "  "} with trim gives {"SSB"} and without gives {" SSB "}.
QStringList withoutEmpty(QStringList list, bool trim) {
    QStringList out;
    for (QString s : list) {
        if (trim) s = s.trimmed();
        if (!s.trimmed().isEmpty()) out << s;
    }
    return out;
}
}  // namespace

QsoEditWindow::QsoEditWindow(core::UserInterface& ui, QStringList bands, QStringList modes,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool), ui_(ui) {
    setWindowTitle("QSO Edit");
    auto* form = new QFormLayout;
    auto row = [&](const QString& label, QWidget* w) { form->addRow(label, w); };
    using F = QsoInputRule::Field;
    // The fields are created before the rows table below, because that table reads edits_ and
    // combos_ by name, and a name not yet created would insert a null widget there.
    addEdit("CALL", "Call", F::Call);
    addEdit("DATE", "Date (yyyymmdd)", F::Digits);
    addEdit("TIME", "Time (hhmm)", F::Digits);
    addCombo("BAND", withoutEmpty(bands, false), {});
    addCombo("MODE", withoutEmpty(modes, true), {});
    addEdit("RSTS", {}, F::Report);
    addEdit("RSTR", {}, F::Report);
    QStringList flags;
    for (const char* f : kQslItems) flags << f;
    addCombo("QSLS", flags, "QSL sent: N=No, Y=Yes, B=Bureau, D=Direct, !=Never");
    addCombo("QSLR", flags, "QSL received: N=No, Y=Yes, B=Bureau, D=Direct, !=Never");
    addEdit("COMM", {}, F::FreeText);
    addEdit("FREQ", {}, F::Frequency);
    addEdit("DATS", "Date QSL sent (yyyymmdd)", F::Digits);
    addEdit("DATR", "Date QSL rcvd (yyyymmdd)", F::Digits);
    addEdit("QMGR", {}, F::Manager);
    addEdit("SUBM", {}, F::FreeText);
    mark_ = new QCheckBox("Mark");
    // The form's order comes from this table alone, not from the order in which the fields were
    // created; the empty label puts the Mark box in its own row.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Call", edits_["CALL"]},      {"Date", edits_["DATE"]},      {"Time", edits_["TIME"]},
        {"Band", combos_["BAND"]},     {"Mode", combos_["MODE"]},     {"RST sent", edits_["RSTS"]},
        {"RST rcvd", edits_["RSTR"]},  {"QSL sent", combos_["QSLS"]}, {"QSL rcvd", combos_["QSLR"]},
        {"Comment", edits_["COMM"]},   {"Frequency", edits_["FREQ"]}, {"", mark_},
        {"Date sent", edits_["DATS"]}, {"Date rcvd", edits_["DATR"]}, {"Manager", edits_["QMGR"]},
        {"Sub-mode", edits_["SUBM"]},
    };
    for (const auto& [label, w] : rows) row(label, w);
    // reload() sets the box programmatically under loading_, so only a click by the user writes T
    // or F to the table.
    connect(mark_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) typed("MARK", on ? "T" : "F");
    });

    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    // tips runs in step with this table through the counter i, so both must keep the same order.
    const std::pair<Nav, const char*> buttons[] = {
        {Nav::First, "|<"}, {Nav::Prior, "<"},  {Nav::Next, ">"},      {Nav::Last, ">|"},
        {Nav::Insert, "+"}, {Nav::Delete, "-"}, {Nav::Post, "\u2713"}, {Nav::Cancel, "x"},
    };
    const char* tips[] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"};
    int i = 0;
    for (const auto& [nav, text] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setToolTip(tips[i++]);
        b->setFixedWidth(30);
        // Clicking a button leaves the keyboard focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, n = nav] {
            // A refused post left the focus in the field to mend.
            if (navigate(n)) edits_["CALL"]->setFocus();
        });
        nav_[nav] = b;
        navigator->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addLayout(form);
    // Stays disabled until bind() gets a table.
    setEnabled(false);
}

QsoEditWindow::~QsoEditWindow() = default;

void QsoEditWindow::addEdit(const std::string& field, const QString& hint,
                            QsoInputRule::Field rule) {
    auto* e = new QLineEdit(this);
    e->setToolTip(hint);
    // The edit is filtered by this window, and its entry in rules_ is how eventFilter() tells it
    // from other watched objects.
    e->installEventFilter(this);
    rules_[e] = rule;
    edits_[field] = e;
    // textEdited fires only on user input, not on setText(), so filling the fields never writes
    // back to the table.
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { typed(field, t); });
}

void QsoEditWindow::setPickLists(const QStringList& bands, const QStringList& modes) {
    for (const auto& [field, items] : {std::pair{"BAND", withoutEmpty(bands, false)},
                                       std::pair{"MODE", withoutEmpty(modes, true)}}) {
        // at() throws for a missing name; both combos exist from the constructor on.
        QComboBox* c = combos_.at(field);
        const QString shown = c->currentText();
        c->clear();
        c->addItems(items);
        // On a non-editable combo this selects the old text only if the new list has it; otherwise
        // the first entry stays current. No activated signal comes from here, so the table is not
        // written.
        c->setCurrentText(shown);
    }
}

void QsoEditWindow::addCombo(const std::string& field, const QStringList& items,
                             const QString& hint) {
    auto* c = new QComboBox(this);
    c->addItems(items);
    c->setToolTip(hint);
    combos_[field] = c;
    connect(c, &QComboBox::activated, this,
            [this, field, c](int) { typed(field, c->currentText()); });
}

// nullptr for a name that has no line edit; combos, for instance, are not in edits_.
QLineEdit* QsoEditWindow::edit(const std::string& field) const {
    auto it = edits_.find(field);
    return it == edits_.end() ? nullptr : it->second;
}

QComboBox* QsoEditWindow::combo(const std::string& field) const {
    auto it = combos_.find(field);
    return it == combos_.end() ? nullptr : it->second;
}

QPushButton* QsoEditWindow::navButton(Nav nav) const { return nav_.at(nav); }

void QsoEditWindow::bind(dbase::Table* table, std::function<void()> refresh) {
    table_ = table;
    // A new editor for each table; the refresh callback is moved into it. With no table there is
    // no editor, and navigate() does nothing.
    editor_ = table ? std::make_unique<QsoEditor>(*table, ui_, std::move(refresh)) : nullptr;
    setEnabled(table != nullptr);
    reload();
}

void QsoEditWindow::reload() {
    loading_ = true;
    // No table, a closed one or an empty one shows blank fields.
    const bool have = table_ && table_->isOpen() && !table_->isEmpty();
    for (auto& [field, e] : edits_)
        e->setText(have ? fromCp1252(table_->fieldText(field)) : QString());
    for (auto& [field, c] : combos_) {
        // A value not among the entries is shown as it is.
        const QString v = have ? fromCp1252(table_->fieldText(field)) : QString();
        int at = c->findText(v);
        if (at < 0) {
            // A value missing from the pick list, e.g. a band the list does not have, makes the
            // combo editable so the text shows unchanged; a value found makes it a plain drop-down
            // again.
            c->setEditable(true);
            c->setEditText(v);
        } else {
            c->setEditable(false);
            c->setCurrentIndex(at);
        }
    }
    mark_->setChecked(have && table_->fieldBool("MARK"));
    loading_ = false;
}

void QsoEditWindow::typed(const std::string& field, const QString& text) {
    // While reload() runs, nothing is written back.
    if (!table_ || loading_) return;
    try {
        if (table_->state() == dbase::Table::State::Browse) {
            // An empty table has no record to edit, so a browsed empty table ignores the input.
            if (table_->isEmpty()) return;
            table_->edit();
        }
        if (field == "MARK")
            table_->setLogical("MARK", text == "T");
        else
            table_->setField(field, toCp1252(text));
    } catch (const std::exception& e) {
        // The widget keeps its text even though the table refused it.
        ui_.message(core::MessageKind::Error, e.what(), core::ButtonOk);
    }
}

bool QsoEditWindow::navigate(Nav nav) {
    if (!editor_) return false;
    bool ok = true;
    try {
        switch (nav) {
            case Nav::Post:
                ok = storePending();
                break;
            case Nav::Cancel:
                editor_->cancel();
                break;
            case Nav::Insert:
                // insertNew() runs only when the pending edit was stored.
                ok = storePending() && editor_->insertNew();
                break;
            case Nav::Delete:
                // A pending edit is thrown away, not stored, before the record is deleted.
                if (table_->state() != dbase::Table::State::Browse) editor_->cancel();
                if (!table_->isEmpty()) table_->deleteRecord();
                editor_->cancel();  // refreshes the views
                break;
            default:
                // A move stores the QSO first; a refused store keeps it.
                if (!(ok = storePending())) break;
                if (nav == Nav::First) table_->first();
                if (nav == Nav::Prior) table_->prior();
                if (nav == Nav::Next) table_->next();
                if (nav == Nav::Last) table_->last();
                editor_->cancel();
                break;
        }
    } catch (const std::exception& e) {
        // After an exception the fields are not reloaded, so what was typed stays visible.
        ui_.message(core::MessageKind::Error, e.what(), core::ButtonOk);
        ok = false;
    }
    if (ok) reload();
    return ok;
}

// Linear search over the line edits; an empty name for anything else.
std::string QsoEditWindow::fieldOf(const QObject* widget) const {
    for (const auto& [field, w] : edits_)
        if (w == widget) return field;
    return {};
}

const char* QsoEditWindow::refusal(QLineEdit* e) {
    const std::string text = toCp1252(e->text());
    // DATE and TIME are always checked; DATS and DATR only when they hold text, so a blank QSL
    // date passes.
    if (e == edits_["DATE"] || ((e == edits_["DATS"] || e == edits_["DATR"]) && !text.empty())) {
        if (!QsoEditor::validDate(text)) return "No valid date!";
    } else if (e == edits_["TIME"] && !QsoEditor::validTime(text)) {
        return "No valid time!";
    }
    return nullptr;
}

void QsoEditWindow::focusField(QLineEdit* e) {
    // Set now and cleared only in the queued call, so a focus change or a store attempt in between
    // sees the refusal as still standing.
    validating_ = true;
    // The message box gave the activation back to the window the user went
    // to; the field to mend takes it again.
    QTimer::singleShot(0, e, [this, e] {
        if (QWidget* w = e->window()) w->activateWindow();
        e->setFocus();
        validating_ = false;
    });
}

bool QsoEditWindow::storePending() {
    if (!table_ || !editor_) return true;
    const auto state = table_->state();
    if (state != dbase::Table::State::Edit && state != dbase::Table::State::Insert) return true;
    // The refusal just shown stands; its field is getting the focus back.
    if (validating_) return false;
    // Only what the user typed is checked: a QSO imported with an odd date
    // can still be mended in its other fields.
    for (const char* field : {"DATE", "TIME", "DATS", "DATR"}) {
        QLineEdit* e = edits_.at(field);
        // setText() clears the modified flag, so a value loaded from the table is not checked
        // until the user types into it.
        if (!e->isModified()) continue;
        if (const char* message = refusal(e)) {
            ui_.message(core::MessageKind::Error, message, core::ButtonOk);
            focusField(e);
            return false;
        }
    }
    // When the editor refuses the post, the call field gets the focus.
    if (editor_->post()) return true;
    focusField(edits_.at("CALL"));
    return false;
}

bool QsoEditWindow::eventFilter(QObject* watched, QEvent* event) {
    auto rule = rules_.find(watched);
    if (rule == rules_.end()) return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Only one printable character (code 32 or more, not DEL) is checked; editing and
        // navigation keys pass through unchanged.
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            // The rules are about Windows-1252 characters; one the log's
            // character set lacks goes only into the free text fields.
            const std::string bytes = toCp1252(t);
            // Checked by a round trip: the character must become exactly one byte and come back
            // unchanged. A character without such a byte is swallowed in a ruled field and typed
            // normally into a free text one.
            if (bytes.size() != 1 || fromCp1252(bytes) != t)
                return rule->second != QsoInputRule::Field::FreeText ||
                       QWidget::eventFilter(watched, event);
            const char c = QsoInputRule::accept(rule->second, bytes[0]);
            // A zero from the rule refuses the key and swallows it.
            if (!c) return true;
            if (c != bytes[0]) {
                // Letters made capitals go in as typed by hand.
                e->insert(fromCp1252(std::string(1, c)));
                // The flag and the call to typed() are made here because the character is inserted
                // in code, not typed.
                e->setModified(true);
                typed(fieldOf(e), e->text());
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && editor_) {
        const std::string field = fieldOf(e);
        // Only when the matching date callback is set; otherwise the double click gets its usual
        // handling.
        if ((field == "DATS" && sentDate) || (field == "DATR" && rcvdDate)) {
            try {
                editor_->setDateFromFlag(field == "DATS" ? "QSLS" : "QSLR",
                                         field == "DATS" ? sentDate() : rcvdDate());
            } catch (const std::exception& ex) {
                ui_.message(core::MessageKind::Error, ex.what(), core::ButtonOk);
            }
            loading_ = true;
            // Only this field is reread, and even when setDateFromFlag threw. setText() under
            // loading_ leaves the modified flag clear, so the new date is not checked again on
            // leaving the field.
            e->setText(fromCp1252(table_->fieldText(field)));
            loading_ = false;
            // Swallowing the double click keeps it from also selecting text in the field.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !validating_ && e->isModified()) {
        if (const char* message = refusal(e)) {
            // The message is shown once; the focus comes back to the field.
            validating_ = true;
            ui_.message(core::MessageKind::Error, message, core::ButtonOk);
            focusField(e);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kq::ui
