#include "ui/widgets/HelpButton.h"

#include <QKeyEvent>

namespace kq::ui {

HelpButton::HelpButton(std::function<QString()> topic, QWidget* dialog)
    : QPushButton(QStringLiteral("&Help"), dialog), topic_(std::move(topic)) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { emit helpRequested(topic_()); });
    // Key presses the fields do not use travel up to the dialog.
    if (dialog) dialog->installEventFilter(this);
}

HelpButton::HelpButton(const QString& topic, QWidget* dialog)
    : HelpButton([topic] { return topic; }, dialog) {}

bool HelpButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

}  // namespace kq::ui
