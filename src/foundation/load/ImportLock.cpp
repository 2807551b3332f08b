#include "foundation/load/ImportLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace load {

namespace {

// The locks this thread holds, by lock file, with their depth.
thread_local QHash<QString, int> t_held;

} // namespace

QString ImportLock::lockFilePath(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    if (info.isFile())
        return info.canonicalFilePath() + QStringLiteral(".importacao.lck");
    const QByteArray hash = QCryptographicHash::hash(databasePath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir::tempPath() + QStringLiteral("/quillotra-importacao-") + QString::fromLatin1(hash.left(24))
        + QStringLiteral(".lck");
}

ImportLock::ImportLock(const QString &databasePath)
    : m_key(lockFilePath(databasePath))
{
    if (const auto it = t_held.find(m_key); it != t_held.end()) {
        ++*it;
        m_held = m_nested = true;
        return;
    }
    const QByteArray path = QFile::encodeName(m_key);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
    if (m_fd < 0) {
        m_error = QStringLiteral("NAO FOI POSSIVEL ABRIR O ARQUIVO DE TRAVA %1: %2")
                      .arg(m_key, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    int r;
    do
        r = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        m_error = errno == EWOULDBLOCK
            ? QStringLiteral("OUTRA IMPORTACAO ESTA EM ANDAMENTO NESTE BANCO DE DADOS")
            : QStringLiteral("NAO FOI POSSIVEL TRAVAR O ARQUIVO %1: %2")
                  .arg(m_key, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_held = true;
    t_held.insert(m_key, 1);
}

ImportLock::~ImportLock()
{
    if (!m_held)
        return;
    if (m_nested) {
        if (const auto it = t_held.find(m_key); it != t_held.end())
            --*it;
        return;
    }
    t_held.remove(m_key);
    // The file stays: removing it would let a waiting opener lock a file no
    // longer in the folder.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace load
