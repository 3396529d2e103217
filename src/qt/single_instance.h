#pragma once
// One running copy per user: the first copy listens on a local socket; a later start connects,
// which asks the running copy to come to the front, and then ends.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace tesseron {

// The user's socket: in XDG_RUNTIME_DIR when the session has one, else in the temporary
// folder under the user's id. Short enough for a socket path.
QString SingleInstanceName();

class SingleInstance final : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // True when a running copy took the request to come to the front. A socket that nobody
    // answers (left by a copy that crashed) is removed, and the answer is false.
    bool AskRunningCopyToActivate(int timeoutMs = 1000);

    // Claims the name for this copy. False if it cannot (the program then runs on alone).
    bool Listen();

    const QString& Name() const { return name_; }

  signals:
    void ActivationRequested();

  private:
    QString name_;
    QLocalServer server_;
};

} // namespace tesseron
