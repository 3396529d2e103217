// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace tesseron {

namespace {

// The socket's address, or nothing for a name too long for one.
std::optional<sockaddr_un> AddressOf(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

sockaddr* AsSocketAddress(sockaddr_un& address) { return reinterpret_cast<sockaddr*>(&address); }

} // namespace

QString SingleInstanceName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/tesseron";
    return QDir::tempPath() + "/tesseron-" + QString::number(getuid());
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), lockPath_(QFile::encodeName(name_ + ".lock")) {}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        requests_.reset();
        close(listener_);
        unlink(QFile::encodeName(name_).constData());
    }
    if (lock_ >= 0) {
        // Removed while still locked: a start that opened this file meanwhile finds it gone
        // once it holds the lock, and tries again on the next one (TakeLock).
        unlink(lockPath_.constData());
        close(lock_);
    }
}

SingleInstance::Lock SingleInstance::TakeLock() {
    for (;;) {
        const int fd = open(lockPath_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return Lock::Unavailable;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            close(fd);
            return held ? Lock::Held : Lock::Unavailable;
        }
        // Still the file of that name: its holder may have removed it on its way out.
        struct stat locked {
        }, named{};
        if (fstat(fd, &locked) == 0 && stat(lockPath_.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            lock_ = fd;
            return Lock::Taken;
        }
        close(fd);
    }
}

SingleInstance::Role SingleInstance::Start(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const Lock lock = TakeLock();
        if (lock == Lock::Taken) {
            // The name is the lock holder's: a socket found there was left by a killed run.
            unlink(QFile::encodeName(name_).constData());
            Listen();
            return Role::Run;
        }
        if (lock == Lock::Unavailable) return Role::Run;
        if (AskRunningCopyToActivate(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            return Role::Forwarded;
        if (deadline.hasExpired()) return Role::NoAnswer;
        // The holder is between taking the lock and listening, or it is just ending.
        QThread::msleep(10);
    }
}

bool SingleInstance::Listen() {
    std::optional<sockaddr_un> address = AddressOf(name_);
    if (!address) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // For the user alone from the moment it exists: no other user may even connect. Start-up
    // makes no other file meanwhile.
    const mode_t mask = umask(0077);
    const bool bound = bind(fd, AsSocketAddress(*address), sizeof *address) == 0;
    umask(mask);
    if (!bound || listen(fd, SOMAXCONN) != 0) {
        if (bound) unlink(address->sun_path);
        close(fd);
        return false;
    }
    listener_ = fd;
    requests_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(requests_.get(), &QSocketNotifier::activated, this, &SingleInstance::TakeRequests);
    return true;
}

void SingleInstance::TakeRequests() {
    // A connection is the whole request: taken and closed at once.
    for (;;) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR) continue;
            return; // EAGAIN: none left (or a connection that went away meanwhile)
        }
        close(connection);
        emit ActivationRequested();
    }
}

bool SingleInstance::AskRunningCopyToActivate(int timeoutMs) const {
    std::optional<sockaddr_un> address = AddressOf(name_);
    if (!address) return false;
    // A listener whose queue is full takes the connection later: a blocking connect waits for
    // that until the timeout (a send timeout of 0 would wait for ever: with no time left, it does
    // not wait).
    const int fd =
        socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (timeoutMs > 0 ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return false;
    if (timeoutMs > 0) {
        const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    int status = ::connect(fd, AsSocketAddress(*address), sizeof *address);
    while (status != 0 && errno == EINTR)
        status = ::connect(fd, AsSocketAddress(*address), sizeof *address);
    close(fd);
    return status == 0;
}

} // namespace tesseron
