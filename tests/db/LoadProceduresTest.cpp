// The load procedures on a copy of the reference database: external tables
// over files the engine itself wrote, removed records, repeated keys, the
// merge of the order bundle and of any loaded table, the users' next order
// numbers and the removal of superseded rows; each run as the owner and as
// the system's database user Z8DATABASE.

#include "support/db/TestDatabase.h"
#include "foundation/db/Error.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

namespace {

// Exercises the stored procedures of the load and checks the rows, the catalog entries and the
// error messages they leave behind. Data makes a round trip: the engine writes records to a file
// through a short-lived external table, that declaration is dropped, and the same file is declared
// again under the load table's name for the procedure under test to read. The order matters, since
// a merge needs its load table declared and filled, and a new load of the same table needs the old
// declaration replaced or dropped. Two derived fixtures build on these helpers, one for lists of
// removed records and one for the order bundle.
class LoadProceduresTest : public testsupport::DatabaseTestForEachUser
{
protected:
    // Rows written into `path` by the engine, through an external table laid
    // out like `table` (as the distributor's side writes the load files).
    void writeLoadFile(const QString &table, const QString &path, const QList<QVariantMap> &records)
    {
        // TMP_ESCRITA is a fixed name kept apart from the load table's own, so writing a file
        // never depends on what the test has already declared.
        exec("EXECUTE PROCEDURE CRIATABELAEXTERNA('TMP_ESCRITA', :T, :P)", {{"T", table}, {"P", path}});
        for (const QVariantMap &r : records)
            insert("TMP_ESCRITA", r, table);
        // Dropping the declaration frees the name for the next file. The records stay on disk,
        // because an external table keeps its data in the file and not in the database.
        exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_ESCRITA')");
    }

    void declareLoadTable(const QString &tmp, const QString &table, const QString &path)
    {
        // The names and the path are bound as values, so a quote in the path or a semicolon in a
        // name reaches the procedure unchanged, and it is the procedure's own checking that gets
        // tested.
        exec("EXECUTE PROCEDURE CRIATABELAEXTERNA(:TMP, :T, :P)", {{"TMP", tmp}, {"T", table}, {"P", path}});
    }

    // Returns the message of the db::Error that `call` throws, or a null string when it throws
    // none. Comparing the result with QString() therefore asks whether the call was refused, which
    // relies on the message having text. Exceptions of other types pass through and fail the test.
    QString error(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const db::Error &e) {
            return e.message();
        }
        return {};
    }
};

// A parameterised suite runs only once it is instantiated, and a derived fixture counts as a suite
// of its own, so the two fixtures below repeat this line for themselves.
Q_TEST_FOR_EACH_USER(LoadProceduresTest);

TEST_P(LoadProceduresTest, ExternalTableReadsTheFileTheEngineWrote)
{
    const QString path = dir.file("_TMP_CATEGORIA.TBL");
    writeLoadFile("CATEGORIA", path, {{{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "ANALGÉSICOS"}},
                                      {{"CODCATEGORIA", 2}, {"NOMECATEGORIA", "VITAMINAS"}}});
    // The writing declaration is gone by now, so this shows that the file outlives it.
    ASSERT_TRUE(QFile::exists(path));
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    // The query has no ORDER BY: rows are expected in the order they were written. The accented É
    // checks that text comes back in the same character set, and TRIM takes off any padding of the
    // column.
    EXPECT_EQ(column("SELECT CODCATEGORIA || ' ' || TRIM(NOMECATEGORIA) FROM TMP_CATEGORIA"),
              QStringList({"1 ANALGÉSICOS", "2 VITAMINAS"}));
    // The declaration follows the table's columns in order, NOT NULL included.
    EXPECT_EQ(column("SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || COALESCE(RF.RDB$NULL_FLAG, 0) "
                     "FROM RDB$RELATION_FIELDS RF WHERE RF.RDB$RELATION_NAME = 'TMP_CATEGORIA' "
                     "ORDER BY RF.RDB$FIELD_POSITION"),
              QStringList({"CODCATEGORIA 1", "CODCATEGORIAFORNEC 1", "NOMECATEGORIA 1", "DESCRICAO 0", "REMOVIDO 1",
                           "DATAATUALIZACAO 1"}));
    // Declaring it again replaces the old declaration.
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    // Still two rows after the second declaration: declaring a table over a file neither empties
    // the file nor adds to it.
    EXPECT_EQ(count("TMP_CATEGORIA"), 2);
}

// Firebird refuses to drop a table that a procedure still depends on. A leftover SP_CATEGORIA
// would therefore hold TMP_CATEGORIA in place, so both ways of getting rid of the old declaration
// have to drop that procedure first.
TEST_P(LoadProceduresTest, AMergeProcedureLeftByAKilledRunDoesNotBlockTheNextOne)
{
    const QString path = dir.file("_TMP_CATEGORIA.TBL");
    writeLoadFile("CATEGORIA", path, {{{"CODCATEGORIA", 1}}});
    // The first pass ends with TMP_CATEGORIA still declared and the second simply declares it over
    // again, so the passes need no clean-up between them.
    for (const char *step : {"CRIATABELAEXTERNA", "REMOVETABELATEMPORARIA"}) {
        SCOPED_TRACE(step);
        declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
        // The merge made its procedure over the load table and went no further.
        EXPECT_EQ(scalar("SELECT RESULT FROM COPIAATUALIZAREGISTROS('TMP_CATEGORIA', 'CATEGORIA')").toInt(), 0);
        // Without this the test could pass for nothing: if no merge procedure existed, there would
        // be no dependency to block the drop. Its name is SP_ followed by the name of the target
        // table.
        ASSERT_EQ(count("RDB$PROCEDURES", "RDB$PROCEDURE_NAME = 'SP_CATEGORIA'"), 1);
        if (QByteArray(step) == "CRIATABELAEXTERNA") {
            declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
            // The new declaration must also be usable over the same file, which holds one record.
            EXPECT_EQ(count("TMP_CATEGORIA"), 1);
        } else {
            exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_CATEGORIA')");
            EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME = 'TMP_CATEGORIA'"), 0);
        }
        // Checked after either branch, since redeclaring and dropping must both take the merge
        // procedure away.
        EXPECT_EQ(count("RDB$PROCEDURES", "RDB$PROCEDURE_NAME = 'SP_CATEGORIA'"), 0);
    }
}

// Firebird external tables cannot hold blobs, so the load table has to carry such columns as
// ordinary text. In the system tables, field type 37 is VARCHAR; the filter also returns the
// columns of 128 characters, while the two query columns come out with 4096.
TEST_P(LoadProceduresTest, TextBlobsBecomeLongTextsInTheLoadFile)
{
    // No file is written beforehand, because only the catalog is read and the declaration alone is
    // enough to fill it.
    declareLoadTable("TMP_RELACIONAMENTO", "RELACIONAMENTO", dir.file("rel.tbl"));
    EXPECT_EQ(column("SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || "
                     "COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF "
                     "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                     "WHERE RF.RDB$RELATION_NAME = 'TMP_RELACIONAMENTO' AND F.RDB$FIELD_TYPE = 37 "
                     "ORDER BY RF.RDB$FIELD_POSITION"),
              QStringList({"CAMPOPESQUISA 37 128", "TABELAPESQUISA 37 128", "CAMPORESULTADOPK 37 128",
                           "CONSULTAIMPORTACAO 37 4096", "CONSULTAEXPORTACAO 37 4096"}));
}

// Firebird takes no parameters in DDL, so the path ends up inside the text of a statement and its
// quote must be escaped on the way. Table names go into the same kind of text, which is why the
// second half tries names that carry a further statement.
TEST_P(LoadProceduresTest, ExternalFilePathWithAQuoteAndHostileTableNames)
{
    const QString path = dir.file("it's a load.tbl");
    writeLoadFile("CATEGORIA", path, {{{"CODCATEGORIA", 7}}});
    ASSERT_TRUE(QFile::exists(path));
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    // Reading the row back proves that the escaped path names the same file that was written, and
    // not merely that the declaration was accepted.
    EXPECT_EQ(scalar("SELECT CODCATEGORIA FROM TMP_CATEGORIA").toInt(), 7);

    EXPECT_NE(error([&] { declareLoadTable("TMP_X; DROP TABLE PEDIDO", "CATEGORIA", dir.file("x.tbl")); }), QString());
    // PEDIDO is a well-formed name but not one for a load table. Declaring replaces what is
    // already there, so accepting it would put the real order table at risk.
    EXPECT_NE(error([&] { declareLoadTable("PEDIDO", "CATEGORIA", dir.file("x.tbl")); }), QString());
    // An unknown model table declares nothing.
    declareLoadTable("TMP_NADA", "PEDIDO; DROP TABLE X", dir.file("x.tbl"));
    // The call above is not wrapped in error(), so an exception would fail the test: an unknown
    // model table has to be passed over in silence, unlike a bad load table name.
    EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME = 'TMP_NADA'"), 0);
    EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME = 'PEDIDO'"), 1);
}

class RemovedRecordsTest : public LoadProceduresTest
{
protected:
    // A new file each time: an external file keeps what was written to it.
    void declareRemovedRecords(const QList<QVariantMap> &records)
    {
        const QString path = dir.file(QStringLiteral("_REGISTROSREMOVIDOS%1.TBL").arg(++files));
        writeLoadFile("REGISTROSREMOVIDOS", path, records);
        // Only the path is passed, because this procedure picks the table name itself:
        // TMP_REGISTROSREMOVIDOS. The tests drop that table before they declare another list.
        exec("EXECUTE PROCEDURE CRIA_TABELA_REGISTROS_REMOVIDOS(:P)", {{"P", path}});
    }
    // One step of a removal done in two calls. The first gets 0 and returns the position to carry
    // on from; that value goes into the second, and 0 comes back when nothing is left. A list of
    // 10 gives 6, one of 3 gives 2, and an empty one gives 0 at once.
    int apply(int from)
    {
        return scalar("EXECUTE PROCEDURE APAGA_REGISTROS_REMOVIDOS(:C)", {{"C", from}}).toInt();
    }
    // Raised before use, so the first file of a test is _REGISTROSREMOVIDOS1.TBL. GoogleTest
    // builds a new fixture for each test, so the count starts over every time.
    int files = 0;
};

Q_TEST_FOR_EACH_USER(RemovedRecordsTest);

TEST_P(RemovedRecordsTest, TheFirstCallStopsHalfWayAndTheSecondFinishes)
{
    QList<QVariantMap> records;
    // Each record's position equals the key it removes, so the categories that remain show
    // directly how far the list was applied.
    for (int i = 1; i <= 10; ++i) {
        insert("CATEGORIA", {{"CODCATEGORIA", i}});
        records << QVariantMap{{"CODREGISTROSREMOVIDOS", i}, {"TABELA", "CATEGORIA"}, {"CHAVES", QString::number(i)}};
    }
    declareRemovedRecords(records);
    // Records 1 to 5 are applied, and the 6 returned is the first one still to do, not the last
    // one done. The categories left, 6 to 10, confirm it.
    EXPECT_EQ(apply(0), 6);
    EXPECT_EQ(column("SELECT CODCATEGORIA FROM CATEGORIA ORDER BY 1"),
              QStringList({"6", "7", "8", "9", "10"}));
    EXPECT_EQ(apply(6), 0);
    // Category 6 must go as well, so the second call includes the position it is given.
    EXPECT_EQ(count("CATEGORIA"), 0);
    // An empty list: both calls do nothing.
    exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_REGISTROSREMOVIDOS')");
    declareRemovedRecords({});
    EXPECT_EQ(apply(0), 0);
    EXPECT_EQ(apply(0), 0);
}

// A removed similar group still used by products: they move to the seeded
// group -1 and the rest of the step goes on.
TEST_P(RemovedRecordsTest, RowsThatPointAtRemovedRowsAreFreedFirst)
{
    // SIMILAR is a reserved word in Firebird, hence the quotes here. The removal list below names
    // the table without them, so the procedure has to quote it by itself.
    insert("\"SIMILAR\"", {{"CODSIMILAR", 3}});
    insert("CATEGORIA", {{"CODCATEGORIA", 1}});
    insert("LABORATORIO", {{"CODLABORATORIO", 1}});
    insert("PRODUTO", {{"CODPRODUTO", 1}, {"CODSIMILAR", 3}});
    insert("REPRESENTANTE", {{"CODREPRESENTANTE", 4}});
    insert("CLIENTE", {{"CODCLIENTE", 1}, {"CODREPRESENTANTE", 4}});
    insert("RELACIONAMENTO", {{"CODRELACIONAMENTO", 5}});
    insert("LAYOUT", {{"CODLAYOUT", 1}});
    insert("ARQUIVO", {{"CODARQUIVO", 1}});
    insert("REGISTRO", {{"CODREGISTRO", 1}});
    insert("CAMPO", {{"CODCAMPO", 1}, {"CODRELACIONAMENTO", 5}});
    // The list also checks tolerance: the table name in lower case must be recognised, and the key
    // list " 5 ," must yield key 5 in spite of its spaces and trailing comma.
    declareRemovedRecords({{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "SIMILAR"}, {"CHAVES", "3"}},
                           {{"CODREGISTROSREMOVIDOS", 2}, {"TABELA", "representante"}, {"CHAVES", "4"}},
                           {{"CODREGISTROSREMOVIDOS", 3}, {"TABELA", "RELACIONAMENTO"}, {"CHAVES", " 5 ,"}}});
    // Of three records only the first is applied in this call; the other two wait for the next
    // one.
    EXPECT_EQ(apply(0), 2);
    EXPECT_EQ(apply(2), 0);
    EXPECT_EQ(rows("SELECT CODPRODUTO, CODSIMILAR FROM PRODUTO"), QList<QVariantList>({{1, -1}}));
    EXPECT_EQ(rows("SELECT CODCLIENTE, CODREPRESENTANTE FROM CLIENTE"), QList<QVariantList>({{1, -1}}));
    // Fields fall back to relationship 0, whereas products and clients fall back to -1. The
    // replacement value depends on the table being freed.
    EXPECT_EQ(rows("SELECT CODCAMPO, CODRELACIONAMENTO FROM CAMPO"), QList<QVariantList>({{1, 0}}));
    // Counts cannot be negative, so the sum is 0 only if each of the three is. SIMILAR needs a
    // filter because its group -1 remains, while the other two tables must be wholly empty: the -1
    // now in CLIENTE and the 0 in CAMPO name no row there.
    EXPECT_EQ(count("\"SIMILAR\"", "CODSIMILAR = 3") + count("REPRESENTANTE") + count("RELACIONAMENTO"), 0);
}

TEST_P(RemovedRecordsTest, HostileNamesAndKeysAreRefused)
{
    for (int i = 1; i <= 3; ++i)
        insert("CATEGORIA", {{"CODCATEGORIA", i}});
    declareRemovedRecords({{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "CATEGORIA"}, {"CHAVES", "1 OR 1=1"}},
                           {{"CODREGISTROSREMOVIDOS", 2}, {"TABELA", "CATEGORIA"}, {"CHAVES", "2"}}});
    EXPECT_EQ(apply(2), 0);
    EXPECT_EQ(column("SELECT CODCATEGORIA FROM CATEGORIA ORDER BY 1"), QStringList({"1", "3"}));

    exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_REGISTROSREMOVIDOS')");
    declareRemovedRecords({{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "PEDIDO; DROP TABLE X"}, {"CHAVES", "1"}}});
    // One row: the first call stops before it, the second applies it.
    const QString message = error([&] { apply(apply(0)); });
    // Both the exception's name and its text are checked. The text repeats the table name exactly
    // as it stood in the list, so whoever reads the message can find the record.
    EXPECT_TRUE(message.contains("CHAVEPRIMARIANAOENCONTRADA")) << message.toStdString();
    EXPECT_TRUE(message.contains("CHAVE PRIMARIA DESTA TABELA NAO EXISTE: PEDIDO; DROP TABLE X")) << message.toStdString();
    // A table without a primary key is refused the same way.
    exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_REGISTROSREMOVIDOS')");
    declareRemovedRecords({{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "SYSPARAM"}, {"CHAVES", "0"}}});
    EXPECT_TRUE(error([&] { apply(apply(0)); }).contains("CHAVEPRIMARIANAOENCONTRADA"));
    // The refusal must come before anything is deleted: SYSPARAM keeps its single row and
    // CATEGORIA the two left from the first part.
    EXPECT_EQ(count("SYSPARAM"), 1);
    EXPECT_EQ(count("CATEGORIA"), 2);
}

TEST_P(LoadProceduresTest, RepeatedKeysOfALoadFileAreListed)
{
    const QString path = dir.file("_TMP_CATEGORIA.TBL");
    // Key 5 comes twice, 6 once and 7 three times. The result is ",5,7": each repeated key is
    // listed once however often it occurs, with a comma in front of each, the first included.
    writeLoadFile("CATEGORIA", path, {{{"CODCATEGORIA", 5}}, {{"CODCATEGORIA", 6}}, {{"CODCATEGORIA", 5}},
                                      {{"CODCATEGORIA", 7}}, {{"CODCATEGORIA", 7}}, {{"CODCATEGORIA", 7}}});
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    EXPECT_EQ(scalar("SELECT RESULT FROM VERIFICA_ITEM_REPETIDOS('TMP_CATEGORIA', 'CATEGORIA')").toString(),
              QStringLiteral(",5,7"));
    insert("CATEGORIA", {{"CODCATEGORIA", 1}});
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_UNICA', 'CATEGORIA')");
    // Nothing is repeated here, so the result is empty. Comparing with QString() accepts NULL as
    // well as an empty text, because Qt treats a null string as equal to an empty one.
    EXPECT_EQ(scalar("SELECT RESULT FROM VERIFICA_ITEM_REPETIDOS('TMP_UNICA', 'CATEGORIA')").toString(),
              QString());
    // The name holds a double quote, which would end a quoted identifier early if it were put into
    // a statement as it is.
    EXPECT_NE(error([&] { scalar("SELECT RESULT FROM VERIFICA_ITEM_REPETIDOS('TMP_X\" ; DROP', 'CATEGORIA')"); }),
              QString());
}

// The generic merge: new keys go in, newer rows replace older ones, rows of
// the same stamp are left alone (orders are always written).
TEST_P(LoadProceduresTest, MergeFollowsTheUpdateStamp)
{
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    const QDateTime newer(QDate(2021, 1, 1), QTime(12, 0));
    insert("CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "UM"}, {"DATAATUALIZACAO", old}});
    insert("CATEGORIA", {{"CODCATEGORIA", 2}, {"NOMECATEGORIA", "DOIS"}, {"DATAATUALIZACAO", old}});
    const QString path = dir.file("_TMP_CATEGORIA.TBL");
    // Key 1 has the same stamp as the local row, so "UM" stays although the name differs. Key 2 is
    // newer and becomes "DOIS NOVO". Key 3 does not exist locally and goes in in spite of its old
    // stamp.
    writeLoadFile("CATEGORIA", path,
                  {{{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "UM NOVO"}, {"DATAATUALIZACAO", old}},
                   {{"CODCATEGORIA", 2}, {"NOMECATEGORIA", "DOIS NOVO"}, {"DATAATUALIZACAO", newer}},
                   {{"CODCATEGORIA", 3}, {"NOMECATEGORIA", "TRES"}, {"DATAATUALIZACAO", old}}});
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    // A merge procedure left over from an interrupted merge is replaced.
    immediate("CREATE PROCEDURE SP_CATEGORIA AS BEGIN END");
    // The leftover bears the very name the merge gives its own procedure, so a merge that only
    // tried to create it would fail here.
    exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_CATEGORIA', 'CATEGORIA')");
    EXPECT_EQ(column("SELECT CODCATEGORIA || ' ' || NOMECATEGORIA FROM CATEGORIA ORDER BY 1"),
              QStringList({"1 UM", "2 DOIS NOVO", "3 TRES"}));
    // The merge also clears up after itself. STARTING WITH takes the underscore literally, where
    // LIKE would read it as a wildcard.
    EXPECT_EQ(count("RDB$PROCEDURES", "RDB$PROCEDURE_NAME STARTING WITH 'SP_'"), 0);
    // A second load of the table in the same session merges its own rows.
    exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_CATEGORIA')");
    // A new file name, because the first file still holds its three records and writing to it
    // would add to them.
    const QString second = dir.file("_TMP_CATEGORIA2.TBL");
    writeLoadFile("CATEGORIA", second, {{{"CODCATEGORIA", 4}, {"NOMECATEGORIA", "QUATRO"}}});
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", second);
    exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_CATEGORIA', 'CATEGORIA')");
    // Three rows from before plus key 4. Had the merge worked from the earlier declaration, key 4
    // would be missing.
    EXPECT_EQ(count("CATEGORIA"), 4);

    insert("CLIENTE", {{"CODCLIENTE", 1}});
    insert("PEDIDO", {{"CODPEDIDO", 1}, {"CODSTATUSPEDIDO", 1}, {"DATAATUALIZACAO", old}});
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_PEDIDO', 'PEDIDO')");
    // The stamp equals that of the local order and only the status differs, 4 against 1. By the
    // rule for categories the row would be left alone, so the 4 read back below shows that orders
    // skip the comparison.
    insert("TMP_PEDIDO", {{"CODPEDIDO", 1}, {"CODSTATUSPEDIDO", 4}, {"DATAATUALIZACAO", old}}, "PEDIDO");
    exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_PEDIDO', 'PEDIDO')");
    EXPECT_EQ(scalar("SELECT CODSTATUSPEDIDO FROM PEDIDO").toInt(), 4);
}

TEST_P(LoadProceduresTest, TextLoadTablesAndTheirMerge)
{
    // The steps of the text load: load table, its key, merge, drop.
    insert("CATEGORIA", {{"CODCATEGORIA", 1}});
    insert("LABORATORIO", {{"CODLABORATORIO", 1}});
    // Both names are given in lower case, while the later steps use TMP_PRODUTO: the procedure
    // must fold them to upper case. A result of 0 means success.
    EXPECT_EQ(scalar("SELECT O_RESULTADO FROM CRIATABELATEMPORARIA('tmp_produto', 'produto')").toInt(), 0);
    // The load table gets its key in a separate step. Without it the second insert of product 9
    // below would be accepted instead of refused.
    exec("EXECUTE PROCEDURE CRIA_INDICE_PRIMARIO('TMP_PRODUTO', 'PRODUTO')");
    // The text load does not carry the stock unit: the column's default fills it.
    insert("TMP_PRODUTO", {{"CODPRODUTO", 9}, {"CODUNIDADEESTOQUE", QVariant()}, {"FLAGUPDATE", 0}}, "PRODUTO");
    EXPECT_NE(error([&] { insert("TMP_PRODUTO", {{"CODPRODUTO", 9}}, "PRODUTO"); }), QString());
    exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_PRODUTO', 'PRODUTO')");
    // The load row held NULL for the stock unit and the merged product has -1, so a NULL in the
    // load must not be carried over as it stands.
    EXPECT_EQ(rows("SELECT CODPRODUTO, CODUNIDADEESTOQUE FROM PRODUTO"), QList<QVariantList>({{9, -1}}));
    exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('TMP_PRODUTO')");
    EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME = 'TMP_PRODUTO'"), 0);
    // CAMPO's load table also has SUBFORMATO.
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_CAMPO', 'CAMPO')");
    // Column names are unique within a table, so the count is 2 only when both columns are
    // present.
    EXPECT_EQ(count("RDB$RELATION_FIELDS", "RDB$RELATION_NAME = 'TMP_CAMPO' AND RDB$FIELD_NAME IN "
                                           "('SUBFORMATO', 'FLAGUPDATE')"), 2);

    // Only load tables are dropped; names are checked.
    EXPECT_NE(error([&] { exec("EXECUTE PROCEDURE REMOVETABELATEMPORARIA('PRECOPRODUTO')"); }), QString());
    // The error alone would not prove that the table survived, so the catalog is asked too.
    EXPECT_EQ(count("RDB$RELATIONS", "RDB$RELATION_NAME = 'PRECOPRODUTO'"), 1);
    EXPECT_NE(error([&] { exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_A\"B', 'PRODUTO')"); }), QString());
    // An empty name must raise an error as well, rather than pass as a call with nothing to do.
    EXPECT_NE(error([&] { exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('', 'PRODUTO')"); }), QString());
    EXPECT_NE(error([&] { exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_CAMPO', "
                               "'CAMPO\"; DROP TABLE PEDIDO')"); }), QString());
    // SYSPARAM is a valid name of a real table, but it has no primary key, so a merge would have
    // nothing to match rows by.
    EXPECT_NE(error([&] { exec("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO('TMP_CAMPO', 'SYSPARAM')"); }),
              QString());
}

TEST_P(LoadProceduresTest, UserNextOrderNumbersSurviveTheLoad)
{
    const QDateTime t1(QDate(2020, 1, 1), QTime(10, 0));
    const QDateTime t2(QDate(2020, 6, 1), QTime(10, 0));
    insert("USUARIO", {{"CODUSUARIO", 1}, {"NUMPROXPEDIDO", 10}, {"DATAATUALIZACAO", t1}});
    insert("USUARIO", {{"CODUSUARIO", 2}, {"NUMPROXPEDIDO", 5}, {"DATAATUALIZACAO", t1}});
    // Argument 0 is the call before the load: it copies each user's next number to
    // NUMPROXPEDIDOUSUARIO, here 10 and 5. Argument 1 is the call after the load, which compares
    // against that copy, so the two must be made in this order.
    exec("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDOEXT(0)");
    EXPECT_EQ(count("NUMPROXPEDIDOUSUARIO"), 2);
    // The load brings user 1 back with a lower number and a later stamp;
    // user 2 ordered meanwhile and is above the snapshot.
    exec("UPDATE USUARIO SET NUMPROXPEDIDO = 3, DATAATUALIZACAO = :T WHERE CODUSUARIO = 1", {{"T", t2}});
    exec("UPDATE USUARIO SET NUMPROXPEDIDO = 20 WHERE CODUSUARIO = 2");
    // The greater number wins. User 1 has 3 against the copied 10 and goes back to 10; user 2 has
    // 20 against 5 and keeps 20. A number that went down could be given to two orders.
    exec("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDOEXT(1)");
    const QList<QVariantList> r = rows("SELECT CODUSUARIO, NUMPROXPEDIDO, DATAATUALIZACAO FROM USUARIO "
                                       "ORDER BY 1");
    // An assertion, because the lines below index into the rows and must not run if one is
    // missing.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][1].toInt(), 10);
    // The restored row is stamped about a minute after the stamp the load brought, so it counts as
    // newer than the loaded one. One second of tolerance allows for rounding.
    EXPECT_NEAR(double(t2.secsTo(r[0][2].toDateTime())), 60.0, 1.0);
    EXPECT_EQ(r[1][1].toInt(), 20);
    EXPECT_EQ(count("RDB$PROCEDURES", "RDB$PROCEDURE_NAME = 'ATUALIZANUMPROXPEDIDOUSUARIO'"), 0);
}

// Here the correction happens before the merge and in the load table, not in USUARIO. User 1 is
// raised from 4 to the local 10, and user 2 keeps 30 because it exceeds the local 10, so a later
// merge cannot lower a number.
TEST_P(LoadProceduresTest, TheTextLoadOfUsersKeepsTheGreaterNumber)
{
    insert("USUARIO", {{"CODUSUARIO", 1}, {"NUMPROXPEDIDO", 10}});
    insert("USUARIO", {{"CODUSUARIO", 2}, {"NUMPROXPEDIDO", 10}});
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_USUARIO', 'USUARIO')");
    insert("TMP_USUARIO", {{"CODUSUARIO", 1}, {"NUMPROXPEDIDO", 4}}, "USUARIO");
    insert("TMP_USUARIO", {{"CODUSUARIO", 2}, {"NUMPROXPEDIDO", 30}}, "USUARIO");
    exec("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDO");
    EXPECT_EQ(column("SELECT NUMPROXPEDIDO FROM TMP_USUARIO ORDER BY CODUSUARIO"),
              QStringList({"10", "30"}));
}

TEST_P(LoadProceduresTest, SupersededRemovedRowsAreDeleted)
{
    // The three rows cover the three outcomes. Code A is removed and comes back under key 5, so
    // row 1 goes. Code B is removed but returns under its own key 2, so the row stays. Code C
    // returns under key 6, but row 3 is not marked removed and stays too.
    insert("CATEGORIA", {{"CODCATEGORIA", 1}, {"CODCATEGORIAFORNEC", "A"}, {"REMOVIDO", 1}});
    insert("CATEGORIA", {{"CODCATEGORIA", 2}, {"CODCATEGORIAFORNEC", "B"}, {"REMOVIDO", 1}});
    insert("CATEGORIA", {{"CODCATEGORIA", 3}, {"CODCATEGORIAFORNEC", "C"}, {"REMOVIDO", 0}});
    const QString path = dir.file("_TMP_CATEGORIA.TBL");
    writeLoadFile("CATEGORIA", path, {{{"CODCATEGORIA", 5}, {"CODCATEGORIAFORNEC", "A"}},
                                      {{"CODCATEGORIA", 2}, {"CODCATEGORIAFORNEC", "B"}},
                                      {{"CODCATEGORIA", 6}, {"CODCATEGORIAFORNEC", "C"}}});
    declareLoadTable("TMP_CATEGORIA", "CATEGORIA", path);
    const QString call = "EXECUTE PROCEDURE REMOVER_REGISTROS_ANTIGOS('TMP_CATEGORIA', 'CATEGORIA')";
    // The result is the number of rows deleted. Keys 5 and 6 do not appear in CATEGORIA
    // afterwards: this step only deletes, and adding the loaded rows is left to the merge.
    EXPECT_EQ(scalar(call).toInt(), 1);
    EXPECT_EQ(column("SELECT CODCATEGORIA FROM CATEGORIA ORDER BY 1"), QStringList({"2", "3"}));
    // A second run finds nothing more to delete, so repeating the step does no harm.
    EXPECT_EQ(scalar(call).toInt(), 0);
    // A table without REMOVIDO is left alone.
    exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_PRECO', 'PRECO')");
    EXPECT_EQ(scalar("EXECUTE PROCEDURE REMOVER_REGISTROS_ANTIGOS('TMP_PRECO', 'PRECO')").toInt(), 0);
    EXPECT_NE(error([&] { scalar("EXECUTE PROCEDURE REMOVER_REGISTROS_ANTIGOS('TMP_X\"; DROP', 'CATEGORIA')"); }),
              QString());
}

// The order bundle: received orders are matched to local ones by number,
// installation and user and take keys of this database.
class OrderMergeTest : public LoadProceduresTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need its database. They provide
        // the client and the two products that the orders and items of these tests refer to.
        LoadProceduresTest::SetUp();
        insert("CLIENTE", {{"CODCLIENTE", 1}});
        insert("CATEGORIA", {{"CODCATEGORIA", 1}});
        insert("LABORATORIO", {{"CODLABORATORIO", 1}});
        insert("PRODUTO", {{"CODPRODUTO", 1}});
        insert("PRODUTO", {{"CODPRODUTO", 2}});
        // The four load tables are created empty for each test, named TMP_ plus the name of the
        // table they feed.
        for (const char *t : {"PEDIDO", "ITEMPEDIDO", "RETORNO", "ITEMRETORNO"})
            exec("EXECUTE PROCEDURE CRIATABELATEMPORARIA(:TMP, :T)",
                 {{"TMP", QStringLiteral("TMP_") + t}, {"T", t}});
    }
    // Moves one load table into its real table. The procedure receives only the load table's name
    // and works out the target from it, in either letter case; a name it does not know raises
    // PARAMETROINVALIDO.
    void merge(const char *tmp)
    {
        exec("EXECUTE PROCEDURE ATUALIZA_CHAVES_PEDIDO(:N)", {{"N", tmp}});
    }
};

Q_TEST_FOR_EACH_USER(OrderMergeTest);

TEST_P(OrderMergeTest, ReceivedOrdersUpdateLocalOnesOrGetNewKeys)
{
    // Number 100, installation 7 and user 1 identify this order. Received order 900 carries the
    // same three values, so it must update key 5 and not become a second order.
    insert("PEDIDO", {{"CODPEDIDO", 5}, {"NUMPEDIDO", 100}, {"CODLICENCA", 7}, {"CODUSUARIO", 1},
                                {"CODSTATUSPEDIDO", 1}});
    insert("ITEMPEDIDO", {{"CODITEMPEDIDO", 9}, {"CODPEDIDO", 5}, {"CODPRODUTO", 1}, {"QUANTIDADE", 1}});
    insert("RETORNO", {{"CODRETORNO", 72}, {"CODPEDIDO", 5}, {"DESCRICAO", "ANTES"}});
    insert("ITEMRETORNO", {{"CODITEMRETORNO", 81}, {"CODRETORNO", 72}, {"QUANTIDADE", 1}});

    // Server keys 900 (the local order 5) and 901 (new).
    insert("TMP_PEDIDO", {{"CODPEDIDO", 900}, {"NUMPEDIDO", 100}, {"CODLICENCA", 7}, {"CODUSUARIO", 1},
                                    {"CODSTATUSPEDIDO", 4}}, "PEDIDO");
    insert("TMP_PEDIDO", {{"CODPEDIDO", 901}, {"NUMPEDIDO", 101}, {"CODLICENCA", 7}, {"CODUSUARIO", 1},
                                    {"CODSTATUSPEDIDO", 4}}, "PEDIDO");
    // Order 900 becomes local order 5, which already has an item for product 1. So item 9 takes
    // the quantity 3, and the received item key 1 is not used.
    insert("TMP_ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 900}, {"CODPRODUTO", 1},
                                        {"QUANTIDADE", 3}}, "ITEMPEDIDO");
    // Product 2 is not yet in local order 5, so this item is added under the next free key, 10.
    insert("TMP_ITEMPEDIDO", {{"CODITEMPEDIDO", 2}, {"CODPEDIDO", 900}, {"CODPRODUTO", 2},
                                        {"QUANTIDADE", 4}}, "ITEMPEDIDO");
    insert("TMP_ITEMPEDIDO", {{"CODITEMPEDIDO", 3}, {"CODPEDIDO", 901}, {"CODPRODUTO", 1},
                                        {"QUANTIDADE", 5}}, "ITEMPEDIDO");
    // Order 999 is neither in the bundle nor local, so this item has no order to belong to and
    // must be left out. The same goes for return 71 below.
    insert("TMP_ITEMPEDIDO", {{"CODITEMPEDIDO", 4}, {"CODPEDIDO", 999}, {"CODPRODUTO", 1},
                                        {"QUANTIDADE", 6}}, "ITEMPEDIDO");
    insert("TMP_RETORNO", {{"CODRETORNO", 70}, {"CODPEDIDO", 900}, {"DESCRICAO", "NOVO"}}, "RETORNO");
    insert("TMP_RETORNO", {{"CODRETORNO", 71}, {"CODPEDIDO", 999}}, "RETORNO");
    // Returns keep the keys they arrive with, unlike orders and items. Key 72 exists locally, so
    // its description changes from "ANTES" to "DEPOIS", while return 70 is new.
    insert("TMP_RETORNO", {{"CODRETORNO", 72}, {"CODPEDIDO", 900}, {"DESCRICAO", "DEPOIS"}}, "RETORNO");
    insert("TMP_ITEMRETORNO", {{"CODITEMRETORNO", 80}, {"CODRETORNO", 70}, {"QUANTIDADE", 2}}, "ITEMRETORNO");
    insert("TMP_ITEMRETORNO", {{"CODITEMRETORNO", 81}, {"CODRETORNO", 72}, {"QUANTIDADE", 9}}, "ITEMRETORNO");

    // Orders must be merged first, because items and returns arrive with server order keys that
    // only make sense once each order has its local one. Returned items come last, since they hang
    // on the returns.
    merge("TMP_PEDIDO");
    merge("TMP_ITEMPEDIDO");
    merge("TMP_RETORNO");
    merge("TMP_ITEMRETORNO");

    EXPECT_EQ(rows("SELECT CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO FROM PEDIDO ORDER BY 1"),
              QList<QVariantList>({{5, 100, 4}, {6, 101, 4}}));
    // Item keys carry on from the local 9: the item for product 2 gets 10 and the one of new order
    // 6 gets 11. The item of order 999 is absent.
    EXPECT_EQ(rows("SELECT CODITEMPEDIDO, CODPEDIDO, CODPRODUTO, QUANTIDADE FROM ITEMPEDIDO ORDER BY 1"),
              QList<QVariantList>({{9, 5, 1, 3}, {10, 5, 2, 4}, {11, 6, 1, 5}}));
    EXPECT_EQ(rows("SELECT CODRETORNO, CODPEDIDO, DESCRICAO FROM RETORNO ORDER BY 1"),
              QList<QVariantList>({{70, 5, "NOVO"}, {72, 5, "DEPOIS"}}));
    EXPECT_EQ(rows("SELECT CODITEMRETORNO, CODRETORNO, QUANTIDADE FROM ITEMRETORNO ORDER BY 1"),
              QList<QVariantList>({{80, 70, 2}, {81, 72, 9}}));
}

TEST_P(OrderMergeTest, FirstKeysOfEmptyTablesAndUnknownNames)
{
    // Both target tables are empty, so there is no highest key to carry on from. The first order
    // then gets key 2 and the first item key 1; the two tables do not start alike.
    insert("TMP_PEDIDO", {{"CODPEDIDO", 900}, {"NUMPEDIDO", 1}}, "PEDIDO");
    insert("TMP_ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 900}}, "ITEMPEDIDO");
    merge("TMP_PEDIDO");
    merge("tmp_itempedido");
    EXPECT_EQ(scalar("SELECT CODPEDIDO FROM PEDIDO").toInt(), 2);
    EXPECT_EQ(scalar("SELECT CODITEMPEDIDO FROM ITEMPEDIDO").toInt(), 1);
    // The name is refused with an error that repeats it in full, rather than being ignored.
    const QString message = error([&] { merge("PEDIDO; DROP TABLE X"); });
    EXPECT_TRUE(message.contains("PARAMETROINVALIDO")) << message.toStdString();
    EXPECT_TRUE(message.contains("PARAMETRO INCORRETO, ESTA TABELA NAO EXISTE: PEDIDO; DROP TABLE X"));
}

} // namespace
