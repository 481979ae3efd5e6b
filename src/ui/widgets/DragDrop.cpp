/*
 * Answers drag-enter, drag-move and drop events for an event filter, asking accepts for the first
 * two and running drop for the last.
 */
#include "ui/widgets/DragDrop.h"

#include <QDropEvent>

namespace kq::ui {

bool answerDragDrop(QEvent* event, const std::function<bool(const QMimeData*)>& accepts,
                    const std::function<bool(const QMimeData*)>& drop) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const bool ok =
                event->type() == QEvent::Drop ? drop(e->mimeData()) : accepts(e->mimeData());
            if (ok)
                e->acceptProposedAction();
            else
                e->ignore();
            // True marks the event as handled even when it was ignored, so the filter stops it
            // either way.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kq::ui
