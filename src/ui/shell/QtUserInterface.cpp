/*
 * Message boxes, event pumping and progress text for the domain's UserInterface are handled here
 * on Qt. The event filter on the whole application latches any Escape press. escapePressed and
 * forgetEscape read or clear that latch, and the progress calls send status texts to the sink the
 * owner sets.
 */
#include "ui/shell/QtUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "ui/widgets/QtText.h"

namespace kq::ui {

using core::Answer;

QtUserInterface::QtUserInterface(QObject* parent) : QObject(parent) {
    // The filter sits on the whole application, so Escape is latched whichever widget has the
    // focus.
    qApp->installEventFilter(this);
}

QtUserInterface::~QtUserInterface() {
    // When the application object is already gone, there is no filter left to remove.
    if (qApp) qApp->removeEventFilter(this);
}

bool QtUserInterface::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        escapeLatched_ = true;
    // The event is only watched, never consumed, so Escape still reaches its widget.
    return QObject::eventFilter(watched, event);
}

Answer QtUserInterface::message(core::MessageKind kind, const std::string& text,
                                std::uint32_t buttons) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
        case core::MessageKind::Warning:
            icon = QMessageBox::Warning;
            break;
        case core::MessageKind::Error:
            icon = QMessageBox::Critical;
            break;
        case core::MessageKind::Information:
            icon = QMessageBox::Information;
            break;
        case core::MessageKind::Confirmation:
            icon = QMessageBox::Question;
            break;
    }
    struct Map {
        std::uint32_t ours;
        QMessageBox::StandardButton qt;
        Answer answer;
    };
    static const Map maps[] = {
        {core::ButtonOk, QMessageBox::Ok, Answer::Ok},
        {core::ButtonCancel, QMessageBox::Cancel, Answer::Cancel},
        {core::ButtonYes, QMessageBox::Yes, Answer::Yes},
        {core::ButtonNo, QMessageBox::No, Answer::No},
        {core::ButtonAbort, QMessageBox::Abort, Answer::Abort},
        {core::ButtonRetry, QMessageBox::Retry, Answer::Retry},
        {core::ButtonIgnore, QMessageBox::Ignore, Answer::Ignore},
        {core::ButtonAll, QMessageBox::YesToAll, Answer::All},
        {core::ButtonHelp, QMessageBox::Help, Answer::Help},
    };
    QMessageBox::StandardButtons qtButtons;
    for (const auto& m : maps)
        if (buttons & m.ours) qtButtons |= m.qt;
    // When buttons holds none of the known flags, the box shows OK alone.
    if (!qtButtons) qtButtons = QMessageBox::Ok;
    QWidget* parent = parentWidget_ ? parentWidget_.data() : QApplication::activeWindow();
    QMessageBox box(icon, QApplication::applicationName(), messageText(text), qtButtons, parent);
    const int chosen = box.exec();
    // exec returns the standard button that was pressed, and this loop maps it back to the
    // domain's answer.
    for (const auto& m : maps)
        if (chosen == m.qt) return m.answer;
    // Closing the box with Escape or its frame answers Cancel when offered.
    return (buttons & core::ButtonCancel) ? Answer::Cancel
           : (buttons & core::ButtonNo)   ? Answer::No
                                          : Answer::Ok;
}

void QtUserInterface::processEvents() { QApplication::processEvents(); }

bool QtUserInterface::escapePressed() {
    // Pending events are handled first, so a press still queued reaches the filter before the
    // latch is read. Reading clears the latch.
    QApplication::processEvents();
    bool pressed = escapeLatched_;
    escapeLatched_ = false;
    return pressed;
}

void QtUserInterface::progressBegin(const std::string& caption, std::int64_t maximum) {
    progressCaption_ = messageText(caption);
    progressMaximum_ = maximum;
    if (statusSink_) statusSink_(progressCaption_);
    QApplication::processEvents();
}

void QtUserInterface::progressStep(std::int64_t position) {
    if (!statusSink_) return;
    QString text = progressCaption_ + QLatin1Char(' ') + QString::number(position);
    // With caption "Reading" at step 5 of 10 the text is "Reading 5/10". With maximum 0 it is
    // "Reading 5".
    if (progressMaximum_ > 0) text += QLatin1Char('/') + QString::number(progressMaximum_);
    statusSink_(text);
}

void QtUserInterface::progressEnd() {
    progressCaption_.clear();
    progressMaximum_ = 0;
    // An empty text clears the status panel.
    if (statusSink_) statusSink_(QString());
}

}  // namespace kq::ui
