/*
 * Holds the shared database connection and at most one explicit transaction, and hands both to the
 * providers of the registered modules. configure() stores the access data, and the attach happens
 * on demand through connect(), database() or bind(). Whenever the connection or transaction is
 * replaced or dropped, bindModules() passes on the new state, so providers do not keep a pointer
 * to a transaction that is gone. TransacaoCorrente joins the explicit transaction if one is active
 * and otherwise opens its own.
 */
#include "foundation/connection/DmQuillotra.h"

#include "foundation/dataset/Provider.h"
#include "foundation/db/Error.h"
#include "foundation/connection/DataModule.h"
#include "platform/Paths.h"

#include <algorithm>

DmQuillotra &DmQuillotra::instance()
{
    // Never destroyed: package data modules outlive every static.
    static DmQuillotra *const holder = new DmQuillotra;
    return *holder;
}

QString DmQuillotra::caminhoBanco(const QString &database)
{
    const QString caminho = database.trimmed();
    return db::isRemotePath(caminho) ? caminho : platform::toNative(caminho);
}

void DmQuillotra::configure(const QString &databaseFile, const QString &user, const QString &password)
{
    // Drops the old connection, rolling back an active transaction. Nothing is attached here, so a
    // wrong path or password shows up only at the next connection attempt.
    disconnect();
    m_file = databaseFile;
    m_user = user;
    m_password = password;
    m_error.clear();
}

bool DmQuillotra::connect()
{
    if (isConnected())
        return true;
    m_error.clear();
    try {
        if (m_file.isEmpty())
            throw db::Error(QStringLiteral("Banco de dados não configurado"));
        m_db = db::Database::attach(m_file, m_user, m_password);
    } catch (const db::Error &e) {
        // The failure is kept as text in m_error, which database() later throws; the modules
        // receive the empty handle.
        m_db = db::Database();
        m_error = e.message();
        bindModules();
        return false;
    }
    bindModules();
    return true;
}

void DmQuillotra::disconnect()
{
    // The transaction ends before its connection is detached. Errors of either step are swallowed
    // so that the next one still runs and the object always ends up disconnected.
    try {
        if (m_tx && m_tx->isActive())
            m_tx->rollback();
    } catch (const db::Error &) {
    }
    m_tx.reset();
    try {
        if (m_db.isAttached())
            m_db.detach();
    } catch (const db::Error &) {
    }
    m_db = db::Database();
    bindModules();
}

bool DmQuillotra::isConnected() const
{
    return m_db.isAttached();
}

db::Database DmQuillotra::database()
{
    if (!isConnected() && !connect())
        throw db::Error(m_error);
    return m_db;
}

void DmQuillotra::startTransaction()
{
    if (inTransaction())
        throw db::Error(QStringLiteral("A transação 999 já está ativa"));
    // An ended transaction may still sit in the optional. database() attaches if needed and throws
    // when it cannot, so no transaction starts without a connection.
    m_tx.reset();
    m_tx.emplace(database(), db::TransactionOptions::readCommitted());
    bindModules();
}

void DmQuillotra::commit()
{
    if (!inTransaction())
        return;
    try {
        m_tx->commit();
    } catch (...) {
        m_tx.reset();   // a failed commit leaves the engine's transaction rolled back
        bindModules();
        throw;
    }
    m_tx.reset();
    bindModules();
}

void DmQuillotra::rollback()
{
    if (!inTransaction())
        return;
    try {
        // Even a failed rollback drops the transaction object, so inTransaction() turns false and
        // startTransaction() can be called again.
        m_tx->rollback();
    } catch (...) {
        m_tx.reset();
        bindModules();
        throw;
    }
    m_tx.reset();
    bindModules();
}

bool DmQuillotra::inTransaction() const
{
    return m_tx && m_tx->isActive();
}

db::Transaction *DmQuillotra::transaction()
{
    // An ended transaction is reported as null. The pointer leads into m_tx, so it must not be
    // kept beyond commit(), rollback() or disconnect().
    return inTransaction() ? &*m_tx : nullptr;
}

void DmQuillotra::bind(ds::Provider &provider)
{
    // A failed connect() is not raised here: the provider gets an empty handle and the reason
    // stays in m_error. The provider is then set directly, since it need not belong to a
    // registered module.
    if (!isConnected() && !m_file.isEmpty())
        connect();
    provider.setDatabase(m_db);
    provider.setTransaction(transaction());
}

void DmQuillotra::addModule(entity::DataModule *module)
{
    m_modules.push_back(module);
}

void DmQuillotra::removeModule(entity::DataModule *module)
{
    m_modules.erase(std::remove(m_modules.begin(), m_modules.end(), module), m_modules.end());
}

void DmQuillotra::closeAllDataSets()
{
    for (entity::DataModule *module : m_modules)
        module->closeActiveDataSets();
}

void DmQuillotra::bindModules()
{
    db::Transaction *tx = transaction();
    for (entity::DataModule *module : m_modules) {
        for (auto &p : module->m_providers) {
            p.object->setDatabase(m_db);
            p.object->setTransaction(tx);
        }
    }
}

TransacaoCorrente::TransacaoCorrente()
    : m_999(DmQuillotra::instance().transaction())
{
    // Opened only when no explicit transaction is active; database() may connect at this point and
    // throws if that fails.
    if (!m_999)
        m_propria.emplace(DmQuillotra::instance().database(), db::TransactionOptions::readCommitted());
}

void TransacaoCorrente::commit()
{
    // Does nothing when joined to the explicit transaction: whoever called startTransaction()
    // decides its outcome, and a later rollback() still undoes this work.
    if (m_propria)
        m_propria->commit();
}
