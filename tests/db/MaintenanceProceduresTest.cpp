// Removal of old records, keyed removal, activation state, relationships,
// the dump helpers and the pricing procedures still without bodies; each run
// as the owner and as the system's database user Z8DATABASE.

#include "support/db/TestDatabase.h"
#include "foundation/db/Error.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

// Checks the procedures that delete aged, marked or named rows, set the activation state of
// products, list foreign keys and build the dump views. The removal tests share one pattern:
// insert rows on both sides of a rule, run the procedure and compare the keys that survive. The
// day limits live in a table that the removal procedures read when they run, so a test must store
// them first or nothing is aged out. The dates kept in the fixture lie 40 and 5 days back, on
// either side of the 30 days the tests use.
class MaintenanceProceduresTest : public testsupport::DatabaseTestForEachUser
{
protected:
    void SetUp() override
    {
        DatabaseTestForEachUser::SetUp();
        // Parent rows shared by the tests. They count towards the totals: the dump statistics
        // include them, and the keyed removal test starts its own categories at 2 because key 1 is
        // taken here.
        insert("CATEGORIA", {{"CODCATEGORIA", 1}});
        insert("LABORATORIO", {{"CODLABORATORIO", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 1}});
    }
    // Table and column names cannot be bound as parameters, so they are put into the text. Sorting
    // is done by the database on the numeric key, before the values become strings, so "-1" comes
    // ahead of "2" and 10 would follow 9.
    QStringList keys(const QString &table, const QString &key)
    {
        return column(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(key, table));
    }
    // One row with key 1 holds the limits for titles, returns, orders, purchase modes, billing
    // types and products, here all the same. A test that needs it twice has to empty the table
    // first, as the loop over both procedures does.
    void retention(int days)
    {
        insert("PRAZOVALIDADEITEM", {{"CODPRAZOVALIDADEITEM", 1}, {"NUMDIASTITULO", days},
                                               {"NUMDIASRETORNO", days}, {"NUMDIASPEDIDO", days},
                                               {"NUMDIASFORMADECOMPRA", days}, {"NUMDIASTIPOFATURAMENTO", days},
                                               {"NUMDIASPRODUTO", days}});
    }

    const QDate today = QDate::currentDate();
    const QDateTime old = QDateTime(QDate::currentDate().addDays(-40), QTime(10, 0));
    const QDateTime recent = QDateTime::currentDateTime().addDays(-5);
};

Q_TEST_FOR_EACH_USER(MaintenanceProceduresTest);

TEST_P(MaintenanceProceduresTest, OldRecordsGoOnceTheyAreUnused)
{
    retention(30);
    // Billing type 2 is named by an order and a return and stays; type 1 is named by nothing and
    // goes, though both were deactivated on the same day.
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}, {"DATADESATIVACAO", today.addDays(-40)}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}, {"DATADESATIVACAO", today.addDays(-40)}});
    // All three modes ended 40 days ago. Mode 1 is unused and goes, mode 2 is held by an order and
    // a return, and mode 3 by the client's payment condition set just below.
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"DATAFINAL", today.addDays(-40)}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 2}, {"DATAFINAL", today.addDays(-40)}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 3}, {"DATAFINAL", today.addDays(-40)}});
    exec("UPDATE CLIENTE SET CONDICAOPAGAMENTO = 3");
    // Product 1: deactivated long ago and unused; 2: used by an order item; 3: active.
    insert("PRODUTO", {{"CODPRODUTO", 1}, {"DATADESATIVACAO", today.addDays(-40)}});
    insert("PRODUTO", {{"CODPRODUTO", 2}, {"DATADESATIVACAO", today.addDays(-40)}});
    insert("PRODUTO", {{"CODPRODUTO", 3}, {"DATADESATIVACAO", today.addDays(10)}});
    // Order 1 is old and answered, 2 old and unanswered, 3 recent.
    insert("PEDIDO", {{"CODPEDIDO", 1}, {"DATAATUALIZACAO", old}, {"CODFORMACOMPRA", 2},
                                {"CODTIPOFATURAMENTO", 2}});
    insert("PEDIDO", {{"CODPEDIDO", 2}, {"DATAATUALIZACAO", old}});
    insert("PEDIDO", {{"CODPEDIDO", 3}, {"DATAATUALIZACAO", recent}, {"CODFORMACOMPRA", 2},
                                {"CODTIPOFATURAMENTO", 2}});
    insert("ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 3}, {"CODPRODUTO", 2}});
    // This recent return is what keeps order 1, which is itself past the limit. Order 2 is just as
    // old but has no return, so it goes.
    insert("RETORNO", {{"CODRETORNO", 1}, {"CODPEDIDO", 1}, {"DATAATUALIZACAO", recent},
                                 {"CODFORMACOMPRA", 2}, {"CODTIPOFATURAMENTO", 2}});
    // The reverse case: the return is old and goes, while its order 3 is recent and stays. A
    // return's age is judged by its own date, not by that of its order.
    insert("RETORNO", {{"CODRETORNO", 2}, {"CODPEDIDO", 3}, {"DATAATUALIZACAO", old}});
    insert("TITULO", {{"CODTITULO", 1}, {"DATAATUALIZACAO", old}});
    insert("TITULO", {{"CODTITULO", 2}, {"DATAATUALIZACAO", recent}});

    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA");
    EXPECT_EQ(keys("TITULO", "CODTITULO"), QStringList({"2"}));
    EXPECT_EQ(keys("RETORNO", "CODRETORNO"), QStringList({"1"}));
    EXPECT_EQ(keys("PEDIDO", "CODPEDIDO"), QStringList({"1", "3"}));
    EXPECT_EQ(keys("FORMADECOMPRA", "CODFORMADECOMPRA"), QStringList({"2", "3"}));
    EXPECT_EQ(keys("TIPOFATURAMENTO", "CODTIPOFATURAMENTO"), QStringList({"2"}));
    // Product 2 is past its date but is still named by the item of order 3, which survives.
    // Product 3 has a deactivation date ten days ahead.
    EXPECT_EQ(keys("PRODUTO", "CODPRODUTO"), QStringList({"2", "3"}));
}

TEST_P(MaintenanceProceduresTest, NoRetentionOrZeroKeepsEverything)
{
    insert("TITULO", {{"CODTITULO", 1}, {"DATAATUALIZACAO", old}});
    // At this point no limits are stored at all, and the 40-day-old title must still be there
    // afterwards.
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA");
    // Zero means no limit. Read as zero days, it would remove everything dated before today.
    retention(0);
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA");
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA_SAP");
    EXPECT_EQ(keys("TITULO", "CODTITULO"), QStringList({"1"}));
}

TEST_P(MaintenanceProceduresTest, UnitsMarkedRemovedGoWhenUnused)
{
    // No limits are stored in this test, so these rows go by their removed mark alone. Unit 5 is
    // unused and goes, 6 is still needed by a sales unit that stays, and 7 is not marked.
    insert("UNIDADEESTOQUE", {{"CODUNIDADEESTOQUE", 5}, {"REMOVIDO", 1}});
    insert("UNIDADEESTOQUE", {{"CODUNIDADEESTOQUE", 6}, {"REMOVIDO", 1}});
    insert("UNIDADEESTOQUE", {{"CODUNIDADEESTOQUE", 7}, {"REMOVIDO", 0}});
    insert("UNIDADEVENDA", {{"CODUNIDADEVENDA", 1}, {"CODUNIDADEESTOQUE", 6}, {"REMOVIDO", 1}});
    insert("UNIDADEVENDA", {{"CODUNIDADEVENDA", 2}, {"CODUNIDADEESTOQUE", 6}, {"REMOVIDO", 1}});
    insert("UNIDADEVENDA", {{"CODUNIDADEVENDA", -1}, {"CODUNIDADEESTOQUE", 6}, {"REMOVIDO", 1}});
    insert("PRODUTO", {{"CODPRODUTO", 1}});
    insert("PEDIDO", {{"CODPEDIDO", 1}});
    insert("ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODUNIDADEVENDA", 2}});
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA_SAP");
    // Sales unit 1 is unused and goes, while 2 is held by the order item. The edition variant
    // spares -1, even though it is marked and unused.
    EXPECT_EQ(keys("UNIDADEVENDA", "CODUNIDADEVENDA"), QStringList({"-1", "2"}));
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA");
    // The general procedure makes no exception for sales unit -1 and removes it. Stock unit -1,
    // which this test never inserted, is left in place.
    EXPECT_EQ(keys("UNIDADEVENDA", "CODUNIDADEVENDA"), QStringList({"2"}));
    EXPECT_EQ(keys("UNIDADEESTOQUE", "CODUNIDADEESTOQUE"), QStringList({"-1", "6", "7"}));
}

TEST_P(MaintenanceProceduresTest, TheEditionVariantKeepsWhatItsTablesName)
{
    retention(30);
    // The modes end 100 days from now but were last changed 40 days ago. They are past the limit
    // only because this variant looks at the last change, so just the references below can save
    // them.
    for (int i = 1; i <= 3; ++i)
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", i}, {"DATAATUALIZACAO", old},
                                           {"DATAFINAL", today.addDays(100)}});
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert("PRAZO", {{"CODPRAZO", 1}});
    // Mode 2 is held by the client's list of modes and mode 3 by the term search below. Mode 1 has
    // no reference and is the only one to go.
    insert("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 2}});
    insert("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", 1}, {"CODFORMADECOMPRA", 3}, {"CODTIPOFATURAMENTO", 1},
                                       {"CODPRAZO", 1}}, "PESQUISAPRAZO");
    // Products: only those marked removed go, and not while a price table names them.
    insert("PRODUTO", {{"CODPRODUTO", 1}, {"REMOVIDO", 1}, {"DATADESATIVACAO", today.addDays(-40)}});
    insert("PRODUTO", {{"CODPRODUTO", 2}, {"REMOVIDO", 0}, {"DATADESATIVACAO", today.addDays(-40)}});
    insert("PRODUTO", {{"CODPRODUTO", 3}, {"REMOVIDO", 1}, {"DATADESATIVACAO", today.addDays(-40)}});
    // Product 3 is marked removed and long deactivated, exactly like product 1; this price row is
    // the only difference and is what keeps it.
    insert("A911", {{"CODA911", 1}, {"CODPRODUTO", 3}, {"CTGLISTAPRECO", "P1"}, {"MONTANTE", 10}});
    exec("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA_SAP");
    EXPECT_EQ(keys("FORMADECOMPRA", "CODFORMADECOMPRA"), QStringList({"2", "3"}));
    EXPECT_EQ(keys("PRODUTO", "CODPRODUTO"), QStringList({"2", "3"}));
}

// 01/01/1900 (or earlier) and NULL are "no date": billing types, products
// and purchase modes without a deactivation or end date, and records without
// a change date, stay however long the retention; a real old date goes.
TEST_P(MaintenanceProceduresTest, RowsWithoutADateAreNeverAgedOut)
{
    const QDate noDate(1900, 1, 1);
    const QDate zeroDate(1899, 12, 30);
    const QDateTime noTime(noDate, QTime(0, 0));
    const struct
    {
        const char *procedure;
        QStringList modes; // the edition variant ages modes by their last change
    } cases[] = {
        {"REMOCAO_PARAMETRIZADA", {"1", "4"}},
        {"REMOCAO_PARAMETRIZADA_SAP", {"1", "2", "4"}},
    };
    // Both procedures run against the same database within one test, and each pass inserts the
    // same keys again. Hence the limits are cleared at the start of a pass and the other rows at
    // its end.
    for (const auto &c : cases) {
        exec("DELETE FROM PRAZOVALIDADEITEM");
        retention(30);
        // 1: no date, 2: NULL, 3: long ago, 4: before 01/01/1900.
        const QVariant dates[] = {noDate, QVariant(), today.addDays(-40), zeroDate};
        // Products are marked removed because the edition variant deletes no others; with the mark
        // set, the date alone decides in both passes. Only row 3 has a real old date.
        for (int i = 1; i <= 4; ++i) {
            insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", i}, {"DATADESATIVACAO", dates[i - 1]}});
            insert("PRODUTO", {{"CODPRODUTO", i}, {"REMOVIDO", 1}, {"DATADESATIVACAO", dates[i - 1]}});
        }
        // Modes: 1 never ends; 2 ended long ago, never changed; 3 ended and
        // changed long ago; 4 never ends, never changed.
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"DATAFINAL", noDate}, {"DATAATUALIZACAO", old}});
        // Mode 2 is where the procedures differ. The general one goes by the end date, 40 days
        // ago, and removes it; the edition variant goes by the last change, which is "no date",
        // and keeps it.
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 2}, {"DATAFINAL", today.addDays(-40)}, {"DATAATUALIZACAO", noTime}});
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 3}, {"DATAFINAL", today.addDays(-40)}, {"DATAATUALIZACAO", old}});
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 4}, {"DATAFINAL", noDate}, {"DATAATUALIZACAO", noTime}});
        // Row 1 has no change date and row 2 is 40 days old. Both returns belong to order 1, so
        // nothing holds order 2 and it goes by its age.
        for (int i = 1; i <= 2; ++i) {
            const QVariant when = i == 1 ? QVariant(noTime) : QVariant(old);
            insert("TITULO", {{"CODTITULO", i}, {"DATAATUALIZACAO", when}});
            insert("PEDIDO", {{"CODPEDIDO", i}, {"DATAATUALIZACAO", when}});
            insert("RETORNO", {{"CODRETORNO", i}, {"CODPEDIDO", 1}, {"DATAATUALIZACAO", when}});
        }

        exec(QStringLiteral("EXECUTE PROCEDURE %1").arg(QString::fromLatin1(c.procedure)));
        EXPECT_EQ(keys("TIPOFATURAMENTO", "CODTIPOFATURAMENTO"), QStringList({"1", "2", "4"})) << c.procedure;
        EXPECT_EQ(keys("PRODUTO", "CODPRODUTO"), QStringList({"1", "2", "4"})) << c.procedure;
        EXPECT_EQ(keys("FORMADECOMPRA", "CODFORMADECOMPRA"), c.modes) << c.procedure;
        // In these three tables the key column is COD plus the table name, for example CODTITULO,
        // so one loop can check them all.
        for (const char *table : {"TITULO", "RETORNO", "PEDIDO"})
            EXPECT_EQ(keys(QString::fromLatin1(table), QStringLiteral("COD") + QString::fromLatin1(table)),
                      QStringList({"1"})) << c.procedure << ' ' << table;
        // Tables that refer to others are emptied before those they refer to, such as returns
        // before orders and orders before modes and billing types.
        for (const char *table : {"TITULO", "RETORNO", "PEDIDO", "FORMADECOMPRA", "TIPOFATURAMENTO", "PRODUTO"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    }
}

TEST_P(MaintenanceProceduresTest, KeyedRemovalRefusesHostileInput)
{
    for (int i = 1; i <= 4; ++i)
        insert("CATEGORIA", {{"CODCATEGORIA", i + 1}});
    // The accepted form: a lower-case table name and a space after the comma still remove keys 2
    // and 3.
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('categoria', '2, 3')");
    EXPECT_EQ(keys("CATEGORIA", "CODCATEGORIA"), QStringList({"1", "4", "5"}));
    // A key list that is not made of plain numbers is dropped as a whole and without an error.
    // Even key 4 at its head is not removed, as the check further down shows.
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('CATEGORIA', '4 OR 1=1')");
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('CATEGORIA', '4); DELETE FROM CATEGORIA; --')");
    // This name has 28 characters and reaches the procedure, which has to ignore it by itself. The
    // one in the next call has 32 and does not fit.
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('CATEGORIA;DELETE FROM PEDIDO', '4')");
    // A name longer than a table name can be is refused by the parameter itself.
    EXPECT_THROW(exec("EXECUTE PROCEDURE REMOVEREGISTROS('CATEGORIA; DELETE FROM CATEGORIA', '4')"),
                 db::Error);
    // SYSPARAM exists but has no primary key to apply the keys to, so its single row must remain.
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('SYSPARAM', '0')");
    exec("EXECUTE PROCEDURE REMOVETODOSREGISTROS('CATEGORIA; DROP TABLE PEDIDO')");
    EXPECT_EQ(keys("CATEGORIA", "CODCATEGORIA"), QStringList({"1", "4", "5"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SYSPARAM").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PEDIDO'").toInt(), 1);
    // The removed group of similar products frees its products first.
    insert("\"SIMILAR\"", {{"CODSIMILAR", 8}});
    insert("PRODUTO", {{"CODPRODUTO", 1}, {"CODSIMILAR", 8}});
    exec("EXECUTE PROCEDURE REMOVEREGISTROS('SIMILAR', '8')");
    // The product survives the removal of its group and moves to group -1, the same fallback that
    // the load's removal list uses.
    EXPECT_EQ(rows("SELECT CODPRODUTO, CODSIMILAR FROM PRODUTO"), QList<QVariantList>({{1, -1}}));
    exec("EXECUTE PROCEDURE REMOVETODOSREGISTROS('categoria')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CATEGORIA").toInt(), 0);
}

TEST_P(MaintenanceProceduresTest, ActivationFollowsTheDeactivationDate)
{
    // Each pair holds a deactivation date and the state expected for it. Today already counts as
    // deactivated and tomorrow does not yet; 01/01/1900 and NULL both mean that no date is set, so
    // the product is active.
    const QList<QPair<QVariant, int>> cases = {
        {QDate(1900, 1, 1), 1}, {QDate::currentDate(), 0}, {QDate::currentDate().addDays(-1), 0},
        {QDate::currentDate().addDays(1), 1}, {QVariant(), 1}};
    // Every product starts in the opposite of its expected state, 1 - 0 = 1 or 1 - 1 = 0, so a
    // procedure that changed nothing would fail in all five cases.
    for (int i = 0; i < cases.size(); ++i)
        insert("PRODUTO", {{"CODPRODUTO", i + 1}, {"DATADESATIVACAO", cases[i].first},
                                     {"ESTADOATIVACAO", 1 - cases[i].second}});
    // By its date, today, this product would be set to 0. It is marked removed, though, and such
    // products must be passed over, so it keeps its 1.
    insert("PRODUTO", {{"CODPRODUTO", 99}, {"REMOVIDO", 1}, {"DATADESATIVACAO", QDate::currentDate()},
                                 {"ESTADOATIVACAO", 1}});
    exec("EXECUTE PROCEDURE SETESTADOATIVACAO");
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(scalar("SELECT ESTADOATIVACAO FROM PRODUTO WHERE CODPRODUTO = :C", {{"C", i + 1}}).toInt(),
                  cases[i].second) << i;
    EXPECT_EQ(scalar("SELECT ESTADOATIVACAO FROM PRODUTO WHERE CODPRODUTO = 99").toInt(), 1);
}

TEST_P(MaintenanceProceduresTest, RelationshipsOfATable)
{
    // The two flags choose the direction. 'T' in the first place asks for the foreign keys the
    // table itself holds; in the second, as in the PEDIDO query below, it asks for the tables that
    // point at it. Table name and flag are accepted in lower case.
    const QList<QVariantList> referencing = rows(
        "SELECT O_TABELA, O_CAMPO, O_TABELA_REFERENCIADA, O_CAMPO_REFERENCIADO, O_REGRA_DELETE, O_POSICAO "
        "FROM BUSCARELACIONAMENTOS('itempedido', 't', 'F') ORDER BY O_RESTRICAO");
    EXPECT_EQ(referencing, QList<QVariantList>({{"ITEMPEDIDO", "CODPEDIDO", "PEDIDO", "CODPEDIDO", "CASCADE", 1},
                                                {"ITEMPEDIDO", "CODPRODUTO", "PRODUTO", "CODPRODUTO", "CASCADE", 1},
                                                {"ITEMPEDIDO", "CODUNIDADEVENDA", "UNIDADEVENDA", "CODUNIDADEVENDA",
                                                 "CASCADE", 1}}));
    EXPECT_EQ(column("SELECT O_TABELA FROM BUSCARELACIONAMENTOS('PEDIDO', 'F', 'T') ORDER BY 1"),
              QStringList({"ITEMPEDIDO", "NAOVENDA", "RETORNO"}));
    // Each line is built as referenced table, '<', referencing table and delete rule, so
    // "CLIENTE<ALVARA CASCADE" says that removing a client removes its ALVARA rows too.
    const QStringList seen = column("SELECT O_TABELA || '<' || O_RELATION_NAME || ' ' || O_ON_DELETE "
                                    "FROM VER_RELACIONAMENTOS");
    EXPECT_TRUE(seen.contains("CLIENTE<ALVARA CASCADE"));
    EXPECT_TRUE(seen.contains("CLIENTE<CLIENTE CASCADE") == false);
    EXPECT_TRUE(seen.contains("PRODUTO<UNIDADEVENDA CASCADE"));
    // contains() says nothing about order, so the referencing names are cut out, the part after
    // '<' and before the space, and compared with a sorted copy. This pins the order in which the
    // procedure lists them.
    QStringList referencingTables;
    for (const QString &s : seen)
        referencingTables << s.section('<', 1).section(' ', 0, 0);
    QStringList sorted = referencingTables;
    sorted.sort();
    EXPECT_EQ(referencingTables, sorted);
}

TEST_P(MaintenanceProceduresTest, DumpHelpers)
{
    insert("RELACIONAMENTO", {{"CODRELACIONAMENTO", 1}, {"CONSULTAIMPORTACAO", "SELECT 1"}});
    // The call does two things: it creates the view V_RELACIONAMENTO, which is read further down,
    // and returns one row describing the table's columns.
    const QList<QVariantList> r = rows("SELECT * FROM EXPORT_CREATEVIEW('relacionamento')");
    ASSERT_EQ(r.size(), 1);
    // The two long query columns are missing from this first list and have one of their own, which
    // starts with the key so that their contents can be matched to a row. The counts after the
    // lists are 6 and 3, the key being counted in both.
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("CODRELACIONAMENTO,RELACIONAMENTOSQL,CAMPOPESQUISA,TABELAPESQUISA,"
                                                 "CAMPORESULTADOPK,DATAATUALIZACAO"));
    EXPECT_EQ(r[0][1].toInt(), 6);
    EXPECT_EQ(r[0][2].toInt(), 1);
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("CODRELACIONAMENTO,CONSULTAIMPORTACAO,CONSULTAEXPORTACAO"));
    EXPECT_EQ(r[0][5].toInt(), 3);
    EXPECT_EQ(r[0][6].toString(), QStringLiteral("CODRELACIONAMENTO"));
    // The long columns are numbered from 1 in their own order, without the key.
    EXPECT_EQ(r[0][7].toString(), QStringLiteral("CONSULTAIMPORTACAO=1,CONSULTAEXPORTACAO=2"));
    // The view turns values into text: the key is the string "1", an unset column is the word
    // "NULL", and the date is already formatted.
    EXPECT_EQ(rows("SELECT CODRELACIONAMENTO, CAMPOPESQUISA, DATAATUALIZACAO FROM V_RELACIONAMENTO"),
              QList<QVariantList>({{"1", "NULL", "01/01/2020 12:00:00"}}));
    // The table's name is passed, not the view's; the procedure adds the V_ itself.
    exec("EXECUTE PROCEDURE REMOVE_VIEW('RELACIONAMENTO')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_RELACIONAMENTO'").toInt(), 0);
    // An unknown table gives an empty result and no error, so a caller has to check for a row
    // before reading it.
    EXPECT_TRUE(rows("SELECT * FROM EXPORT_CREATEVIEW('NADA; DROP TABLE PEDIDO')").isEmpty());

    const QList<QVariantList> stats = rows("SELECT * FROM EXPDUMP_ESTATISTICA");
    // The seeded tables, SYSPARAM, VERSAOFDB, the similar group -1 and the rows of this test.
    EXPECT_EQ(stats, QList<QVariantList>({{27 + 24 + 1 + 1 + 1 + 1 + 4, 10}}));
}

// Every procedure the schema leaves carries its body: none still raises the
// "not available" exception of the base database.
TEST_P(MaintenanceProceduresTest, NoProcedureIsLeftUnavailable)
{
    // Selecting names instead of a count makes a failure list the procedures concerned. CONTAINING
    // ignores letter case, so the spelling in the source does not matter.
    EXPECT_EQ(column("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                     "WHERE RDB$PROCEDURE_SOURCE CONTAINING 'PROCEDIMENTOINDISPONIVEL' ORDER BY 1"),
              QStringList());
}

} // namespace
