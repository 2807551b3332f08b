// The command loop: which rows run for a stored version and an edition, in
// what order, one transaction each, the failure report and the stored version.

#include "support/db/TestDatabase.h"
#include "tools/schema/Schema.h"

#include <gtest/gtest.h>

#include <QDate>


namespace {

using testsupport::column;
using testsupport::exec;
using testsupport::immediate;
using testsupport::insert;
using testsupport::rows;
using testsupport::scalar;

// Runs the schema update on disposable database copies set to a chosen stored version and compares
// the result structure, the version kept in the database and the tables or data left behind.
// Expected row counts come from the command table itself through two small helpers, with fixed row
// numbers as a cross-check. The fixtures attach the copy and, where a test is about data, load it
// at the old version before any update runs. Several tests call the update twice on one copy, so
// the state left by the first call is the input of the second.
const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");

// The last row of the table.
int lastRow()
{
    // The size serves as a row number because the rows are numbered from 1 without gaps, which the
    // first test below checks.
    return int(schema::commandRows().size());
}

// Restates the selection rule apart from the code under test. There is no upper limit, so a run
// that stops at a target is counted as a difference: the rows from 11 up to 21 are rowsToRun(11)
// minus rowsToRun(21). Texts are not looked at, so the count matches rowsRun only while no row of
// the table has an empty text.
int rowsToRun(int fromVersion, const QString &edition)
{
    int n = 0;
    for (const schema::CommandRow &r : schema::commandRows())
        if (r.version > fromVersion && (QString(r.scope) == "TODAS" || edition.compare(r.scope, Qt::CaseInsensitive) == 0))
            ++n;
    return n;
}

class SchemaApplierTest : public ::testing::Test
{
protected:
    // Declared in the base class, so it outlives a database held by a derived fixture or by a test
    // body; the connection object goes before the directory its file lies in.
    testsupport::TempDir dir;
};

// Starts from a database at version 27.
class SchemaFromVersion27Test : public SchemaApplierTest
{
protected:
    void SetUp() override
    {
        // No edition is named here, and the tests on this fixture update with an empty one, so
        // they depend on the rows for all editions alone.
        database = testsupport::attachVersionCopy(dir, 27);
    }
    db::Database database;
};

TEST_F(SchemaApplierTest, TheTableHasItsRowsInVersionOrder)
{
    const auto rows = schema::commandRows();
    // Fatal on a mismatch, since rows.back() below needs a table that is not empty. Adding a
    // command means raising this number.
    ASSERT_EQ(rows.size(), 624u);
    int scoped = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Index 0 holds row 1, so row 285 sits at index 284. The failure report and the progress
        // callback use these numbers.
        EXPECT_EQ(rows[i].row, int(i) + 1);
        EXPECT_FALSE(QString::fromUtf8(rows[i].sql).trimmed().isEmpty()) << rows[i].row;
        if (QString(rows[i].scope) != "TODAS") {
            EXPECT_EQ(QString(rows[i].scope), QStringLiteral("VANTORIM"));
            EXPECT_TRUE(rows[i].row >= 285 && rows[i].row <= 287) << rows[i].row;
            ++scoped;
        }
    }
    // Three scoped rows, each within 285 to 287 and each with its own number, can only be exactly
    // those three. The test for other editions subtracts the same 3.
    EXPECT_EQ(scoped, 3);
    // Ties the constant to the table: raising the current version without a closing row of that
    // version fails here, and so does the reverse.
    EXPECT_EQ(rows.back().version, schema::CurrentVersion);
}

TEST_F(SchemaApplierTest, AtTheCurrentVersionNothingRuns)
{
    db::Database database = testsupport::attachReferenceCopy(dir);
    int calls = 0;
    const schema::ApplyResult r = schema::applyCommands(database, "VANTORIM", schema::CurrentVersion,
                                                        [&](int) { ++calls; });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rowsRun, 0);
    // With nothing to run the callback stays silent, while a run that has work reports skipped
    // rows as well, as the test from version 17 shows.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.storedVersion, schema::CurrentVersion);
    EXPECT_EQ(schema::storedVersion(database), schema::CurrentVersion);
}

// The placeholder rows and the database user's rights come back on every
// run, also where no row runs, and a second run adds nothing.
TEST_F(SchemaApplierTest, TheFinalStepRepairsAnUpToDateDatabase)
{
    db::Database database = testsupport::attachReferenceCopy(dir);
    // Takes away one right of each kind the final step must give back: table, procedure, generator
    // and the right to create tables. SIMILAR is quoted because it is a reserved word in Firebird.
    immediate(database, QStringList{"REVOKE ALL ON UNIDADEVENDA FROM Z8DATABASE",
                                    "REVOKE EXECUTE ON PROCEDURE BUSCA_DESCONTO FROM Z8DATABASE",
                                    "REVOKE USAGE ON GENERATOR GEN_PEDIDOPK FROM Z8DATABASE",
                                    "REVOKE CREATE TABLE FROM USER Z8DATABASE",
                                    "DELETE FROM \"SIMILAR\" WHERE CODSIMILAR = -1"});
    const QString rights = "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'Z8DATABASE'";
    // Counted after the revokes, so the difference measured later is what the final step granted.
    const int before = scalar(database, rights).toInt();
    schema::ApplyResult r = schema::applyCommands(database, "VANTORIM");
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    EXPECT_EQ(r.rowsRun, 0);
    const int after = scalar(database, rights).toInt();
    // The engine keeps one row per single privilege. ALL on a table makes five (select, insert,
    // update, delete, references); execute, usage and create table add one each, so 8 rows return.
    EXPECT_EQ(after, before + 5 + 1 + 1 + 1);
    EXPECT_EQ(rows(database, "SELECT CODSIMILAR, DESCRICAO, CODSIMILARFORNEC FROM \"SIMILAR\""),
              QList<QVariantList>({{-1, "Nenhum", "-1"}}));
    // The second run finds everything in place. Rights and placeholder must keep their counts, so
    // the final step has to be repeatable without adding duplicates.
    r = schema::applyCommands(database, "VANTORIM");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(scalar(database, rights).toInt(), after);
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM \"SIMILAR\"").toInt(), 1);
}

TEST_F(SchemaApplierTest, FromVersion17OnlyTheNewerRowsRun)
{
    db::Database database = testsupport::attachVersionCopy(dir, 17, "VANTORIM");
    ASSERT_EQ(schema::storedVersion(database), 17);
    QList<int> progress;
    const schema::ApplyResult r = schema::applyCommands(database, "VANTORIM", schema::CurrentVersion,
                                                        [&](int row) { progress << row; });
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    // Rows 304 to the last: the edition's own rows (version 15) are older than the stored version.
    EXPECT_EQ(r.rowsRun, lastRow() - 303);
    // The same number reached by the selection rule instead of a fixed row. With 624 rows both
    // give 321, and a row inserted at the wrong version makes them differ.
    EXPECT_EQ(r.rowsRun, rowsToRun(17, "VANTORIM"));
    EXPECT_EQ(r.fromVersion, 17);
    EXPECT_EQ(r.storedVersion, schema::CurrentVersion);
    EXPECT_EQ(schema::storedVersion(database), schema::CurrentVersion);
    // The callback is told of skipped rows too: 624 calls for 321 rows run. The check is fatal
    // because first() and last() need a filled list.
    ASSERT_EQ(progress.size(), lastRow());
    EXPECT_EQ(progress.first(), 1);
    EXPECT_EQ(progress.last(), lastRow());
}

TEST_F(SchemaFromVersion27Test, TheVersion28TableAndItsIndexesAreCreated)
{
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                               "'PRODUTOS_OUTRA_CONDICAO_SAP'").toInt(), 0);
    // A null edition matches no named scope, so just the rows for all editions qualify.
    const schema::ApplyResult r = schema::applyCommands(database, QString());
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    // The first row newer than version 27 is 522, which leaves rows 522 to 624, 103 in all.
    EXPECT_EQ(r.rowsRun, lastRow() - 521);
    // System names are stored padded with blanks, hence TRIM; the sort makes the list comparable
    // whatever order the indexes were created in.
    EXPECT_EQ(column(database, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                               "WHERE RDB$RELATION_NAME = 'PRODUTOS_OUTRA_CONDICAO_SAP' ORDER BY 1"),
              QStringList({"PRODUTOS_OUTRA_CONDICAO_SAP_DE", "PRODUTOS_OUTRA_CONDICAO_SAP_FC",
                           "PRODUTOS_OUTRA_CONDICAO_SAP_GR", "PRODUTOS_OUTRA_CONDICAO_SAP_P",
                           "PRODUTOS_OUTRA_CONDICAO_SAP_PR"}));
}

TEST_F(SchemaFromVersion27Test, AFailingRowStopsTheRunAndKeepsTheRowsBeforeIt)
{
    // Row 528 creates this procedure; having it already makes that row fail.
    immediate(database, "CREATE PROCEDURE CARREGA_PRODUTOS_CONDICAO AS BEGIN END");
    QList<int> progress;
    schema::ApplyResult r = schema::applyCommands(database, QString(), schema::CurrentVersion,
                                                  [&](int row) { progress << row; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedRow, 528);
    EXPECT_EQ(r.error, QStringLiteral("COMANDO[528]"));
    EXPECT_FALSE(r.engineMessage.isEmpty());
    // Rows 522 to 527 ran before the failure. The failing row is not counted.
    EXPECT_EQ(r.rowsRun, 6);
    // A row is reported after it has succeeded, so the last number seen is the one before the
    // failing row.
    EXPECT_EQ(progress.last(), 527);
    // Committed rows do not move the stored version when the run fails. It stays at 27, which
    // decides where the next run begins.
    EXPECT_EQ(r.storedVersion, 27);
    EXPECT_EQ(schema::storedVersion(database), 27);
    // Rows 522 to 527 stay committed.
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM RDB$INDICES "
                               "WHERE RDB$RELATION_NAME = 'PRODUTOS_OUTRA_CONDICAO_SAP'").toInt(), 5);

    // The next run starts again from version 27 and now stops at the table.
    immediate(database, "DROP PROCEDURE CARREGA_PRODUTOS_CONDICAO");
    r = schema::applyCommands(database, QString());
    // The rows kept from the first run are not recognised as done. Row 522 tries to create its
    // table again and fails, so removing the cause of the first failure is not enough to resume.
    EXPECT_EQ(r.error, QStringLiteral("COMANDO[522]"));
    EXPECT_EQ(r.rowsRun, 0);
    EXPECT_EQ(schema::storedVersion(database), 27);
}

// A database installed at version 31 ages a billing type without a
// deactivation date out; the update to version 32 mends the procedures.
TEST_F(SchemaFromVersion27Test, Version32KeepsRowsWithoutADate)
{
    // Stopping at 31 gives the procedures as they were before the change, and the stored 31 makes
    // the later call run just the newer rows.
    ASSERT_TRUE(schema::applyCommands(database, QString(), 31).ok);
    insert(database, "PRAZOVALIDADEITEM", {{"CODPRAZOVALIDADEITEM", 1}, {"NUMDIASTIPOFATURAMENTO", 30}});
    // Returns 1 if the procedure kept the billing type and 0 if it removed it. The table is
    // emptied before returning because each call inserts the same code again and must count from
    // nothing.
    const auto retention = [&](const char *procedure) {
        // The date 1900-01-01 stands for no deactivation. Read as a real date it lies far beyond
        // the 30 days set above, so a procedure that does not treat it specially deletes the row.
        insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}, {"DATADESATIVACAO", QDate(1900, 1, 1)}});
        exec(database, QStringLiteral("EXECUTE PROCEDURE %1").arg(QString::fromLatin1(procedure)));
        const int left = scalar(database, "SELECT COUNT(*) FROM TIPOFATURAMENTO WHERE CODTIPOFATURAMENTO = 1").toInt();
        exec(database, "DELETE FROM TIPOFATURAMENTO");
        return left;
    };
    // Confirms the old behaviour first. Without it, the 1 expected after the update could come
    // from a procedure that removes nothing.
    for (const char *procedure : {"REMOCAO_PARAMETRIZADA", "REMOCAO_PARAMETRIZADA_SAP"})
        EXPECT_EQ(retention(procedure), 0) << procedure;

    const schema::ApplyResult r = schema::applyCommands(database, QString());
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    EXPECT_EQ(r.fromVersion, 31);
    EXPECT_EQ(r.storedVersion, schema::CurrentVersion);
    for (const char *procedure : {"REMOCAO_PARAMETRIZADA", "REMOCAO_PARAMETRIZADA_SAP"})
        EXPECT_EQ(retention(procedure), 1) << procedure;
}

TEST_F(SchemaApplierTest, ScopeVersionAndEmptyTextsDecideWhichRowsRun)
{
    db::Database database = testsupport::attachVersionCopy(dir, 0);
    EXPECT_EQ(schema::storedVersion(database), 0);
    // A small table passed in place of the built-in one, with one row for each reason to run or to
    // skip.
    const schema::CommandRow rows[] = {
        {1, 1, "TODAS", ""},
        {2, 1, "TODAS", "CREATE TABLE T_TODAS (A INTEGER)"},
        {3, 1, "VANTORIM", "CREATE TABLE T_VANTORIM (A INTEGER)"},
        {4, 1, "OUTRA", "CREATE TABLE T_OUTRA (A INTEGER)"},
        {5, 2, "TODAS", "CREATE TABLE T_VERSAO2 (A INTEGER)"},
    };
    QList<int> progress;
    // The edition is given in lower case and must still match the scope VANTORIM. Target 1 shuts
    // out row 5.
    const schema::ApplyResult r = schema::applyCommands(database, "vantorim", 1,
                                                        [&](int row) { progress << row; }, rows);
    ASSERT_TRUE(r.ok) << r.engineMessage.toStdString();
    // Rows 2 and 3 count. Row 1 has no text, row 4 belongs to another edition and row 5 is above
    // the target, yet all five are reported as progress.
    EXPECT_EQ(r.rowsRun, 2);
    EXPECT_EQ(progress, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(column(database, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                               "WHERE RDB$RELATION_NAME STARTING WITH 'T_' ORDER BY 1"),
              QStringList({"T_TODAS", "T_VANTORIM"}));
    // The target is stored, not the highest version found in the table, which is 2.
    EXPECT_EQ(schema::storedVersion(database), 1);
}

TEST_F(SchemaApplierTest, ADatabaseWithoutItsVersionRowIsNotTouched)
{
    db::Database database = testsupport::attachVersionCopy(dir, 0);
    // Without this row the starting version is unknown, and the run must give up before its first
    // command instead of assuming version 0.
    exec(database, "DELETE FROM VERSAOFDB");
    const schema::ApplyResult r = schema::applyCommands(database, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rowsRun, 0);
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                               "'DESCONTOPRAZO'").toInt(), 0);
}

// Data loaded at version 11 through the rows that change it: the NOT NULL
// granularity, the stock unit of existing products, the text product line,
// the edition's copy of discounts into term discounts and the wider price
// factor of version 22.
class SchemaDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = testsupport::attachVersionCopy(dir, 11);
        insert(database, "CATEGORIA", {{"CODCATEGORIA", 1}});
        insert(database, "LABORATORIO", {{"CODLABORATORIO", 1}});
        // The line is a number at this version and is read back as text at the end; product 2
        // leaves it null to show that null survives the conversion.
        insert(database, "PRODUTO", {{"CODPRODUTO", 1}, {"CODLINHA", 7}});
        insert(database, "PRODUTO", {{"CODPRODUTO", 2}});
        insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
        insert(database, "FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}});
        // A discount with a term of the same distributor code, and one without.
        insert(database, "DESCONTO", {{"CODDESCONTO", 10}, {"CODDESCONTOFORNEC", "X1"}, {"PRIORIDADE", 3},
                                               {"DESCONTO", 5}, {"GRANULARIDADE", 2}});
        insert(database, "DESCONTO", {{"CODDESCONTO", 11}, {"CODDESCONTOFORNEC", "X2"},
                                               {"GRANULARIDADE", QVariant()}});
        // Linked to discount 10 through the distributor code X1, not through its own key 20.
        insert(database, "PRAZO", {{"CODPRAZO", 20}, {"CODPRAZOFORNEC", "X1"}, {"PRAZOINICIAL", 28},
                                            {"INTERVALO", 14}, {"TOTALPARCELAS", 3}, {"TIPOPRAZO", 2}});
        insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 30}, {"CODDESCONTO", 10},
                                                       {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 1}});
        insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 31}, {"CODDESCONTO", 11},
                                                       {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 1}});
        insert(database, "ITEMDESCONTO", {{"CODITEMDESCONTO", 40}, {"CODDESCONTO", 10}, {"CODPRODUTO", 1},
                                                   {"DESCONTO", 7}});
        insert(database, "ITEMPRAZO", {{"CODITEMPRAZO", 50}, {"CODPRAZO", 20}, {"CODPRODUTO", 1}, {"PRAZO", 42}});
        // Sets the starting point once the data is in, so the first update begins with the rows of
        // version 12.
        exec(database, "UPDATE VERSAOFDB SET VERSAO = 11");
    }

    testsupport::TempDir dir;
    db::Database database;
};

TEST_F(SchemaDataTest, TheEditionRowsCopyDiscountsIntoTermDiscounts)
{
    // Halts just before version 22, so that price factors can be stored in the old column and then
    // carried through its change.
    schema::ApplyResult r = schema::applyCommands(database, "VANTORIM", 21);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    EXPECT_EQ(r.rowsRun, rowsToRun(11, "VANTORIM") - rowsToRun(21, "VANTORIM"));
    // A price factor with four decimals must survive version 22.
    insert(database, "CLIENTE", {{"CODCLIENTE", 1}});
    insert(database, "PEDIDO", {{"CODPEDIDO", 1}});
    insert(database, "UNIDADEVENDA", {{"CODUNIDADEVENDA", 1}, {"CODUNIDADEESTOQUE", -1},
                                               {"FATORPRECO", QStringLiteral("1.25")}});
    insert(database, "ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODUNIDADEVENDA", 1},
                                             {"FATORPRECO", QStringLiteral("2.50")}});
    r = schema::applyCommands(database, "VANTORIM");
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();

    // Discount 10 and term 20 merge into one row that keeps key 10: value 5.00, granularity 2 and
    // priority 3 from the discount, interval 14, first term 28, type 2 and 3 instalments from the
    // term. Discount 11 finds no term with X2 and gives no row.
    EXPECT_EQ(rows(database, "SELECT CODDESCONTOPRAZO, CODDESCONTOPRAZOFORNEC, CAST(DESCONTO AS VARCHAR(10)), "
                             "INTERVALO, PRAZOINICIAL, TIPOPRAZO, TOTALPARCELAS, GRANULARIDADE, PRIORIDADE "
                             "FROM DESCONTOPRAZO"),
              QList<QVariantList>({{10, "X1", "5.00", 14, 28, 2, 3, 2, 3}}));
    EXPECT_EQ(rows(database, "SELECT CODPESQUISADESCONTOPRAZO, CODDESCONTOPRAZO FROM PESQUISADESCONTOPRAZO"),
              QList<QVariantList>({{30, 10}}));
    // The item is joined in the same way: 7.00 comes from the discount's item and 42 from the
    // term's item for product 1.
    EXPECT_EQ(rows(database, "SELECT CODITEMDESCONTOPRAZO, CODDESCONTOPRAZO, CODPRODUTO, "
                             "CAST(DESCONTO AS VARCHAR(10)), PRAZO FROM ITEMDESCONTOPRAZO"),
              QList<QVariantList>({{40, 10, 1, "7.00", 42}}));

    // The null granularity of discount 11 becomes 0, while the 2 of discount 10 is left alone.
    EXPECT_EQ(column(database, "SELECT GRANULARIDADE FROM DESCONTO ORDER BY CODDESCONTO"),
              QStringList({"2", "0"}));
    // Joining text with null gives null, so the missing line is shown as a dash. Both products
    // received stock unit -1.
    EXPECT_EQ(column(database, "SELECT CODUNIDADEESTOQUE || '/' || COALESCE(CODLINHA, '-') FROM PRODUTO "
                               "ORDER BY CODPRODUTO"),
              QStringList({"-1/7", "-1/-"}));
    EXPECT_EQ(column(database, "SELECT CAST(FATORPRECO AS VARCHAR(20)) FROM UNIDADEVENDA UNION ALL "
                               "SELECT CAST(FATORPRECO AS VARCHAR(20)) FROM ITEMPEDIDO"),
              QStringList({"1.2500", "2.5000"}));
    // The rebuilt columns keep their place among the others.
    EXPECT_EQ(column(database, "SELECT TRIM(RDB$RELATION_NAME) || ' ' || RDB$FIELD_POSITION FROM "
                               "RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'FATORPRECO' ORDER BY 1"),
              QStringList({"ITEMPEDIDO 13", "UNIDADEVENDA 8"}));
}

TEST_F(SchemaDataTest, OtherEditionsSkipTheEditionRows)
{
    const schema::ApplyResult r = schema::applyCommands(database, "OUTRA");
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.engineMessage.toStdString();
    // Counts the run for VANTORIM and takes off its three own rows, which are of version 15 and
    // therefore newer than 11.
    EXPECT_EQ(r.rowsRun, rowsToRun(11, "VANTORIM") - 3);
    // The table exists but stays empty, since the rows that copy into it belong to the other
    // edition.
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM DESCONTOPRAZO").toInt(), 0);
    EXPECT_EQ(scalar(database, "SELECT COUNT(*) FROM ITEMDESCONTOPRAZO").toInt(), 0);
}

} // namespace
