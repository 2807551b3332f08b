#pragma once

#include "foundation/db/Db.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace dbtest {

inline const QString User = testsupport::Owner;
inline const QString Password = testsupport::OwnerPassword;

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
    void exec(const QString &sql) { testsupport::immediate(database, sql); }

    testsupport::TempDir dir;
    QString path;
    db::Database database;
};

} // namespace dbtest
