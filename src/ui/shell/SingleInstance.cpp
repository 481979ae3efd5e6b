/*
 * Only one running program per program folder is allowed, through a local socket whose name comes
 * from that folder. A new start first calls activateRunningInstance. When that fails, it creates a
 * SingleInstance and calls listen, and later starts send "activate" over the socket, which emits
 * activationRequested.
 */
#include "ui/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace kq::ui {

SingleInstance::SingleInstance(QString programFolder, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), name_(serverName(programFolder)) {
    // The socket is restricted to the user running the program.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // Any data that contains "activate" brings the window to the front, and each
                // socket deletes itself when it disconnects.
                if (s->readAll().contains("activate")) emit activationRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& programFolder) {
    const QFileInfo info(programFolder);
    // canonicalFilePath is empty for a folder that does not exist, so the cleaned absolute path is
    // used instead.
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(info.absoluteFilePath());
    // A hash keeps the socket path short whatever the folder's length.
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    // The runtime folder is the user's own, so two users never meet.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    return QDir(runtime).filePath(QString::fromLatin1(kName) + QLatin1Char(' ') +
                                  QString::fromLatin1(hash));
}

bool SingleInstance::activateRunningInstance(const QString& programFolder) {
    QLocalSocket socket;
    socket.connectToServer(serverName(programFolder));
    // When no server answers within one second, no instance is running for this folder.
    if (!socket.waitForConnected(1000)) return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return true;
}

bool SingleInstance::listen() {
    if (server_->listen(name_)) return true;
    // A socket left behind by a crashed run answers nobody: take it over.
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

}  // namespace kq::ui
