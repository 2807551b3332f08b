#pragma once

#include "foundation/db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Small helpers for the schema tests: each call runs in a transaction of its
// own that is committed when the call succeeds.
namespace sqltest {

// A DSQL statement with ":NAME" parameters.
void exec(db::Database database, const QString &sql, const QVariantMap &params = {});
// Text sent unchanged (DDL, EXECUTE BLOCK).
void immediate(db::Database database, const QString &sql);
// Every row of a query, each as a list of values (NULL as an invalid QVariant).
QList<QVariantList> rows(db::Database database, const QString &sql, const QVariantMap &params = {});
// The first column of the first row; invalid when there is none.
QVariant scalar(db::Database database, const QString &sql, const QVariantMap &params = {});
// The first column of every row, as trimmed texts.
QStringList column(db::Database database, const QString &sql, const QVariantMap &params = {});

// Inserts one row: the given columns over a default for every required
// column of the table (the tables of the data model), so a test names only
// the columns it cares about. A value may be an invalid QVariant for NULL.
// With modelTable the defaults are those of that table (for a load table).
void insert(db::Database database, const QString &table, const QVariantMap &values,
            const QString &modelTable = {});

} // namespace sqltest

// Readable values in test failures.
#include <ostream>
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isValid() ? v.toString().toStdString() + " (" + v.typeName() + ")" : std::string("NULL"));
}
