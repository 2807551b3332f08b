// The system's database user Z8DATABASE: the engine checks its rights also
// when embedded, and every update gives it what the schema's objects need.
// (The load and maintenance procedures run as this user in their own tests.)

#include "support/db/TestDatabase.h"
#include "foundation/db/Error.h"
#include "tools/schema/Schema.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Owner;
using testsupport::OwnerPassword;
using testsupport::SystemUser;

class SystemUserTest : public testsupport::DatabaseTest
{
protected:
    QString user() const override { return SystemUser; }

    // The owner's connection to the same copy.
    db::Database owner()
    {
        return db::Database::attach(dir.file(QStringLiteral("QUILLOTRA.FDB")), Owner, OwnerPassword);
    }

    QString error(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const db::Error &e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(SystemUserTest, AnObjectWithoutGrantsIsRefusedUntilTheFinalStepRuns)
{
    EXPECT_EQ(scalar("SELECT CURRENT_USER FROM RDB$DATABASE").toString().trimmed(), SystemUser);
    db::Database o = owner();
    testsupport::immediate(o, QStringList{"CREATE TABLE NOVA (A INTEGER)", "CREATE SEQUENCE GEN_NOVA",
                                          "CREATE EXCEPTION E_NOVA 'nova'",
                                          "CREATE PROCEDURE P_NOVA RETURNS (R INTEGER) AS "
                                          "BEGIN R = GEN_ID(GEN_NOVA, 1); SUSPEND; END"});
    EXPECT_TRUE(error("SELECT A FROM NOVA").contains("no permission")) << error("SELECT A FROM NOVA").toStdString();
    EXPECT_TRUE(error("SELECT R FROM P_NOVA").contains("no permission"));

    schema::applyFinal(o);
    // The new connection sees the rights granted meanwhile.
    database = db::Database();
    database = db::Database::attach(dir.file(QStringLiteral("QUILLOTRA.FDB")), SystemUser, OwnerPassword);
    exec("INSERT INTO NOVA (A) VALUES (1)");
    EXPECT_EQ(scalar("SELECT R FROM P_NOVA").toInt(), 1);
    EXPECT_EQ(scalar("SELECT GEN_ID(GEN_NOVA, 1) FROM RDB$DATABASE").toInt(), 2);
    EXPECT_TRUE(error("EXECUTE BLOCK AS BEGIN EXCEPTION E_NOVA; END").contains("nova"));
}

// What a load does at run time with metadata: load tables, merge procedures
// and export views, also those another user made.
TEST_F(SystemUserTest, MayCreateAlterAndDropLoadObjects)
{
    testsupport::immediate(owner(), QStringList{"CREATE TABLE TMP_DONO (A INTEGER NOT NULL)",
                                                "CREATE PROCEDURE SP_DONO AS BEGIN END",
                                                "CREATE VIEW V_DONO AS SELECT CODCATEGORIA FROM CATEGORIA"});
    immediate("CREATE TABLE TMP_MEU (A INTEGER NOT NULL)");
    immediate("ALTER TABLE TMP_DONO ADD PRIMARY KEY (A)");
    immediate("CREATE OR ALTER VIEW V_DONO AS SELECT CODCATEGORIA, NOMECATEGORIA FROM CATEGORIA");
    immediate("CREATE PROCEDURE SP_MEU AS BEGIN END");
    for (const char *drop : {"DROP VIEW V_DONO", "DROP PROCEDURE SP_DONO", "DROP PROCEDURE SP_MEU",
                             "DROP TABLE TMP_DONO", "DROP TABLE TMP_MEU"})
        immediate(drop);
    EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME IN ('TMP_DONO', 'TMP_MEU', 'V_DONO')"), 0);
    EXPECT_EQ(count("RDB$PROCEDURES", "RDB$PROCEDURE_NAME IN ('SP_DONO', 'SP_MEU')"), 0);
}

} // namespace
