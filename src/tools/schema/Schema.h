#pragma once

#include "foundation/db/Database.h"
#include "tools/schema/CommandTable.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace schema {

struct ApplyResult
{
    bool ok = true;
    int fromVersion = 0;   // stored version when the run began
    int storedVersion = 0; // stored version when it ended
    int rowsRun = 0;       // rows executed and committed
    int failedRow = 0;     // the row that failed, 0 when none did
    QString error;         // "COMANDO[<n>]" for a failed row, the engine's text for a failed version store
    QString engineMessage; // the engine's message of the failure, for a log
};

// Called after each row of the table (run or skipped) with its number.
using Progress = std::function<void(int row)>;

// VERSAOFDB.VERSAO; nullopt when the table has no row. Errors are db::Error.
std::optional<int> storedVersion(db::Database database);

// Brings the database from its stored version to targetVersion: every row
// whose version is above the stored one and not above targetVersion and
// whose scope is "TODAS" or the edition runs in table order, each in its own
// read-committed transaction; rows with an empty text are skipped. The first
// failing row is rolled back and ends the run ("COMANDO[<n>]"); the rows
// before it stay committed and the stored version is left as it was.
// After the last row VERSAOFDB.VERSAO := targetVersion. A database already at
// or above targetVersion runs no row. A missing VERSAOFDB row is a failure.
// Then, also for a database that was already up to date, the final
// statements run (applyFinal); their failure is reported as "FINAL[<n>]".
ApplyResult applyCommands(db::Database database, const QString &edition,
                          int targetVersion = CurrentVersion, const Progress &progress = {},
                          std::span<const CommandRow> rows = commandRows());

// Runs the final statements (placeholder rows, the database user's rights),
// each in its own transaction. Errors are db::Error.
void applyFinal(db::Database database);

// Creates the objects of the base database (schema version 0) in an empty
// database, each statement in its own transaction. Errors are db::Error.
void createBase(db::Database database);

// A new database file at schema version `version` (0..31): the base, the
// rows up to that version for the edition and the final statements. Errors are db::Error; a failing
// row is reported as db::Error with its "COMANDO[<n>]" text.
db::Database buildDatabase(const QString &path, int version, const QString &edition,
                           const QString &user, const QString &password,
                           db::Database::ForcedWrites forcedWrites = db::Database::ForcedWrites::On);

} // namespace schema
