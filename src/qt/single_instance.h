// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user. The copy that takes the lock beside the socket's name runs and
// listens on the socket; any other start connects, which asks the running copy to come to the
// front, and then ends. The lock settles two starts at the same moment: only its holder ever
// removes or creates the socket. Both are the system's own, cheap at start-up and alike under
// X11 and Wayland: the lock is an flock(2) on the lock file, which the kernel lets go when the
// holder's process ends however it ends (QLockFile takes the same lock, so either respects the
// other), and the socket a plain local (Unix domain) one, a connection being the whole
// request.

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace tesseron {

// The user's socket: in XDG_RUNTIME_DIR when the session has one, else in the temporary
// folder under the user's id. Short enough for a socket path.
QString SingleInstanceName();

class SingleInstance final : public QObject {
    Q_OBJECT

  public:
    enum class Role {
        Run,       // this copy runs (listening, unless the socket could not be made)
        Forwarded, // a running copy took the request to come to the front
        NoAnswer,  // a running copy holds the lock but never answered
    };

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    // The socket goes before the lock is released, so that the next copy never loses a socket
    // it just made.
    ~SingleInstance() override;

    // Settles this start's part. A lock file left by a run that was killed holds no lock (its
    // process is gone), and the socket it left is cleared. While the lock's holder has not yet
    // started to listen, the request is tried again until the timeout. Where no lock file can be
    // made at all, this copy runs on its own.
    Role Start(int timeoutMs = 5000);

    bool IsListening() const { return listener_ >= 0; }
    const QString& Name() const { return name_; }

  signals:
    void ActivationRequested();

  private:
    enum class Lock { Taken, Held, Unavailable };
    // The lock, if nobody holds it.
    Lock TakeLock();
    // Makes the socket, for the user alone, and listens on it; false where it cannot be made.
    bool Listen();
    void TakeRequests();
    bool AskRunningCopyToActivate(int timeoutMs) const;

    QString name_;
    QByteArray lockPath_;
    // The lock file, locked for the program's life; or -1.
    int lock_ = -1;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> requests_;
};

} // namespace tesseron
