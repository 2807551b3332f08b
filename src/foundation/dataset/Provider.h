#pragma once

#include "foundation/dataset/DataSet.h"
#include "foundation/db/Database.h"
#include "foundation/db/Transaction.h"

#include <QHash>

#include <functional>
#include <memory>

namespace ds {

// A change the database refused, with the engine's message as it came.
class ApplyError : public DataSetError
{
public:
    ApplyError(const QString &message, RowStatus kind, int sqlCode = 0, qint64 gdsCode = 0)
        : DataSetError(message), m_kind(kind), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {}

    RowStatus kind() const { return m_kind; }
    int sqlCode() const { return m_sqlCode; }
    qint64 gdsCode() const { return m_gdsCode; }

private:
    RowStatus m_kind;
    int m_sqlCode;
    qint64 m_gdsCode;
};

// Told of each refused change; it may throw to abort the whole apply.
// Without a handler refused changes are only counted.
using UpdateErrorHandler = std::function<void(const ApplyError &error, const Row &record)>;

struct ProviderFlags
{
    bool inKey = false;   // locates the row in UpdateMode::WhereKeyOnly and WhereChanged
    bool inUpdate = true; // written by INSERT and UPDATE
    bool inWhere = true;  // compared in UpdateMode::WhereAll
};

// How UPDATE and DELETE find the row: by every column as read (the default,
// which also detects a row changed by someone else), by the key and the
// changed columns, or by the key alone.
enum class UpdateMode { WhereAll, WhereChanged, WhereKeyOnly };

// Named parameters of a statement, values set by name (case-insensitive).
class Params
{
public:
    void setNames(const QStringList &names); // keeps the values of names still present
    const QStringList &names() const { return m_names; }
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    void set(const QString &name, const Value &value); // DataSetError for an unknown name
    Value value(const QString &name) const;
    void clear(); // every value null

private:
    int indexOf(const QString &name) const;
    QStringList m_names; // upper-cased
    std::vector<Value> m_values;
};

// Writes a DataSet's change log to one table with parameterised INSERT,
// UPDATE and DELETE statements, prepared once per kind of change and apply.
// Applied changes leave the change log; refused ones stay in it.
class Resolver
{
public:
    void setTableName(const QString &table); // DataSetError unless a plain identifier
    QString tableName() const { return m_table; }
    void setKeyFields(const QStringList &fields);
    void setFieldFlags(const QString &field, ProviderFlags flags);
    ProviderFlags fieldFlags(const QString &field) const;
    void setUpdateMode(UpdateMode mode) { m_mode = mode; }
    UpdateMode updateMode() const { return m_mode; }
    void setOnUpdateError(UpdateErrorHandler handler) { m_onError = std::move(handler); }
    bool hasUpdateErrorHandler() const { return bool(m_onError); }
    // A handler that throws the refused change's ApplyError.
    static UpdateErrorHandler raiseError();

    // In the caller's transaction, under a savepoint: when more than
    // maxErrors changes fail (-1: no limit) or the handler throws, the
    // savepoint is rolled back and nothing leaves the change log.
    // Returns the number of refused changes.
    int applyUpdates(DataSet &ds, db::Transaction &transaction, int maxErrors = -1);
    // In a transaction of its own, committed unless more than maxErrors fail.
    int applyUpdates(DataSet &ds, const db::Database &database, int maxErrors = -1);

private:
    struct Outcome { int errors = 0; bool aborted = false; std::vector<int> applied; };
    Outcome run(DataSet &ds, db::Transaction &transaction, int maxErrors);

    QString m_table;
    QHash<QString, ProviderFlags> m_flags; // by upper-cased field name
    UpdateMode m_mode = UpdateMode::WhereAll;
    UpdateErrorHandler m_onError;
};

// Opens a parameterised SELECT into a DataSet (field definitions from the
// statement's columns) and applies the DataSet's changes through its
// Resolver. Works in the transaction set with setTransaction, else in one
// read-committed transaction of its own per call.
class Provider
{
public:
    Provider() = default;
    explicit Provider(db::Database database) : m_db(std::move(database)) {}

    void setDatabase(db::Database database) { m_db = std::move(database); }
    db::Database database() const { return m_db; }
    void setTransaction(db::Transaction *transaction) { m_transaction = transaction; }
    db::Transaction *transaction() const { return m_transaction; }

    void setSql(const QString &select); // DSQL with :NAME parameters
    QString sql() const { return m_sql; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    void setParam(const QString &name, const Value &value) { m_params.set(name, value); }
    void clearParameters() { m_params.clear(); }

    Resolver &resolver() { return m_resolver; }
    void setTableName(const QString &table) { m_resolver.setTableName(table); }
    void setKeyFields(const QStringList &fields) { m_resolver.setKeyFields(fields); }
    void setOnUpdateError(UpdateErrorHandler handler) { m_resolver.setOnUpdateError(std::move(handler)); }

    // Replaces the DataSet's structure and rows with the statement's result.
    void open(DataSet &ds);
    void open(DataSet &ds, db::Transaction &transaction);
    int applyUpdates(DataSet &ds, int maxErrors = -1);

private:
    db::Database m_db;
    db::Transaction *m_transaction = nullptr;
    QString m_sql;
    Params m_params;
    Resolver m_resolver;
};

// True for a name that may be written into SQL unquoted: a letter, then
// letters, digits, '_' or '$', at most 63 characters.
bool isPlainIdentifier(const QString &name);

} // namespace ds
