#pragma once

#include "foundation/db/Db.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace dbtest {

inline const QString User = QStringLiteral("SYSDBA");
inline const QString Password = QStringLiteral("masterkey");

// A fresh database file in its own temporary folder for each test.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("test.fdb"));
        database = db::Database::create(path, User, Password);
    }

    // Runs DDL (or any text) in its own committed transaction.
    void exec(const QString &sql)
    {
        db::Transaction tr(database);
        database.executeImmediate(sql, tr);
        tr.commit();
    }

    testsupport::TempDir dir;
    QString path;
    db::Database database;
};

} // namespace dbtest
