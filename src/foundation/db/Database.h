#pragma once

#include "foundation/db/Error.h"

#include <QString>

#include <memory>

namespace db {

namespace detail { struct Connection; }
class Transaction;

// Points the embedded engine at `root` (a folder with firebird.conf, plugins/,
// intl/ and firebird.msg) by setting FIREBIRD, unless FIREBIRD is already set.
// Call before the first engine call. Returns the root in effect.
QString configureEmbeddedRoot(const QString &root);

// Whether a database path names a database on a Firebird server
// ("host:/path", "host/port:/path", "[::1]:/path", "inet://host/path")
// rather than a local file; such a path goes to the engine as it is. One
// letter before the colon is a Windows drive ("C:/DB"), not a host.
bool isRemotePath(const QString &path);

// One attachment to a database file through the embedded engine. Copies
// share the attachment; it is detached when the last copy, transaction and
// statement using it are gone, or by detach().
class Database
{
public:
    Database() = default; // not attached

    // Whether page writes wait for the disk. Off only for throw-away files.
    enum class ForcedWrites { On, Off };

    // A new file: dialect 3, default character set WIN1252, pages of
    // pageSize bytes (4096..32768; 0: the engine's default). Fails when the
    // file already exists.
    static Database create(const QString &path, const QString &user, const QString &password,
                           int pageSize = 0, ForcedWrites forcedWrites = ForcedWrites::On);
    // Whether an attachment removes old record versions it comes across.
    // Off leaves them to other attachments: a process killed while removing
    // them can leave records whose index entries are already gone on disk.
    enum class GarbageCollection { Cooperative, Off };

    // An existing file. The connection character set is UTF8 in both cases.
    static Database attach(const QString &path, const QString &user, const QString &password,
                           GarbageCollection gc = GarbageCollection::Cooperative);

    bool isAttached() const;
    QString path() const;

    // Detaches now; fails while a transaction of this attachment is active.
    void detach();

    // Sends the text to the engine exactly as given (DDL, procedure and
    // trigger bodies with their :variables and semicolons); no parameters.
    void executeImmediate(const QString &sql, Transaction &transaction);

private:
    friend class Transaction;
    explicit Database(std::shared_ptr<detail::Connection> c) : d(std::move(c)) {}
    std::shared_ptr<detail::Connection> d;
};

// Backup and restore through the engine's services (the gbak formats).
// Errors, including the engine's report of a failed run, are db::Error.
void backup(const QString &databaseFile, const QString &backupFile,
            const QString &user, const QString &password);
// Restores into databaseFile; with replace an existing file is overwritten,
// without it an existing file makes the restore fail.
void restore(const QString &backupFile, const QString &databaseFile,
             const QString &user, const QString &password, bool replace = true);
// Forced (synchronous) page writes of a database file on or off.
void setForcedWrites(const QString &databaseFile, bool forced,
                     const QString &user, const QString &password);

} // namespace db
