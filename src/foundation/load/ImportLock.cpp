/*
 * Keeps two imports off one database with a file lock that does not wait, plus a per-thread table
 * of the locks held. The constructor first looks in t_held: a path this thread has already locked
 * just gains a level, otherwise the file is locked and entered with depth 1. The outermost object
 * owns the file lock, so it has to outlive the nested ones.
 */
#include "foundation/load/ImportLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace load {

namespace {

// The locks this thread holds, by lock file, with their depth.
thread_local QHash<QString, int> t_held;

} // namespace

QString ImportLock::lockFilePath(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    // The canonical path gives one lock file to a database reached by different spellings or
    // links.
    if (info.isFile())
        return info.canonicalFilePath() + QStringLiteral(".importacao.lck");
    // The hash makes a file name of fixed length without separators out of any path.
    const QByteArray hash = QCryptographicHash::hash(databasePath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir::tempPath() + QStringLiteral("/quillotra-importacao-") + QString::fromLatin1(hash.left(24))
        + QStringLiteral(".lck");
}

ImportLock::ImportLock(const QString &databasePath)
    : m_key(lockFilePath(databasePath))
{
    if (const auto it = t_held.find(m_key); it != t_held.end()) {
        ++*it;
        // A nested object counts as held but leaves its own m_lock untouched.
        m_held = m_nested = true;
        return;
    }
    switch (m_lock.lock(m_key, std::chrono::milliseconds(0), 0640)) {
    case core::FileLock::Result::Locked:
        break;
    case core::FileLock::Result::Busy:
        m_error = QStringLiteral("OUTRA IMPORTACAO ESTA EM ANDAMENTO NESTE BANCO DE DADOS");
        return;
    case core::FileLock::Result::Failed:
        m_error = QStringLiteral("NAO FOI POSSIVEL TRAVAR O ARQUIVO %1: %2").arg(m_key, m_lock.errorText());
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
}

} // namespace load
