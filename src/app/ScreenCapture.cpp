#include "ScreenCapture.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace kq::app {

bool ScreenCapture::save(const QString& file) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // A real display knows the stacking of the windows; grab it as it is.
    if (screen && QGuiApplication::platformName() == QLatin1String("xcb"))
        return screen->grabWindow(0).save(file);
    const QSize size = screen ? screen->size() : QSize(1280, 1024);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0, 96, 128));
    QPainter painter(&picture);
    // Windows are stacked in the order they were shown; modal boxes and the
    // splash window stay on top.
    QList<QWidget*> windows;
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != active && w->isVisible() && !w->isModal() &&
            !(w->windowFlags() & Qt::WindowStaysOnTopHint))
            windows.append(w);
    if (active && !active->isModal() && !(active->windowFlags() & Qt::WindowStaysOnTopHint))
        windows.append(active);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->isModal() || (w->windowFlags() & Qt::WindowStaysOnTopHint)))
            windows.append(w);
    for (QWidget* w : windows) {
        if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
        const QRect frame = w->frameGeometry();
        const QPoint inner = w->geometry().topLeft();
        if (frame != w->geometry()) {
            // A plain title bar, so that the window's caption shows.
            painter.fillRect(frame, QColor(60, 60, 70));
            painter.setPen(Qt::white);
            painter.drawText(
                QRect(frame.left() + 8, frame.top(), frame.width() - 16, inner.y() - frame.top()),
                Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
        }
        painter.drawPixmap(inner, w->grab());
    }
    painter.end();
    return picture.save(file);
}

QString ScreenCapture::withSuffix(const QString& file, const QString& suffix) {
    const QFileInfo info(file);
    return info.path() + "/" + info.completeBaseName() + suffix + "." + info.suffix();
}

}  // namespace kq::app
