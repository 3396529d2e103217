#include "qt/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace tesseron {

QString SingleInstanceName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/tesseron";
    return QDir::tempPath() + "/tesseron-" + QString::number(getuid());
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // A connection is the whole request.
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit ActivationRequested();
        }
    });
}

bool SingleInstance::AskRunningCopyToActivate(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(timeoutMs)) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
        return true;
    }
    // Nobody listens: whatever is left at the name is stale.
    QLocalServer::removeServer(name_);
    return false;
}

bool SingleInstance::Listen() {
    return server_.listen(name_);
}

} // namespace tesseron
