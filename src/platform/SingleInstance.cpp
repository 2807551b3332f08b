/*
 * Keeps a single holder per key with a file lock and lets a later start ask that holder, over a
 * local socket, to come to the front. The constructor only derives the two paths; tryAcquire()
 * takes the lock and then listens, and release() undoes this in reverse order. activateOther() is
 * the blocking client side, while acceptConnection() answers from the holder's event loop. Without
 * a usable folder both paths stay empty, and acquiring and activating return false.
 */
#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray Request = "ACTIVATE\n";
const QByteArray Reply = "OK\n";

bool usableRuntimeDir(const QString &dir)
{
    // lstat() does not follow links, so a symbolic link is refused even when it points to a
    // folder. The mask 077 refuses all group and other permissions: mode 0700 passes, 0750 does
    // not.
    struct stat st {};
    const QByteArray d = QFile::encodeName(dir);
    return !dir.isEmpty() && ::lstat(d.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

// A folder only this user can enter: $XDG_RUNTIME_DIR, else our own folder under /tmp.
QString lockFolder()
{
    const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (usableRuntimeDir(xdg))
        return xdg;
    const QString own = QStringLiteral("/tmp/quillotra-%1").arg(::getuid());
    const QByteArray o = QFile::encodeName(own);
    ::mkdir(o.constData(), 0700);
    // The result of mkdir() is not needed: the folder usually exists from an earlier run, and this
    // check decides in both cases.
    return usableRuntimeDir(own) ? own : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString &windowClass, const QString &title, QObject *parent)
    : QObject(parent)
{
    // Per installation: the same program started from another folder is another instance.
    const QString program = programFolder();
    // Resolving links makes a start through a linked folder count as the same installation; the
    // plain path is used when it cannot be resolved.
    const QString installation = QFileInfo(program).canonicalFilePath();
    const QByteArray key = windowClass.toUtf8() + '\n' + title.toUtf8() + '\n'
                           + (installation.isEmpty() ? program : installation).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    const QString folder = lockFolder();
    if (folder.isEmpty())
        return;
    const QString base = QStringLiteral("%1/quillotra-%2-%3").arg(folder).arg(::getuid()).arg(hash);
    m_lockPath = base + QStringLiteral(".lock");
    m_socketPath = base + QStringLiteral(".sock");
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_lock.locked())
        return true;
    if (m_lockPath.isEmpty())
        return false;
    if (m_lock.lock(m_lockPath) != core::FileLock::Result::Locked)
        return false;

    // We hold the lock, so a socket file left here belongs to a dead holder.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Must be set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (!m_server->listen(m_socketPath)) {
        // The lock alone still keeps a second start out.
        delete m_server;
        // A null server makes release() skip the socket part; a second start then cannot connect,
        // and its activateOther() returns false.
        m_server = nullptr;
    }
    return true;
}

bool SingleInstance::isHeldElsewhere() const
{
    return !m_lock.locked() && !m_lockPath.isEmpty() && core::FileLock::heldElsewhere(m_lockPath);
}

void SingleInstance::release()
{
    if (m_server) {
        // Closing comes before unlocking: close() removes the socket file, and once the lock is
        // free that path may already belong to the next holder.
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_lock.unlock();
}

bool SingleInstance::activateOther(int timeoutMs)
{
    if (m_lock.locked() || m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    // The reply may arrive in pieces. The timeout applies to each wait separately, so the whole
    // call can take longer than timeoutMs.
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        answer += socket.readAll();
    }
    return answer == Reply;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Bytes are collected per socket until they equal the 9-byte request: "ACTI" followed
            // by "VATE\n" matches, while a tenth byte aborts the connection.
            const QByteArray got = socket->property("buffer").toByteArray() + socket->readAll();
            if (got.size() > Request.size()) {
                socket->abort();
                return;
            }
            socket->setProperty("buffer", got);
            if (got != Request)
                return;
            socket->write(Reply);
            // Sends the reply before the slots of activationRequested() run, so slow window work
            // does not keep the other process waiting.
            socket->flush();
            emit activationRequested();
        });
    }
}

} // namespace platform
