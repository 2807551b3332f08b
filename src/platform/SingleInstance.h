#pragma once

#include "core/FileLock.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// One running instance per window class and title, per user and per
// installation (the folder of the running program: programFolder()). The holder
// keeps an flock on a lock file (the kernel drops it when the holder dies,
// and children never inherit it) and listens on a local socket through which
// a second start asks it to come to the front.
//
// Lock file: $XDG_RUNTIME_DIR, else /tmp/quillotra-<uid> (0700, ours), named
// "quillotra-<uid>-<hash of class, title and program folder>.lock"; the socket has the same
// name with ".sock".
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    SingleInstance(const QString &windowClass, const QString &title, QObject *parent = nullptr);
    ~SingleInstance() override;

    // true when this object now holds the instance lock.
    bool tryAcquire();
    bool isHeld() const { return m_lock.locked(); }
    // true when another holder (another process or object) has the lock.
    bool isHeldElsewhere() const;
    void release();
    // Asks the holder to come to the front; true when it acknowledged.
    bool activateOther(int timeoutMs = 3000);

    QString lockFilePath() const { return m_lockPath; }
    QString serverName() const { return m_socketPath; }

signals:
    // Emitted in the holder when a second start asked for the front.
    void activationRequested();

private:
    void acceptConnection();

    QString m_lockPath;
    QString m_socketPath;
    core::FileLock m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
