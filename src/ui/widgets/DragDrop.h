#pragma once
// Drag and drop onto a view's viewport, answered from an event filter: a
// drag over it is accepted when accepts() says so, a drop runs drop().

#include <functional>

class QEvent;
class QMimeData;

namespace kq::ui {

// True when the event was a drag or drop and has been answered.
bool answerDragDrop(QEvent* event, const std::function<bool(const QMimeData*)>& accepts,
                    const std::function<bool(const QMimeData*)>& drop);

}  // namespace kq::ui
