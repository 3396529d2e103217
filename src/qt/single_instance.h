// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user. The copy that takes the lock file beside the socket's name runs
// and listens on the socket; any other start connects, which asks the running copy to come to
// the front, and then ends. The lock settles two starts at the same moment: only its holder
// ever removes or creates the socket.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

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

    // Settles this start's part. A lock left by a run that was killed is cleared (its process
    // is gone), and so is the socket it left. While the lock's holder has not yet started to
    // listen, the request is tried again until the timeout. Where no lock file can be made at
    // all, this copy runs on its own.
    Role Start(int timeoutMs = 5000);

    bool IsListening() const { return server_.isListening(); }
    const QString& Name() const { return name_; }

  signals:
    void ActivationRequested();

  private:
    bool AskRunningCopyToActivate(int timeoutMs);

    QString name_;
    // Held for the program's life. Declared before the server, so that the socket is gone
    // before the lock is released and the next copy never loses a socket it just made.
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace tesseron
