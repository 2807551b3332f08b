#pragma once

#include "core/FileLock.h"

#include <QString>

namespace load {

// One data-load import per database at a time: an exclusive flock on a lock
// file beside the database file ("<file>.importacao.lck"), held while the
// object lives. The kernel drops the lock when its holder ends, even by a
// crash. Two threads of one process exclude each other too; the thread that
// holds a database's lock may take it again (the order bundle drives its own
// steps inside the import). A database path that is not a local file gets
// its lock file in the temporary folder, named after the path.
class ImportLock
{
public:
    explicit ImportLock(const QString &databasePath);
    ~ImportLock();
    ImportLock(const ImportLock &) = delete;
    ImportLock &operator=(const ImportLock &) = delete;

    // false while another import holds the database; error() then tells why.
    bool isHeld() const { return m_held; }
    QString error() const { return m_error; }

    static QString lockFilePath(const QString &databasePath);

private:
    QString m_key;
    core::FileLock m_lock;
    bool m_held = false;
    bool m_nested = false;
    QString m_error;
};

} // namespace load
