/*
 * One frameless dialog serves as both the start-up splash and the About box, with its mode
 * choosing which widgets are shown. The progress bar counts calls to step, four by default, up to
 * setSteps. In splash mode a timer keeps raising the window, and an application event filter
 * closes it the first time another modal window or dialog is shown. The picture is painted by hand
 * in paintEvent.
 */
#include "ui/shell/SplashWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace kq::ui {

SplashWindow::SplashWindow(Mode mode, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog) {
    // The object name tells the two modes apart by name.
    setObjectName(mode == Mode::Splash ? "SplashForm" : "AboutForm");
    setFixedSize(475, 269);

    auto* version = new QLabel(QStringLiteral("Version 7.7"), this);
    version->setObjectName("VersionLabel");
    version->setStyleSheet("color: white; font-weight: bold;");
    status_ = new QLabel(this);
    status_->setObjectName("StatusLabel");
    status_->setStyleSheet("color: white;");
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(12);
    // The range starts at four steps, and setSteps can change it.
    progress_->setRange(0, 4);
    progress_->setValue(0);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    homepage_ = new QPushButton(QStringLiteral("&KQ Homepage"), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(homepage_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomepage))); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(homepage_);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addStretch();
    layout->addWidget(version, 0, Qt::AlignRight);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    const bool about = mode == Mode::About;
    status_->setVisible(!about);
    progress_->setVisible(!about);
    ok_->setVisible(about);
    homepage_->setVisible(about);
    // In the About box, Enter presses OK.
    if (about) ok_->setDefault(true);

    if (!about) {
        // Above the windows that come up during start-up, also where no
        // window manager honours the stay-on-top hint; a question box
        // waiting for the user stays in sight.
        auto* keepOnTop = new QTimer(this);
        connect(keepOnTop, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The splash is not raised while some other modal widget is active, so a question box
            // stays above it.
            if (isVisible() && (!modal || modal == this)) raise();
        });
        keepOnTop->start(100);
        // The event filter is installed only in splash mode, so the About box is never closed by
        // other windows.
        qApp->installEventFilter(this);
    }

    // The window is centred on the primary screen's available area, if there is a primary screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::setStatusText(const QString& text) {
    status_->setText(text);
    // repaint draws the new text at once, so it shows even while start-up keeps the event loop
    // busy.
    status_->repaint();
}

void SplashWindow::setSteps(int steps) { progress_->setRange(0, steps); }

void SplashWindow::step() { progress_->setValue(progress_->value() + 1); }

int SplashWindow::position() const { return progress_->value(); }

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only Show events of other windows count, and only while the splash is visible.
    if (event->type() == QEvent::Show && watched != this && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && (w->isModal() || qobject_cast<QDialog*>(w))) {
            // The filter is removed before closing, so the splash closes once and stays closed.
            qApp->removeEventFilter(this);
            close();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The gradient, the card and the texts are drawn at fixed coordinates for the fixed 475 by 269
// size.
void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(1, QColor(8, 20, 48));
    p.fillRect(rect(), sky);
    // A QSL card with its label, the thing this program is about.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 232));
    p.drawRoundedRect(QRectF(24, 24, 170, 110), 6, 6);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawRect(QRectF(60, 70, 120, 50));
    p.setPen(QColor(40, 40, 40));
    QFont small = font();
    small.setPointSizeF(7);
    p.setFont(small);
    p.drawText(QRectF(66, 74, 110, 14), Qt::AlignLeft, QStringLiteral("To: DL1ABC"));
    p.drawText(QRectF(66, 88, 110, 14), Qt::AlignLeft, QStringLiteral("2024-03-05 20m SSB"));
    p.drawText(QRectF(66, 102, 110, 14), Qt::AlignLeft, QStringLiteral("PSE QSL TNX"));
    QFont title = font();
    title.setPointSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(220, 20, 235, 70), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("KQ 7"));
    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.setPen(QColor(200, 215, 240));
    p.drawText(QRect(200, 92, 255, 22), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("QSL cards, logs and labels"));
    p.setPen(QPen(QColor(90, 130, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kq::ui
