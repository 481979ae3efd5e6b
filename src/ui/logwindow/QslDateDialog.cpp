/*
 * Edits two optional QSL dates that the caller passes in by reference. The fields start from the
 * caller's values. "Today" writes today_ into the caller's date at once. OK parses both fields
 * back only when each is empty or a valid dd-mm-yyyy date. An event filter on both fields pulls
 * focus back to a field left with text that is neither, unless the mouse is over Cancel.
 */
#include "ui/logwindow/QslDateDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/HelpButton.h"

namespace kq::ui {

// sent_ and rcvd_ refer to the caller's optionals, which must outlive the dialog.
QslDateDialog::QslDateDialog(std::optional<core::DateTime>& sentDate,
                             std::optional<core::DateTime>& rcvdDate, core::DateTime today,
                             QWidget* parent)
    : QDialog(parent), sent_(sentDate), rcvd_(rcvdDate), today_(today) {
    setWindowTitle("QSL sent/rcvd Date");
    sentEdit_ = new QLineEdit(format(sent_));
    rcvdEdit_ = new QLineEdit(format(rcvd_));
    sentToday_ = new QPushButton("Today");
    rcvdToday_ = new QPushButton("Today");
    sentNoDate_ = new QPushButton("No date");
    rcvdNoDate_ = new QPushButton("No date");
    ok_ = new QPushButton("&OK");
    cancel_ = new QPushButton("&Cancel");
    auto* help = new HelpButton(QStringLiteral("logsearch5"), nullptr);
    help->setAutoDefault(true);  // Enter on the focused button asks for help
    connect(help, &HelpButton::helpRequested, this, &QslDateDialog::helpRequested);
    helpButton_ = help;
    ok_->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("dd-mm-yyyy"), 0, 1);
    grid->addWidget(new QLabel("QSL sent date:"), 1, 0);
    grid->addWidget(sentEdit_, 1, 1);
    grid->addWidget(sentToday_, 1, 2);
    grid->addWidget(sentNoDate_, 1, 3);
    grid->addWidget(new QLabel("QSL rcvd date:"), 2, 0);
    grid->addWidget(rcvdEdit_, 2, 1);
    grid->addWidget(rcvdToday_, 2, 2);
    grid->addWidget(rcvdNoDate_, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {ok_, cancel_, helpButton_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    for (QLineEdit* e : {sentEdit_, rcvdEdit_}) {
        // Ten characters is the exact length parse requires.
        e->setMaxLength(10);
        e->installEventFilter(this);
    }
    // Builds one slot per field, bound to the caller's optional for that field.
    auto today_for = [this](std::optional<core::DateTime>& date, QLineEdit* edit) {
        return [this, &date, edit] {
            date = today_;  // at once: Cancel keeps it
            edit->setText(format(date));
            ok_->setFocus();
        };
    };
    connect(sentToday_, &QPushButton::clicked, this, today_for(sent_, sentEdit_));
    connect(rcvdToday_, &QPushButton::clicked, this, today_for(rcvd_, rcvdEdit_));
    // Only the text is cleared. The caller's date becomes empty on OK, when "" parses to none.
    connect(sentNoDate_, &QPushButton::clicked, this, [this] {
        sentEdit_->clear();
        ok_->setFocus();
    });
    connect(rcvdNoDate_, &QPushButton::clicked, this, [this] {
        rcvdEdit_->clear();
        ok_->setFocus();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { applyAndClose(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<core::DateTime> QslDateDialog::parse(const QString& text) {
    // Positions are fixed: day at 0 to 1, month at 3 to 4, year at 6 to 9.
    if (text.size() != 10) return std::nullopt;
    bool d = false, m = false, y = false;
    core::DateTime date;
    date.day = text.mid(0, 2).toInt(&d);
    date.month = text.mid(3, 2).toInt(&m);
    date.year = text.mid(6, 4).toInt(&y);
    // Needed because toInt alone would accept a sign, as in "+1" or "-1".
    auto digits = [&](int from, int n) {
        for (int i = from; i < from + n; ++i)
            if (!text[i].isDigit()) return false;
        return true;
    };
    if (!d || !m || !y || !digits(0, 2) || !digits(3, 2) || !digits(6, 4) || !date.isValidDate())
        return std::nullopt;
    return date;
}

QString QslDateDialog::format(const std::optional<core::DateTime>& date) {
    if (!date) return {};
    // Zero-padded to two, two and four digits, so format and parse round-trip. No date gives empty
    // text.
    return QString("%1-%2-%3")
        .arg(date->day, 2, 10, QChar('0'))
        .arg(date->month, 2, 10, QChar('0'))
        .arg(date->year, 4, 10, QChar('0'));
}

bool QslDateDialog::applyAndClose() {
    // Both fields are checked before either is written, so a bad field leaves both caller dates as
    // they were.
    if (!acceptable(sentEdit_->text()) || !acceptable(rcvdEdit_->text())) return false;
    sent_ = parse(sentEdit_->text());
    rcvd_ = parse(rcvdEdit_->text());
    accept();
    return true;
}

bool QslDateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Cancel and Escape must still close the dialog, so only the focus
        // is taken back.
        if (edit && !acceptable(edit->text()) && !cancel_->underMouse())
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    }
    // The event is always passed on, so the focus change itself still happens.
    return QDialog::eventFilter(watched, event);
}

}  // namespace kq::ui
