#include "ui/widgets/HelpButton.h"

#include <QApplication>
#include <QKeyEvent>

namespace kq::ui {

HelpButton::HelpButton(std::function<QString()> topic, QWidget* dialog)
    : QPushButton(QStringLiteral("&Help"), dialog), topic_(std::move(topic)) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { emit helpRequested(topic_()); });
    // F1 is caught on its way to the focused field, before a field that
    // knows the key could keep it for itself.
    qApp->installEventFilter(this);
}

HelpButton::HelpButton(const QString& topic, QWidget* dialog)
    : HelpButton([topic] { return topic; }, dialog) {}

bool HelpButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && widget &&
            widget->window() == window() && isEnabled() && isVisibleTo(window())) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

}  // namespace kq::ui
