#pragma once

#include "foundation/db/Database.h"
#include "support/TempDir.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

// The one database fixture of the tests: a fresh copy of the current-version
// reference database per test, attached as the owner or as the system's
// database user, and small SQL helpers. Each helper call runs in a
// transaction of its own that is committed when the call succeeds.
namespace testsupport {

inline const QString Owner = QStringLiteral("SYSDBA");
inline const QString OwnerPassword = QStringLiteral("masterkey");
// The user a server installation's programs connect as; it holds only the
// rights the schema grants it.
inline const QString SystemUser = QStringLiteral("Z8DATABASE");

// The reference database the build made once, as tests take it (forced writes
// off: <build>/refdb/QUILLOTRA-TESTES.FDB).
QString referenceDatabasePath();
// The same database as installed and zipped (<build>/refdb/QUILLOTRA.FDB).
QString installedReferenceDatabasePath();
// Copies the reference database into `dir` (mode 0600) and returns the copy's path.
QString copyReferenceDatabase(const TempDir &dir, const QString &fileName = QStringLiteral("QUILLOTRA.FDB"));
// Copies the database built at an older schema version (and edition) into
// `dir` (mode 0600) and attaches the copy as the owner. The versions on hand
// are those tests/support/versiondb builds; the test target depends on
// q_versiondbs.
db::Database attachVersionCopy(const TempDir &dir, int version, const QString &edition = QString());
// Copies the reference database into `dir` and attaches the copy as `user`.
db::Database attachReferenceCopy(const TempDir &dir, const QString &fileName = QStringLiteral("QUILLOTRA.FDB"),
                                 const QString &user = Owner);

// A DSQL statement with ":NAME" parameters; the rows of a SELECT are read.
void exec(db::Database database, const QString &sql, const QVariantMap &params = {});
// Texts sent unchanged (DDL, EXECUTE BLOCK), in one transaction.
void immediate(db::Database database, const QString &sql);
void immediate(db::Database database, const QStringList &sqls);
// Every row of a query, each as a list of values (NULL as an invalid QVariant).
QList<QVariantList> rows(db::Database database, const QString &sql, const QVariantMap &params = {});
// The first column of the first row; invalid when there is none.
QVariant scalar(db::Database database, const QString &sql, const QVariantMap &params = {});
// The first column of every row, as trimmed texts.
QStringList column(db::Database database, const QString &sql, const QVariantMap &params = {});
// Rows of `table` (a name as written in SQL) that satisfy `where`.
int count(db::Database database, const QString &table, const QString &where = QStringLiteral("1 = 1"));
// Whether a table or view of that (unquoted, upper-case) name exists.
bool tableExists(db::Database database, const QString &name);
// Inserts one row: the given columns over a default for every required
// column of the table (the tables of the data model), so a test names only
// the columns it cares about. A value may be an invalid QVariant for NULL.
// With modelTable the defaults are those of that table (for a load table).
void insert(db::Database database, const QString &table, const QVariantMap &values,
            const QString &modelTable = {});

// A fresh copy of the reference database attached for each test; the
// helpers above bound to it.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { database = attachReferenceCopy(dir, QStringLiteral("QUILLOTRA.FDB"), user()); }

    // The user the test attaches as.
    virtual QString user() const { return Owner; }

    void exec(const QString &sql, const QVariantMap &params = {}) { testsupport::exec(database, sql, params); }
    void immediate(const QString &sql) { testsupport::immediate(database, sql); }
    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {})
    {
        return testsupport::rows(database, sql, params);
    }
    QVariant scalar(const QString &sql, const QVariantMap &params = {})
    {
        return testsupport::scalar(database, sql, params);
    }
    QStringList column(const QString &sql, const QVariantMap &params = {})
    {
        return testsupport::column(database, sql, params);
    }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return testsupport::count(database, table, where);
    }
    bool tableExists(const QString &name) { return testsupport::tableExists(database, name); }
    void insert(const QString &table, const QVariantMap &values, const QString &modelTable = {})
    {
        testsupport::insert(database, table, values, modelTable);
    }

    TempDir dir;
    db::Database database;
};

// DatabaseTest run once as the owner and once as the system's database user:
// TEST_P tests of a fixture derived from it, instantiated with
// Q_TEST_FOR_EACH_USER(<fixture>).
class DatabaseTestForEachUser : public DatabaseTest, public ::testing::WithParamInterface<QString>
{
protected:
    QString user() const override { return GetParam(); }
};

} // namespace testsupport

#define Q_TEST_FOR_EACH_USER(fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Users, fixture, ::testing::Values(testsupport::Owner, testsupport::SystemUser), \
                             [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); })

// Readable values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isValid() ? v.toString().toStdString() + " (" + v.typeName() + ")" : std::string("NULL"));
}
