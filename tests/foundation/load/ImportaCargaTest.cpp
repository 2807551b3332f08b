/*
 * Runs importaCarga on small load files and checks what it leaves behind. A typical test writes a
 * file, builds a LayoutImport for one table, imports, and then looks at the result code, the
 * stored rows, the log and whether the TMP_ table is gone. The table name comes from the file
 * name, while the layout and the class name shown in the log come from the target object. The log
 * grows over a whole test, so a test that imports more than once has to clear it or allow for
 * earlier lines.
 */
#include "core/RegionalFormat.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/LayoutImport.h"
#include "foundation/load/TableNames.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using loadtest::loadFileName;
using loadtest::writeLines;

// The database, folder, log, file() and count() come from LoadTest; what is added here builds
// targets and reads back the traces of an import.
class ImportaCargaTest : public loadtest::LoadTest
{
protected:
    // The layout lookup is dereferenced unchecked, so the table must be one that has a load
    // layout. The class name appears in the second bracket of the log lines. A block size of 1
    // applies rows one at a time; tests about blocks pass a larger one.
    std::unique_ptr<load::LayoutImport> target(const char *table, const QString &className, int blockSize = 1)
    {
        auto t = std::make_unique<load::LayoutImport>(*load::findLoadLayout(QString::fromLatin1(table)), database,
                                                      className);
        t->setBlockSize(blockSize);
        return t;
    }
    int tempTables()
    {
        // STARTING WITH takes the underscore literally, where LIKE would treat it as a wildcard.
        // Looking for the prefix also catches a temporary table left under an unexpected name.
        return count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'"));
    }
    // Keeps log order, so at(0) and at(1) are the first and second error. [ALERTA] and
    // [IMPORTACAO] lines are left out, which lets a test demand no errors while notices are
    // present.
    QStringList errors() const
    {
        QStringList out;
        for (const QString &l : log.lines())
            if (l.startsWith(QStringLiteral("[ERRO]")))
                out << l;
        return out;
    }
};

// First line of the load files. Its first field is no integer, yet it causes no error, because the
// first line is not parsed as a row.
const QString header = QStringLiteral("cabecalho|ignorado");

TEST_F(ImportaCargaTest, ImportsAFileThroughItsTempTable)
{
    // The table may already hold rows, so the check further down is on the difference.
    const int before = count("SELECT COUNT(*) FROM CATEGORIA");
    // The second row also covers a quoted name and a date without a time; both must load like the
    // others.
    const QString f = file("Categoria_D", {header, "901|ANALGESICOS|Dor|01/02/2024 10:00:00|0|C901",
                                           "902|'ANTIBIOTICOS'|x|01/02/2024|0|C902",
                                           "903|VITAMINAS|V|01/02/2024 10:00:00|1|C903"});
    auto t = target("CATEGORIA", "Categoria");
    loadtest::RecordingProgress progress;
    EXPECT_EQ(load::importaCarga(*t, f, progress), 0) << log.lines().join("\n").toStdString();

    EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORIA"), before + 3);
    EXPECT_EQ(testsupport::scalar(database, "SELECT NOMECATEGORIA FROM CATEGORIA WHERE CODCATEGORIA = 903").toString(),
              QStringLiteral("VITAMINAS"));
    EXPECT_EQ(t->nomeTabela(), QStringLiteral("CATEGORIA"));
    EXPECT_EQ(t->nomeTabelaTemporaria(), QStringLiteral("TMP_CATEGORIA"));
    EXPECT_EQ(tempTables(), 0);
    const QStringList lines = log.lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("[IMPORTACAO][Categoria] [INICIO]"));
    EXPECT_EQ(lines.at(1), QStringLiteral("[ALERTA][Categoria] [CRIATABELATEMPORARIA] TABELA: TMP_CATEGORIA"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
    EXPECT_EQ(progress.maximum, 4);                  // headers counted too
    EXPECT_EQ(progress.positions.last(), 4);
}

// A full load of a table (it was empty) switches the table's own indexes off
// for the merge and builds them once after it; one that a load left off
// (killed before it was built) is built by the next load; either way the
// index finds every row.
TEST_F(ImportaCargaTest, TheTablesOwnIndexesAreOnAndWholeAfterALoad)
{
    // Emptied so that the first import counts as a full load.
    testsupport::exec(database, "DELETE FROM LABORATORIO");
    // 0 means the index is active and 1 that it is switched off.
    const QString indice = QStringLiteral("SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES"
                                          " WHERE RDB$INDEX_NAME = 'LABORATORIO_IDX_REMOVIDO'");
    // The PLAN clause forces the read through the index. An inactive index would make the query
    // fail, and one built without some of the rows would give too low a count.
    const QString pelaChave = QStringLiteral("SELECT COUNT(*) FROM LABORATORIO WHERE REMOVIDO = 1"
                                             " PLAN (LABORATORIO INDEX (LABORATORIO_IDX_REMOVIDO))");
    auto t = target("LABORATORIO", "Laboratorio");
    ASSERT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header, "901|L1|Um|0|01/02/2024", "902|L2|Dois|1|01/02/2024",
                                                            "903|L3|Tres|1|01/02/2024"})),
              0)
        << log.lines().join("\n").toStdString();
    EXPECT_EQ(count(indice), 0);
    // Rows 902 and 903 have REMOVIDO = 1, and 901 has 0.
    EXPECT_EQ(count(pelaChave), 2);

    // Stands in for a load that was killed before it built the index again. The table now has
    // rows, so the next import is not a full load and must still notice the inactive index.
    testsupport::immediate(database, "ALTER INDEX LABORATORIO_IDX_REMOVIDO INACTIVE");
    ASSERT_EQ(count(indice), 1);
    ASSERT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header, "904|L4|Quatro|1|01/02/2024"})), 0);
    EXPECT_EQ(count(indice), 0);
    // The two earlier rows plus 904: the rebuilt index covers old and new rows alike.
    EXPECT_EQ(count(pelaChave), 3);
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
}

TEST_F(ImportaCargaTest, ProgressShowsEveryTenPercent)
{
    QStringList lines = {header};
    // Codes run from 1001 to 1150, and arg() fills all three %1 marks, giving for example
    // 1001|C1001|D|01/02/2024|0|F1001. Codes above 1000 let the final count pick out just these
    // rows.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("%1|C%1|D|01/02/2024|0|F%1").arg(1000 + i);
    auto t = target("CATEGORIA", "Categoria", 50);
    loadtest::RecordingProgress progress;
    ASSERT_EQ(load::importaCarga(*t, file("Categoria_D", lines), progress), 0);
    ASSERT_FALSE(progress.texts.isEmpty());
    // With the header there are 151 lines, so the first one is under 1% and shows as 0%.
    EXPECT_EQ(progress.texts.first(), QStringLiteral("Gravando CATEGORIA 0%"));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Gravando CATEGORIA 50%")));
    // The pattern needs a 0 right before the percent sign, so 10% or 100% passes and a step such
    // as 33% fails.
    for (const QString &text : progress.texts)
        EXPECT_TRUE(QRegularExpression("^Gravando CATEGORIA [0-9]*0%$").match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORIA WHERE CODCATEGORIA > 1000"), 150);
}

// A bad line stops the reading; the rows before it are merged, the TMP_
// table goes, the result is -1 and the line is logged with the error.
TEST_F(ImportaCargaTest, BadLineStopsWithEarlierRowsMerged)
{
    // The three sizes put the bad line at different points. With 1, both good rows are already
    // applied; with 2, they have just filled a block; with 100, they are still waiting and must be
    // applied before the merge.
    for (int block : {1, 2, 100}) {
        SCOPED_TRACE(block);
        log.clear();
        // Each pass starts from the same state: without this the rows merged by the pass before
        // would satisfy the check even if the current pass stored nothing.
        testsupport::exec(database, "DELETE FROM LABORATORIO WHERE CODLABORATORIO >= 901");
        const QString bad = QStringLiteral("9X3|L3|Terceiro|0|01/02/2024");
        const QString f = file("Laboratorio_D", {header, "901|L1|Primeiro|0|01/02/2024", "902|L2|Segundo|0|01/02/2024",
                                                 bad, "904|L4|Quarto|0|01/02/2024"});
        auto t = target("LABORATORIO", "Laboratorio", block);
        EXPECT_EQ(load::importaCarga(*t, f), -1);
        // 904 is a good row but comes after the bad one, so it is not read.
        EXPECT_EQ(testsupport::column(database, "SELECT CODLABORATORIO FROM LABORATORIO WHERE CODLABORATORIO >= 901 ORDER BY 1"),
                  QStringList({"901", "902"}));
        EXPECT_EQ(tempTables(), 0);
        // Two entries per bad line, in this order: the conversion error, then the line as it stood
        // in the file.
        EXPECT_EQ(errors(),
                  QStringList({"[ERRO][Laboratorio] [IMPORTAPARSER] TABELA: LABORATORIO - '9X3' is not a valid integer value",
                               "[ERRO][Laboratorio] [IMPORTAPARSER] TABELA: LABORATORIO - " + bad}));
    }
}

// A refused line goes to the log, but never a user's password.
TEST_F(ImportaCargaTest, ARefusedLineIsLoggedWithoutItsPassword)
{
    // The code 9X1 makes the line fail, and the third field is the password that must not reach
    // the log.
    const QString f = file("Usuario_D", {header, "9X1|Maria|segredo|1|01/02/2024|0|1|0|C:\\P|C:\\R"});
    auto t = target("USUARIO", "Usuario");
    EXPECT_EQ(load::importaCarga(*t, f), -1);
    // The mask has six stars for a password of seven letters, so it does not give away the length.
    // The other fields are logged unchanged.
    EXPECT_EQ(errors(),
              QStringList({"[ERRO][Usuario] [IMPORTAPARSER] TABELA: USUARIO - '9X1' is not a valid integer value",
                           "[ERRO][Usuario] [IMPORTAPARSER] TABELA: USUARIO - 9X1|Maria|******|1|01/02/2024|0|1|0|C:\\P|C:\\R"}));
    EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("segredo")));
}

// The last line cut short: too few fields, so it fails like a bad line.
TEST_F(ImportaCargaTest, TruncatedFile)
{
    const QString path = dir.file("carga/" + loadFileName("Laboratorio_D"));
    // Written directly to control the exact bytes: the last line has three of its five fields and
    // no line end.
    testsupport::writeFile(path, "cab\r\n905|L5|Quinto|0|01/02/2024\r\n906|L6|Sex");
    auto t = target("LABORATORIO", "Laboratorio");
    EXPECT_EQ(load::importaCarga(*t, path), -1);
    // Only 905 is complete, so one of the two codes is stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABORATORIO WHERE CODLABORATORIO IN (905, 906)"), 1);
    EXPECT_EQ(tempTables(), 0);
    ASSERT_EQ(errors().size(), 2);
    EXPECT_EQ(errors().at(1), QStringLiteral("[ERRO][Laboratorio] [IMPORTAPARSER] TABELA: LABORATORIO - 906|L6|Sex"));
}

// A file written in UTF-8 is read as Windows-1252: every byte survives, as
// the text those bytes are in Windows-1252.
TEST_F(ImportaCargaTest, Utf8FileIsReadAsWindows1252)
{
    // In UTF-8 the letter ç is the bytes C3 A7, which Windows-1252 reads as the two characters Ã§.
    // The stored text is therefore longer than the original, but turning it back into Windows-1252
    // gives the same bytes.
    const QByteArray utf8 = QStringLiteral("907|L7|Ação Farmacêutica|0|01/02/2024\r\n").toUtf8();
    // The byte order mark sits in front of the header, a line that is not parsed, so it cannot
    // spoil a row's code.
    const QString path = testsupport::writeFile(dir.file("carga/" + loadFileName("Laboratorio_D")),
                                                "\xEF\xBB\xBF" "cab\r\n" + utf8);
    auto t = target("LABORATORIO", "Laboratorio");
    EXPECT_EQ(load::importaCarga(*t, path), 0);
    const QString stored = testsupport::scalar(database, "SELECT DESCRICAO FROM LABORATORIO WHERE CODLABORATORIO = 907").toString();
    EXPECT_EQ(stored, core::fromWin1252(QStringLiteral("Ação Farmacêutica").toUtf8()));
    EXPECT_EQ(core::toWin1252(stored), QStringLiteral("Ação Farmacêutica").toUtf8());
}

// No rows is a success, not an error: the temporary table is still made, logged and dropped, and
// the real table keeps its count.
TEST_F(ImportaCargaTest, HeaderOnlyFileCreatesAndDropsTheTempTable)
{
    auto t = target("LABORATORIO", "Laboratorio");
    const int before = count("SELECT COUNT(*) FROM LABORATORIO");
    EXPECT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header})), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABORATORIO"), before);
    EXPECT_EQ(tempTables(), 0);
    EXPECT_TRUE(log.lines().contains("[ALERTA][Laboratorio] [CRIATABELATEMPORARIA] TABELA: TMP_LABORATORIO"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();

    // An empty file too.
    EXPECT_EQ(load::importaCarga(*t, file("Laboratorio_D", {})), 0);
    EXPECT_EQ(tempTables(), 0);
}

// The name taken from the file has 29 characters; with the four of TMP_ it makes 33, over the
// limit of 31. The target's layout is still LABORATORIO, which shows that the limit is checked on
// the file's name.
TEST_F(ImportaCargaTest, OverLongTableNameIsRefusedBeforeReading)
{
    auto t = target("LABORATORIO", "Laboratorio");
    // An earlier import left its names on the object: they must not be reused.
    ASSERT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header})), 0);
    log.clear();
    EXPECT_EQ(load::importaCarga(*t, file("ClienteFilialFCompraTFatExtra_D", {header, "1|2"})), -1);
    // The earlier import had set TMP_LABORATORIO; a refusal must leave the name empty so that
    // nothing goes on to work with the old table.
    EXPECT_EQ(t->nomeTabelaTemporaria(), QString());
    EXPECT_EQ(tempTables(), 0);
    EXPECT_TRUE(log.lines().contains(
        "[ERRO][Laboratorio] [SETNOMETABELA] TABELA: CLIENTEFILIALFCOMPRATFATEXTRA - NOME DA TABELA MAIS PREFIXO "
        "\"TMP_\" EXCEDE 31 CARACTERES"))
        << log.lines().join("\n").toStdString();
}

// The table name has 28 characters and would reach 32 with TMP_, one too many. This table
// therefore has a shortened temporary name of 24 characters instead of being refused.
TEST_F(ImportaCargaTest, LinkTableUsesTheShortTempName)
{
    // The loaded line links purchase form 77 to billing type 88, so both rows are put in place
    // first.
    testsupport::insert(database, "FORMADECOMPRA", {{"CODFORMADECOMPRA", 77}});
    testsupport::insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 88}});
    auto t = target("FORMADECOMPRATIPOFATURAMENTO", "FormadeCompraTipoFaturamento");
    EXPECT_EQ(load::importaCarga(*t, file("FormadeCompraTipoFaturamento_D", {header, "501|77|88|01/02/2024 00:00:00"})), 0)
        << log.lines().join("\n").toStdString();
    EXPECT_EQ(t->nomeTabelaTemporaria(), QStringLiteral("TMP_FORMADECOMPRATIPOFAT"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FORMADECOMPRATIPOFATURAMENTO WHERE CODFORMADECOMPRATIPOFAT = 501"), 1);
    EXPECT_EQ(tempTables(), 0);
}

// CATEGORIA differs from LABORATORIO here: a code that does not convert drops that line alone,
// with no error logged and a result of 0, and reading goes on to 911.
TEST_F(ImportaCargaTest, CategoryLinesThatDoNotConvertAreSkipped)
{
    auto t = target("CATEGORIA", "Categoria");
    EXPECT_EQ(load::importaCarga(*t, file("Categoria_D", {header, "X|A|B|01/02/2024|0|C", "911|A|B|01/02/2024|0|C"})), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CATEGORIA WHERE CODCATEGORIA = 911"), 1);
    EXPECT_TRUE(errors().isEmpty());
}

// A load target whose TMP_PRECO refuses prices of 1000 or more, so that a
// row fails when its block is applied.
class RefusingPrices : public load::LayoutImport
{
public:
    using load::LayoutImport::LayoutImport;
    // The base runs first. The constraint can only be added once TMP_PRECO exists, which also
    // means the import must have created the table before it calls this.
    void getDataSetImportacao() override
    {
        load::LayoutImport::getDataSetImportacao();
        if (!checked) {
            checked = true;
            testsupport::immediate(database(), "ALTER TABLE TMP_PRECO ADD CONSTRAINT CK_TMP_PRECO CHECK (PRECOVENDA < 1000)");
        }
    }
    // Adding a constraint of the same name twice would fail, so it is added on the first call
    // only. The flag is not reset, so an object serves for one import; a later one would get a new
    // TMP_PRECO without the constraint.
    bool checked = false;
};

// Price group 5 and product 6, which the price lines below refer to.
void produtoDosPrecos(db::Database &database)
{
    // The rows that PRODUTO refers to go in before it. SIMILAR is a reserved word in Firebird,
    // hence the quotes around that table name.
    testsupport::insert(database, "GRUPOPRECO", {{"CODGRUPOPRECO", 5}});
    testsupport::insert(database, "LABORATORIO", {{"CODLABORATORIO", 6}});
    testsupport::insert(database, "CATEGORIA", {{"CODCATEGORIA", 6}});
    testsupport::exec(database, "INSERT INTO \"SIMILAR\" (CODSIMILAR, DESCRICAO, DATAATUALIZACAO, CODSIMILARFORNEC) "
                            "VALUES (6, 'S', CURRENT_TIMESTAMP, 'S6')");
    testsupport::insert(database, "PRODUTO",
                    {{"CODPRODUTO", 6}, {"CODLABORATORIO", 6}, {"CODCATEGORIA", 6}, {"CODSIMILAR", 6}});
}

// A row the database refuses while a block is applied fails the import at
// that row; the rows before it in the block are kept and merged.
TEST_F(ImportaCargaTest, RefusedRowInABlock)
{
    produtoDosPrecos(database);
    // The price of 5000.00 converts without trouble, so the line passes the parser and is stopped
    // only by the constraint on TMP_PRECO.
    const QString tooBig = QStringLiteral("703|5000.00|0|5|6|1|1|0|0|01/02/2024|P3");
    const QString f = file("Preco_D", {header, "701|10.00|9|5|6|8|7|0|0|01/02/2024|P1",
                                       "702|11.00|9|5|6|8|7|0|0|01/02/2024|P2", tooBig,
                                       "704|12.00|9|5|6|8|7|0|0|01/02/2024|P4"});
    // Built directly because target() would give a plain LayoutImport without the constraint.
    RefusingPrices t(*load::findLoadLayout(u"PRECO"), database, "Preco");
    // Rows 701, 702 and 703 fill the first block, so the refusal comes while the file is still
    // being read and 704 is left out.
    t.setBlockSize(3);
    EXPECT_EQ(load::importaCarga(t, f), -1);
    EXPECT_EQ(testsupport::column(database, "SELECT CODPRECO FROM PRECO WHERE CODPRECO >= 701 ORDER BY 1"),
              QStringList({"701", "702"}));
    EXPECT_EQ(tempTables(), 0);
    ASSERT_EQ(errors().size(), 2) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(errors().at(0).startsWith("[ERRO][Preco] [IMPORTAPARSER] TABELA: PRECO - "));
    EXPECT_TRUE(errors().at(0).contains("CK_TMP_PRECO")) << errors().at(0).toStdString();
    // The line logged is that of the refused row itself, not just the block it was in.
    EXPECT_EQ(errors().at(1), "[ERRO][Preco] [IMPORTAPARSER] TABELA: PRECO - " + tooBig);
}

// The last rows are applied after the reading: a refusal there fails the
// import too, and the rows before the refused one are still merged.
TEST_F(ImportaCargaTest, RefusedRowInTheLastBlock)
{
    produtoDosPrecos(database);
    const QString f = file("Preco_D", {header, "711|10.00|9|5|6|8|7|0|0|01/02/2024|P1",
                                       "712|5000.00|9|5|6|8|7|0|0|01/02/2024|P2"});
    RefusingPrices t(*load::findLoadLayout(u"PRECO"), database, "Preco");
    // Two rows do not fill a block of ten, so nothing is applied until the reading has ended.
    t.setBlockSize(10);
    EXPECT_EQ(load::importaCarga(t, f), -1);
    EXPECT_EQ(testsupport::column(database, "SELECT CODPRECO FROM PRECO WHERE CODPRECO >= 711 ORDER BY 1"),
              QStringList({"711"}));
    EXPECT_EQ(tempTables(), 0);
    // Since no line is being read at that point, there is a single error, logged under
    // IMPORTACARGA instead of IMPORTAPARSER and without the text of the row.
    ASSERT_EQ(errors().size(), 1) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(errors().at(0).startsWith("[ERRO][Preco] [IMPORTACARGA] TABELA: PRECO - "));
}

// The users' next order numbers: the greater of the stored and the loaded one.
TEST_F(ImportaCargaTest, UserLoadKeepsTheGreaterNextOrderNumber)
{
    // Both users start at 50 and the file brings 10 for the first and 100 for the second, one case
    // on each side of the stored number.
    testsupport::insert(database, "USUARIO", {{"CODUSUARIO", 41}, {"NUMPROXPEDIDO", 50}});
    testsupport::insert(database, "USUARIO", {{"CODUSUARIO", 42}, {"NUMPROXPEDIDO", 50}});
    auto t = target("USUARIO", "Usuario");
    EXPECT_EQ(load::importaCarga(*t, file("Usuario_D", {header, "41|Ana|s|1|01/02/2030|7|10|0|P|R",
                                                                "42|Bia|s|1|01/02/2030|7|100|0|P|R"})),
              0)
        << log.lines().join("\n").toStdString();
    // User 41 keeps 50 because 10 is lower, and user 42 moves up to 100.
    EXPECT_EQ(testsupport::column(database, "SELECT NUMPROXPEDIDO FROM USUARIO WHERE CODUSUARIO IN (41, 42) ORDER BY CODUSUARIO"),
              QStringList({"50", "100"}));
    // The row as a whole is still updated: the name comes from the file even where the stored
    // order number wins.
    EXPECT_EQ(testsupport::scalar(database, "SELECT NOMEUSUARIO FROM USUARIO WHERE CODUSUARIO = 41").toString(), "Ana");
}

// The kind stays set on the target between imports, so one object is switched from SQL to BATCH.
TEST_F(ImportaCargaTest, ImportKinds)
{
    auto t = target("LABORATORIO", "Laboratorio");
    // SQL held in a load file is never run.
    t->setTipoImportacao(load::TipoImportacao::SQL);
    EXPECT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header, "123456789012LABORATORIO VALUES (1)"})), -1);
    EXPECT_TRUE(errors().first().startsWith("[ERRO][Laboratorio] [IMPORTASQL] TABELA: LABORATORIO - "));
    // BATCH stores nothing.
    t->setTipoImportacao(load::TipoImportacao::BATCH);
    // Counted after the refused SQL import, so the comparison covers the BATCH import alone.
    const int before = count("SELECT COUNT(*) FROM LABORATORIO");
    EXPECT_EQ(load::importaCarga(*t, file("Laboratorio_D", {header, "931|L|D|0|01/02/2024"})), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABORATORIO"), before);
    EXPECT_EQ(tempTables(), 0);
}

// A text longer than its column is cut to the column and logged with its
// line; one longer only by trailing blanks loses nothing and is not.
TEST_F(ImportaCargaTest, ATextCutToItsColumnIsLogged)
{
    // Eight characters more than the 32 the column holds.
    const QString longCode = QString(40, u'F');
    // F942 with 30 blanks is 34 characters, also over the column's 32, but only blanks are lost.
    const QString f = file("Laboratorio_D", {header, "941|" + longCode + "|Longo|0|01/02/2024",
                                             "942|F942" + QString(30, u' ') + "|Brancos|0|01/02/2024",
                                             "943|F943|Curto|0|01/02/2024"});
    auto t = target("LABORATORIO", "Laboratorio");
    // A cut text is a notice and not a failure, so all three rows are stored and the result stays
    // 0.
    EXPECT_EQ(load::importaCarga(*t, f), 0) << log.lines().join("\n").toStdString();
    EXPECT_EQ(testsupport::column(database, "SELECT CODLABORATORIOFORNEC FROM LABORATORIO WHERE CODLABORATORIO >= 941 "
                                        "ORDER BY CODLABORATORIO"),
              QStringList({QString(32, u'F'), "F942", "F943"}));
    QStringList cuts;
    for (const QString &l : log.lines())
        if (l.contains(QStringLiteral("TEXTO CORTADO")))
            cuts << l;
    EXPECT_EQ(cuts, QStringList({"[ALERTA][Laboratorio] [IMPORTAPARSER] TABELA: LABORATORIO - TEXTO CORTADO NA COLUNA "
                                 "CODLABORATORIOFORNEC, LINHA 2: 40 CARACTERES, A COLUNA TEM 32"}));
}

// An empty path and a path with no file behind it both count as nothing to import: the result is 0
// and not even the [INICIO] line is logged.
TEST_F(ImportaCargaTest, MissingFileDoesNothing)
{
    auto t = target("LABORATORIO", "Laboratorio");
    EXPECT_EQ(load::importaCarga(*t, QString()), 0);
    EXPECT_EQ(load::importaCarga(*t, dir.file("nao-existe")), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
