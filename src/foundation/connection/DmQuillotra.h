#pragma once

#include "foundation/db/Database.h"
#include "foundation/db/Transaction.h"

#include <QString>

#include <optional>
#include <vector>

namespace ds { class Provider; }
namespace entity { class DataModule; }

// The process's one database connection (sqcQuillotra) and its one
// transaction (identifier 999: read committed). Every provider of every
// entity::DataModule is kept pointed at it: while the transaction is open
// providers read and apply in it, otherwise each call runs in a
// read-committed transaction of its own that it commits.
class DmQuillotra
{
public:
    static DmQuillotra &instance();

    // The path to attach for the configured DATABASE: a database on a server
    // ("host:/path", "host/port:/path") as it is, a file made a native path.
    static QString caminhoBanco(const QString &database);

    // Where and as whom to attach; a connected holder is disconnected first.
    // Nothing is attached here.
    void configure(const QString &databaseFile, const QString &user, const QString &password);
    QString databaseFile() const { return m_file; }

    // Attaches (no effect when attached). False, with errorText(), on failure.
    bool connect();
    // Rolls back an open transaction and detaches; errors are ignored.
    void disconnect();
    bool isConnected() const;
    QString errorText() const { return m_error; }

    // The attachment, made on first use. db::Error when it cannot be made.
    db::Database database();

    // The transaction 999. startTransaction fails (db::Error) while one is
    // open; commit and rollback do nothing when none is.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    db::Transaction *transaction();   // the open one, else nullptr

    // Points a provider that belongs to no DataModule at the connection and
    // the open transaction; call it again before each use of that provider.
    void bind(ds::Provider &provider);

    // The data modules alive now, in the order they were created: every
    // entity::DataModule registers on creation and leaves on destruction.
    std::vector<entity::DataModule *> modules() const { return m_modules; }
    // Closes every active data set of every data module.
    void closeAllDataSets();

private:
    friend class entity::DataModule;
    DmQuillotra() = default;
    void addModule(entity::DataModule *module);
    void removeModule(entity::DataModule *module);
    void bindModules();

    QString m_file;
    QString m_user;
    QString m_password;
    QString m_error;
    db::Database m_db;
    std::optional<db::Transaction> m_tx;
    std::vector<entity::DataModule *> m_modules;
};

// The transaction 999 while it is open, else a read-committed transaction of
// its own that commit() commits (and that is rolled back when dropped
// uncommitted). commit() leaves the transaction 999 to its owner.
class TransacaoCorrente
{
public:
    TransacaoCorrente();
    db::Transaction &get() { return m_propria ? *m_propria : *m_999; }
    void commit();

private:
    db::Transaction *m_999;
    std::optional<db::Transaction> m_propria;
};
