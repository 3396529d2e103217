// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace tesseron {

QString SingleInstanceName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/tesseron";
    return QDir::tempPath() + "/tesseron-" + QString::number(getuid());
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), lock_(name_ + ".lock") {
    // The lock is held for as long as the program runs: only a holder whose process is gone
    // makes it stale, never its age.
    lock_.setStaleLockTime(0);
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

SingleInstance::Role SingleInstance::Start(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock_.tryLock(0)) {
            // The name is the lock holder's: a socket found there was left by a killed run.
            QLocalServer::removeServer(name_);
            server_.listen(name_);
            return Role::Run;
        }
        if (lock_.error() != QLockFile::LockFailedError) return Role::Run;
        if (AskRunningCopyToActivate(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            return Role::Forwarded;
        if (deadline.hasExpired()) return Role::NoAnswer;
        // The holder is between taking the lock and listening, or it is just ending.
        QThread::msleep(10);
    }
}

bool SingleInstance::AskRunningCopyToActivate(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace tesseron
