/*
 * Loads a SELECT's result into a DataSet and writes the DataSet's pending changes back to a table.
 * Provider::open binds the named parameters, executes the statement and passes each row to the
 * DataSet; Provider::applyUpdates forwards to Resolver with either the transaction set on the
 * provider or its database. Both Resolver overloads let run execute the statements and only
 * collect the ids that succeeded. They merge those ids into the DataSet after the savepoint is
 * released or the transaction committed, so an aborted apply leaves the pending changes as they
 * were.
 */
#include "foundation/dataset/Provider.h"

#include "foundation/dataset/PacketReader.h"
#include "foundation/dataset/RowWriter.h"
#include "foundation/db/Error.h"
#include "foundation/db/NamedParameters.h"
#include "foundation/db/Statement.h"

#include <QRegularExpression>

#include <optional>
#include <unordered_map>

namespace ds {

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(name).hasMatch();
}

namespace {

QString recordChangedText() { return QStringLiteral("Record not found or changed by another user"); }

// Values held as different alternatives count as different here, whatever compareValues would make
// of them; run uses this to find the columns an UPDATE has to set.
bool sameValue(const Value &a, const Value &b)
{
    return a.index() == b.index() && compareValues(a, b) == 0;
}

// How each field of a DataSet takes part in the statements.
struct Column
{
    // The origin column if the field has one, else the field's own name; a SELECT alias therefore
    // does not reach the UPDATE or DELETE.
    QString sqlName;
    FieldType type;
    bool write;  // INSERT / UPDATE SET
    bool where;  // WHERE in UpdateMode::WhereAll
    bool key;
};

} // namespace

// Params

void Params::setNames(const QStringList &names)
{
    // The new lists are built aside because indexOf still has to search the old names for values
    // to carry over.
    QStringList upper;
    std::vector<Value> values;
    for (const QString &n : names) {
        // A name used twice gets one entry: "a", "B", "A" becomes A, B. Names and values stay
        // parallel, one value per name.
        const QString u = n.toUpper();
        if (upper.contains(u))
            continue;
        const int old = indexOf(u);
        upper << u;
        values.push_back(old >= 0 ? m_values[size_t(old)] : Value());
    }
    m_names = upper;
    m_values = std::move(values);
}

int Params::indexOf(const QString &name) const
{
    // The exact search comes first, so a name already in upper case is found without converting
    // it.
    const int i = int(m_names.indexOf(name));
    return i >= 0 ? i : int(m_names.indexOf(name.toUpper()));
}

void Params::set(const QString &name, const Value &value)
{
    const int i = indexOf(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
    m_values[size_t(i)] = value;
}

Value Params::value(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
    return m_values[size_t(i)];
}

void Params::clear()
{
    for (Value &v : m_values)
        v = Value();
}

// Resolver

void Resolver::setTableName(const QString &table)
{
    if (!isPlainIdentifier(table))
        throw DataSetError(QStringLiteral("'%1' is not a valid table name").arg(table));
    // UPDATE and DELETE put the table name in double quotes, where SQL compares case exactly, so
    // it is stored in the upper case that unquoted names are folded to.
    m_table = table.toUpper();
}

void Resolver::setKeyFields(const QStringList &fields)
{
    // The new list replaces the old key, while the other flags of each field are kept. A field
    // seen here for the first time gets the default flags, so it is still written and compared.
    for (auto it = m_flags.begin(); it != m_flags.end(); ++it)
        it->inKey = false;
    for (const QString &f : fields)
        m_flags[f.toUpper()].inKey = true;
}

void Resolver::setFieldFlags(const QString &field, ProviderFlags flags)
{
    // Replaces all three flags, inKey included: called after setKeyFields with default flags, it
    // takes the field out of the key.
    m_flags[field.toUpper()] = flags;
}

ProviderFlags Resolver::fieldFlags(const QString &field) const
{
    return m_flags.value(field.toUpper());
}

UpdateErrorHandler Resolver::raiseError()
{
    // The handler runs inside a catch block of run, so what it throws is not caught by the
    // neighbouring catch clauses and ends the whole apply.
    return [](const ApplyError &e, const Row &) { throw e; };
}

int Resolver::applyUpdates(DataSet &ds, db::Transaction &transaction, int maxErrors)
{
    ds.checkBrowseMode();
    if (ds.pendingRecords().empty())
        return 0;
    db::Database database = transaction.database();
    // The savepoint marks off this apply's statements, so they can be undone without losing what
    // the caller did earlier in the same transaction.
    database.executeImmediate(QStringLiteral("SAVEPOINT DS_APPLY"), transaction);
    Outcome out;
    try {
        out = run(ds, transaction, maxErrors);
    } catch (...) {
        // Rolling back to a savepoint undoes the work but keeps the savepoint, hence the separate
        // release before the exception goes on.
        database.executeImmediate(QStringLiteral("ROLLBACK TO SAVEPOINT DS_APPLY"), transaction);
        database.executeImmediate(QStringLiteral("RELEASE SAVEPOINT DS_APPLY"), transaction);
        throw;
    }
    if (out.aborted)
        database.executeImmediate(QStringLiteral("ROLLBACK TO SAVEPOINT DS_APPLY"), transaction);
    database.executeImmediate(QStringLiteral("RELEASE SAVEPOINT DS_APPLY"), transaction);
    // Merging waits until here because a merged record can no longer be put back as pending if the
    // savepoint is rolled back.
    if (!out.aborted) {
        for (int rid : out.applied)
            ds.mergeRecord(rid);
    }
    // The count is returned after an abort too; the caller can tell one by a result above a
    // non-negative maxErrors.
    return out.errors;
}

int Resolver::applyUpdates(DataSet &ds, const db::Database &database, int maxErrors)
{
    ds.checkBrowseMode();
    if (ds.pendingRecords().empty())
        return 0;
    db::Transaction transaction(database, db::TransactionOptions::readCommitted());
    const Outcome out = run(ds, transaction, maxErrors);
    if (out.aborted) {
        transaction.rollback();
        return out.errors;
    }
    // The commit comes before the merge: if it throws, the records are still pending and can be
    // applied again.
    transaction.commit();
    for (int rid : out.applied)
        ds.mergeRecord(rid);
    return out.errors;
}

// Works out once how each field takes part, then sends one statement per pending record. Refusals
// by the engine and rows not found are counted and reported to the handler; other exceptions leave
// the method. The DataSet is not merged here, since only the callers know whether the work is
// kept.
Resolver::Outcome Resolver::run(DataSet &ds, db::Transaction &transaction, int maxErrors)
{
    if (m_table.isEmpty())
        throw DataSetError(QStringLiteral("The resolver has no table name"));

    const auto &defs = ds.fieldDefs();
    const int n = int(defs.size());
    std::vector<Column> cols;
    bool anyKey = false;
    for (const FieldDef &def : defs) {
        const ProviderFlags flags = m_flags.value(def.name.toUpper());
        // A field with an origin table belongs to this table only if the names match, so columns
        // joined from another table are neither written nor compared. Without an origin table, it
        // belongs unless it is an expression.
        const bool ours = def.originTable.isEmpty() ? !def.expression
                                                    : def.originTable.compare(m_table, Qt::CaseInsensitive) == 0;
        Column c;
        c.sqlName = def.originColumn.isEmpty() ? def.name : def.originColumn;
        c.type = def.type;
        c.write = ours && flags.inUpdate;
        c.key = ours && flags.inKey;
        c.where = ours && flags.inWhere && def.type != FieldType::Memo && def.type != FieldType::Blob;
        // Column names go into the SQL text unquoted, so each one used must be a plain identifier.
        // Fields that take no part may have other names.
        if ((c.write || c.key || c.where) && !isPlainIdentifier(c.sqlName))
            throw DataSetError(QStringLiteral("'%1' is not a valid column name").arg(c.sqlName));
        anyKey = anyKey || c.key;
        cols.push_back(c);
    }
    // WhereAll can do without a key because it compares the columns themselves.
    if (m_mode != UpdateMode::WhereAll && !anyKey)
        throw DataSetError(QStringLiteral("No key fields for table %1").arg(m_table));

    // Statements by kind and the columns they name, prepared once per apply.
    std::vector<RowWriter::Column> written;
    for (int i = 0; i < n; ++i)
        if (cols[size_t(i)].write)
            written.push_back({cols[size_t(i)].sqlName, i, cols[size_t(i)].type});
    std::optional<RowWriter> inserts;
    std::unordered_map<std::string, std::unique_ptr<db::Statement>> cache;
    // makeSql is called only when the key is new, so records that set and compare the same columns
    // share one prepared statement.
    auto prepared = [&](const std::string &key, const auto &makeSql) -> db::Statement & {
        auto &slot = cache[key];
        if (!slot)
            slot = std::make_unique<db::Statement>(transaction, makeSql());
        return *slot;
    };

    std::string key;
    std::vector<int> setCols, whereCols;

    // Fills whereCols for a row being located with `orig`.
    auto chooseWhere = [&](const std::vector<int> &changed) {
        whereCols.clear();
        for (int i = 0; i < n; ++i) {
            const Column &c = cols[size_t(i)];
            bool use = false;
            switch (m_mode) {
            case UpdateMode::WhereAll: use = c.where; break;
            case UpdateMode::WhereKeyOnly: use = c.key; break;
            case UpdateMode::WhereChanged:
                // The key finds the row, and the original values of the changed columns make the
                // statement miss if someone else has altered those.
                use = c.key || (c.where && std::find(changed.begin(), changed.end(), i) != changed.end());
                break;
            }
            if (use)
                whereCols.push_back(i);
        }
        // Stops before a statement with an empty condition is built, for example in WhereAll when
        // each column is a Blob or has inWhere off.
        if (whereCols.empty())
            throw DataSetError(QStringLiteral("No fields locate the rows of table %1").arg(m_table));
    };
    auto whereSql = [&]() {
        QStringList parts;
        for (int i : whereCols) {
            const Column &c = cols[size_t(i)];
            // A null original value has to match a null column, which "=" does not do. Key columns
            // use plain "=", so a null key finds no row.
            parts << (c.key ? c.sqlName + QStringLiteral(" = ?")
                            : c.sqlName + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        }
        return parts.join(QStringLiteral(" AND "));
    };
    auto maskOf = [&](char kind, const std::vector<int> &a, const std::vector<int> &b) {
        // The key is the kind, then one digit per column for the first list and one for the
        // second. With three columns, setting column 1 and locating by 0 and 2 gives "U010101".
        // Table and columns are fixed during a run, so equal keys mean equal SQL.
        key.assign(1, kind);
        std::string bits(size_t(2 * n), '0');
        for (int i : a) bits[size_t(i)] = '1';
        for (int i : b) bits[size_t(n + i)] = '1';
        key += bits;
        return key;
    };

    Outcome out;
    for (int rid : ds.pendingRecords()) {
        const RowStatus status = ds.m_t.meta[size_t(rid)].status;
        const Value *cur = ds.m_t.record(rid);
        const auto origIt = ds.m_t.originals.find(rid);
        // A record without saved original values, such as one deleted without an edit, is located
        // by its current cells.
        const Value *orig = origIt == ds.m_t.originals.end() ? cur : origIt->second.data();
        try {
            if (status == RowStatus::Inserted) {
                if (!inserts)
                    inserts.emplace(transaction, m_table, written);
                if (!inserts->insert(cur))
                    throw ApplyError(QStringLiteral("No values to insert into %1").arg(m_table), status);
            } else if (status == RowStatus::Modified) {
                setCols.clear();
                for (int i = 0; i < n; ++i)
                    if (cols[size_t(i)].write && !sameValue(cur[i], orig[i]))
                        setCols.push_back(i);
                // A record whose writable columns are all unchanged needs no statement and still
                // counts as applied, so it leaves the change log.
                if (!setCols.empty()) {
                    chooseWhere(setCols);
                    db::Statement &q = prepared(maskOf('U', setCols, whereCols), [&] {
                        QStringList sets;
                        for (int i : setCols)
                            sets << cols[size_t(i)].sqlName + QStringLiteral(" = ?");
                        return QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                            .arg(m_table, sets.join(QStringLiteral(", ")), whereSql());
                    });
                    // Parameters are numbered in the order of the markers in the text: with two
                    // columns set and three compared, new values take 0 and 1, original values 2
                    // to 4.
                    int p = 0;
                    for (int i : setCols)
                        bindValue(q, p++, cur[i], cols[size_t(i)].type);
                    for (int i : whereCols)
                        bindValue(q, p++, orig[i], cols[size_t(i)].type);
                    q.execute();
                    // The engine reports no error when the condition matches nothing, so this case
                    // is turned into a refusal, caught below and counted.
                    if (q.rowsAffected() == 0)
                        throw ApplyError(recordChangedText(), status);
                }
            } else if (status == RowStatus::Deleted) {
                // Nothing counts as changed in a deletion, so WhereChanged locates the row by its
                // key alone.
                chooseWhere({});
                db::Statement &q = prepared(maskOf('D', {}, whereCols), [&] {
                    return QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(m_table, whereSql());
                });
                int p = 0;
                for (int i : whereCols)
                    bindValue(q, p++, orig[i], cols[size_t(i)].type);
                q.execute();
                if (q.rowsAffected() == 0)
                    throw ApplyError(recordChangedText(), status);
            }
            out.applied.push_back(rid);
        } catch (const db::Error &e) {
            // Only errors reported by the engine count as refusals of one record; other database
            // errors end the run.
            if (!e.isEngineError())
                throw;
            ++out.errors;
            if (m_onError)
                m_onError(ApplyError(e.message(), status, e.sqlCode(), e.gdsCode()),
                          Row(ds.m_t.fields.get(), status == RowStatus::Deleted ? orig : cur));
        } catch (const ApplyError &e) {
            ++out.errors;
            if (m_onError)
                m_onError(e, Row(ds.m_t.fields.get(), status == RowStatus::Deleted ? orig : cur));
        }
        // With maxErrors 0 the first refusal aborts; with 2, two are tolerated and the third
        // aborts. A negative limit goes through all records.
        if (maxErrors >= 0 && out.errors > maxErrors) {
            out.aborted = true;
            break;
        }
    }
    return out;
}

// Provider

void Provider::setSql(const QString &select)
{
    m_sql = select;
    // Empty markers are dropped, and a parameter that the previous statement also had starts with
    // its old value.
    m_params.setNames(db::toPositional(select).markers.filter(QRegularExpression(QStringLiteral("."))));
}

void Provider::open(DataSet &ds)
{
    // With a transaction set on the provider, committing is left to its owner.
    if (m_transaction) {
        open(ds, *m_transaction);
        return;
    }
    db::Transaction transaction(m_db, db::TransactionOptions::readCommitted());
    open(ds, transaction);
    transaction.commit();
}

void Provider::open(DataSet &ds, db::Transaction &transaction)
{
    if (m_sql.isEmpty())
        throw DataSetError(QStringLiteral("The provider has no SQL"));
    db::Statement q(transaction, m_sql);
    // The names come from the statement itself; one that the params do not know is bound as null.
    for (const QString &name : q.parameterNames())
        q.bind(name, toVariant(m_params.contains(name) ? m_params.value(name) : Value()));
    q.execute();

    const QList<FieldDef> defs = fieldDefsOf(q);
    ds.loadBegin(defs);
    try {
        while (q.next())
            readRow(q, defs, ds.loadRow());
    } catch (...) {
        // A failure part way gives up the load begun above, because loadEnd will not be reached.
        ds.discardAll();
        throw;
    }
    ds.loadEnd();
}

int Provider::applyUpdates(DataSet &ds, int maxErrors)
{
    if (m_transaction)
        return m_resolver.applyUpdates(ds, *m_transaction, maxErrors);
    return m_resolver.applyUpdates(ds, m_db, maxErrors);
}

} // namespace ds
