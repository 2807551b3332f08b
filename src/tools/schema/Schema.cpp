/*
 * Creates the installation's database and raises it to a wanted schema version. buildDatabase
 * makes the file, runs the base statements and hands over to applyCommands, which also serves
 * existing databases: it reads the version kept in VERSAOFDB, lets runRows execute the rows above
 * it and ends with the final statements. The stored version links these steps and is written after
 * the last row. Statements are committed one by one, so later ones can build on objects created by
 * earlier ones.
 */
#include "tools/schema/Schema.h"

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

namespace schema {

namespace {

void runInOwnTransaction(db::Database database, const QString &sql)
{
    db::Transaction tr(database, db::TransactionOptions::readCommitted());
    database.executeImmediate(sql, tr);
    tr.commit();
}

// Runs the rows above `stored` up to targetVersion and stores the version;
// false after a failure, recorded in `result`.
bool runRows(db::Database database, const QString &edition, int stored, int targetVersion,
             const Progress &progress, std::span<const CommandRow> rows, ApplyResult &result)
{
    for (const CommandRow &row : rows) {
        const bool inScope = QString::fromUtf8(row.scope) == QLatin1String(EveryEdition)
            || QString::fromUtf8(row.scope).compare(edition.trimmed(), Qt::CaseInsensitive) == 0;
        const QString sql = QString::fromUtf8(row.sql);
        // With 30 stored and a target of 32, rows of versions 31 and 32 run; rows of 30 and below
        // count as already applied.
        if (row.version > stored && row.version <= targetVersion && inScope && !sql.trimmed().isEmpty()) {
            db::Transaction tr(database, db::TransactionOptions::readCommitted());
            try {
                database.executeImmediate(sql, tr);
                tr.commit();
                ++result.rowsRun;
            } catch (const db::Error &e) {
                // A failed commit lands here too, so the transaction may already be over. An error
                // from the rollback is dropped to keep the first one for the report.
                if (tr.isActive()) {
                    try {
                        tr.rollback();
                    } catch (const db::Error &) {
                        // the transaction is gone with the failure
                    }
                }
                result.ok = false;
                result.failedRow = row.row;
                result.error = QStringLiteral("COMANDO[%1]").arg(row.row);
                result.engineMessage = e.message();
                return false;
            }
        }
        if (progress)
            progress(row.row);
    }

    // Comes after the last row: a failed run keeps the old number, so a later call starts again
    // from the first row above it, rows already committed included. failedRow stays 0 when this
    // step fails.
    try {
        db::Transaction tr(database, db::TransactionOptions::readCommitted());
        db::Statement update(tr, "UPDATE VERSAOFDB SET VERSAO = :VERSAO");
        update.bind("VERSAO", targetVersion);
        update.execute();
        tr.commit();
        result.storedVersion = targetVersion;
    } catch (const db::Error &e) {
        result.ok = false;
        result.error = e.message();
        result.engineMessage = e.message();
        return false;
    }
    return true;
}

} // namespace

std::optional<int> storedVersion(db::Database database)
{
    db::Transaction tr(database, db::TransactionOptions::readCommitted());
    db::Statement q(tr, "SELECT VERSAO FROM VERSAOFDB");
    q.execute();
    std::optional<int> version;
    if (q.next())
        version = q.toInt(0);
    q.close();
    tr.commit();
    return version;
}

ApplyResult applyCommands(db::Database database, const QString &edition, int targetVersion,
                          const Progress &progress, std::span<const CommandRow> rows)
{
    ApplyResult result;
    std::optional<int> stored;
    try {
        stored = storedVersion(database);
    } catch (const db::Error &e) {
        result.ok = false;
        result.error = e.message();
        result.engineMessage = e.message();
        return result;
    }
    if (!stored) {
        result.ok = false;
        result.error = QStringLiteral("VERSAOFDB sem registro");
        return result;
    }
    result.fromVersion = result.storedVersion = *stored;
    // A database already at the target skips runRows and goes on to the final statements; a failed
    // row returns before them.
    if (*stored < targetVersion && !runRows(database, edition, *stored, targetVersion, progress, rows, result))
        return result;

    int n = 0;
    try {
        for (const char *statement : finalStatements()) {
            // Counted before the call, so an error in the third statement gives "FINAL[3]";
            // storedVersion keeps the new version in that case.
            ++n;
            runInOwnTransaction(database, QString::fromUtf8(statement));
        }
    } catch (const db::Error &e) {
        result.ok = false;
        result.error = QStringLiteral("FINAL[%1]").arg(n);
        result.engineMessage = e.message();
    }
    return result;
}

void applyFinal(db::Database database)
{
    for (const char *statement : finalStatements())
        runInOwnTransaction(database, QString::fromUtf8(statement));
}

namespace {

// The page size of a new database (bytes): the engine's default; 16384 loads
// no faster (README, Benchmarks).
constexpr int PageSize = 8192;

} // namespace

void createBase(db::Database database)
{
    for (const char *statement : baseStatements())
        runInOwnTransaction(database, QString::fromUtf8(statement));
}

db::Database buildDatabase(const QString &path, int version, const QString &edition,
                           const QString &user, const QString &password, db::Database::ForcedWrites forcedWrites)
{
    // Checked before the file is created, so a refused version leaves nothing on disk.
    if (version < 0 || version > CurrentVersion)
        throw db::Error(QStringLiteral("versão de esquema inválida: %1").arg(version));
    db::Database database = db::Database::create(path, user, password, PageSize, forcedWrites);
    createBase(database);
    // The base scripts must have filled VERSAOFDB, or this fails. With version 0 no row runs, as 0
    // < 0 is false, but the final statements still do.
    const ApplyResult r = applyCommands(database, edition, version);
    if (!r.ok)
        throw db::Error(r.error + QStringLiteral(": ") + r.engineMessage);
    return database;
}

} // namespace schema
