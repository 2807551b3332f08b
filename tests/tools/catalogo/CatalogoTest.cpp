/*
 * Tests the generator of synthetic catalogue files from three sides: its output depends on the
 * seed alone, its file names fit the layouts and the order of the load, and its rows reach the
 * database with their references intact. The text files go straight through the catalogue loader
 * into the fixture's database. The external-table files take a longer path: one run also fills a
 * database of its own, that database is queried for what an order needs, and its row counts then
 * become the result expected of the importer.
 */
#include "foundation/load/Layouts.h"
#include "importer/core/Importador.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"
#include "support/catalogo/Catalogue.h"
#include "support/db/TestDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Shared by the generator calls below. The lower bounds further down, more than 30 differing files
// and more than 5000 rows, depend on it, so a smaller scale may need other bounds.
constexpr double Scale = 0.02;

// Gives bare names sorted by name, without the folder, so that the lists of two folders can be
// compared directly.
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(Catalogo, SameSeedGivesTheSameFiles)
{
    testsupport::TempDir dir;
    catalogue::generate(dir.file("a"), Scale, 7);
    // Folders a and b share seed 7 and must match byte for byte; c takes seed 8 and serves as the
    // counterexample.
    catalogue::generate(dir.file("b"), Scale, 7);
    catalogue::generate(dir.file("c"), Scale, 8);
    const QStringList files = filesOf(dir.file("a"));
    // Asserted, not just expected: the loop opens the files of b and c by the names found in a.
    ASSERT_EQ(files, filesOf(dir.file("b")));
    ASSERT_EQ(files, filesOf(dir.file("c")));
    // Counts the differing files instead of asking it of each one, so a table may hold the same
    // rows under both seeds.
    int differ = 0;
    for (const QString &f : files) {
        const QByteArray a = testsupport::readFile(dir.file("a/" + f));
        // Two empty files would compare equal and prove nothing.
        EXPECT_FALSE(a.isEmpty()) << f.toStdString();
        EXPECT_EQ(a, testsupport::readFile(dir.file("b/" + f))) << f.toStdString();
        differ += a != testsupport::readFile(dir.file("c/" + f));
    }
    EXPECT_GT(differ, 30); // another seed, other rows
}

TEST(Catalogo, EveryFileHasALayoutAndMostAPlaceInTheDriversOrder)
{
    testsupport::TempDir dir;
    // No seed is passed, so this runs on the generator's default one.
    catalogue::generate(dir.path(), Scale);
    const QStringList ordered = catalogue::loadFilesInOrder(dir.path());
    // Asserted because the last checks of this test index into the list.
    ASSERT_EQ(ordered.size(), 46);
    QStringList outside;
    for (const QString &f : ordered) {
        EXPECT_NE(load::findLoadLayout(load::tableNameFromFile(f)), nullptr) << f.toStdString();
        bool inOrder = false;
        // A single matching entry is enough: the flag can only turn true, and once it is true the
        // match is no longer evaluated.
        for (const auto &e : load::ordemImportacaoArquivos())
            inOrder = inOrder || load::arquivoDaEntrada(f, e);
        // Collected in load order, so the comparison after the loop checks the order of these
        // tables as well as their names.
        if (!inOrder)
            outside << load::tableNameFromFile(f);
    }
    // The discount-term tables, which the driver does not visit, come last.
    EXPECT_EQ(outside, (QStringList{"DESCONTOPRAZO", "ITEMDESCONTOPRAZO", "PESQUISADESCONTOPRAZO"}));
    EXPECT_EQ(load::tableNameFromFile(ordered.first()), "COMPANY");
    // With 46 files this is index 42, the one just before the three outside tables at 43 to 45, so
    // ALVARA must close the driver's part.
    EXPECT_EQ(load::tableNameFromFile(ordered.at(ordered.size() - 4)), "ALVARA");
}

// Adds nothing to the database fixture; it only gives the load test a suite name of its own.
class CatalogoCarga : public testsupport::DatabaseTest
{
};

TEST_F(CatalogoCarga, EveryRowArrivesAndEveryReferenceHolds)
{
    testsupport::TempDir files;
    catalogue::generate(files.path(), Scale);
    // Rows present before the load, by table. The database need not start empty, so the check
    // below is on the growth.
    QMap<QString, int> before;
    for (const QString &f : catalogue::loadFilesInOrder(files.path())) {
        const QString table = load::tableNameFromFile(f);
        // SIMILAR is a reserved word in SQL and needs quotes inside a query, while the map keeps
        // the bare name as its key.
        before[table] = count(table == "SIMILAR" ? "\"SIMILAR\"" : table);
    }
    const QList<catalogue::TableLoad> loads = catalogue::loadCatalogue(database, files.path());
    ASSERT_EQ(loads.size(), 46);
    qint64 total = 0;
    for (const catalogue::TableLoad &t : loads) {
        EXPECT_EQ(t.result, 0) << t.file.toStdString();
        EXPECT_GT(t.lines, 0) << t.file.toStdString();
        // The growth must equal the lines reported for the file: a rejected row makes the count
        // too low, a doubled one too high.
        EXPECT_EQ(count(t.table == "SIMILAR" ? "\"SIMILAR\"" : t.table), before[t.table] + t.lines)
            << t.table.toStdString();
        total += t.lines;
    }
    EXPECT_GT(total, 5000);

    // References, those the schema keeps and those it does not: no row names a missing one.
    const struct
    {
        // Child table; the query gives it the alias c.
        const char *table;
        // Referring column. Its null values are left out, as they refer to nothing.
        const char *column;
        // Parent table exactly as it goes into the SQL, which is why SIMILAR carries its quotes
        // here.
        const char *parent;
        // Column searched in the parent. It may have another name than the child's, as
        // CODPRODUTOKIT against CODPRODUTO, and need not be the parent's key, as CODLINHA in
        // PRODUTO.
        const char *key;
    } references[] = {
        {"PRODUTO", "CODCATEGORIA", "CATEGORIA", "CODCATEGORIA"},
        {"PRODUTO", "CODLABORATORIO", "LABORATORIO", "CODLABORATORIO"},
        {"PRODUTO", "CODSIMILAR", "\"SIMILAR\"", "CODSIMILAR"},
        {"PRECO", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"PRECO", "CODGRUPOPRECO", "GRUPOPRECO", "CODGRUPOPRECO"},
        {"ESTOQUE", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"KIT", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"KIT", "CODPRODUTOKIT", "PRODUTO", "CODPRODUTO"},
        {"FILIAL", "CODGRUPOPRECO", "GRUPOPRECO", "CODGRUPOPRECO"},
        {"FILIAL", "CODCOMPANY", "COMPANY", "CODCOMPANY"},
        {"CLIENTE", "CODREPRESENTANTE", "REPRESENTANTE", "CODREPRESENTANTE"},
        {"CLIENTE", "CODCOMPANY", "COMPANY", "CODCOMPANY"},
        {"ALVARA", "CODCLIENTE", "CLIENTE", "CODCLIENTE"},
        {"CLIENTEFILIAL", "CODCLIENTE", "CLIENTE", "CODCLIENTE"},
        {"CLIENTEFILIAL", "CODFILIAL", "FILIAL", "CODFILIAL"},
        {"CLIENTEFILIALGRUPOPRECO", "CODCLIENTEFILIAL", "CLIENTEFILIAL", "CODCLIENTEFILIAL"},
        {"CLIENTEFILIALGRUPOPRECO", "CODGRUPOPRECO", "GRUPOPRECO", "CODGRUPOPRECO"},
        {"CLIENTEFORMADECOMPRA", "CODFORMADECOMPRA", "FORMADECOMPRA", "CODFORMADECOMPRA"},
        {"CLIENTETIPOFATURAMENTO", "CODTIPOFATURAMENTO", "TIPOFATURAMENTO", "CODTIPOFATURAMENTO"},
        {"FILIALFORMADECOMPRA", "CODFORMADECOMPRA", "FORMADECOMPRA", "CODFORMADECOMPRA"},
        {"FILIALTIPOFATURAMENTO", "CODTIPOFATURAMENTO", "TIPOFATURAMENTO", "CODTIPOFATURAMENTO"},
        {"FORMADECOMPRATIPOFATURAMENTO", "CODTIPOFATURAMENTO", "TIPOFATURAMENTO", "CODTIPOFATURAMENTO"},
        {"FORMADECOMPRA", "CODTIPOFORMADECOMPRA", "TIPOFORMADECOMPRA", "CODTIPOFORMADECOMPRA"},
        {"PESQUISADESCONTO", "CODDESCONTO", "DESCONTO", "CODDESCONTO"},
        {"PESQUISADESCONTO", "CODFORMADECOMPRA", "FORMADECOMPRA", "CODFORMADECOMPRA"},
        {"PESQUISADESCONTO", "CODTIPOFATURAMENTO", "TIPOFATURAMENTO", "CODTIPOFATURAMENTO"},
        {"ITEMDESCONTO", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"INTERVALODESCONTOITEM", "CODITEMDESCONTO", "ITEMDESCONTO", "CODITEMDESCONTO"},
        {"CATEGORIADESCONTO", "CODCATEGORIA", "CATEGORIA", "CODCATEGORIA"},
        {"LABORATORIODESCONTO", "CODLABORATORIO", "LABORATORIO", "CODLABORATORIO"},
        {"LINHADESCONTO", "CODDESCONTO", "DESCONTO", "CODDESCONTO"},
        {"LINHADESCONTO", "CODLINHA", "PRODUTO", "CODLINHA"},
        {"LINHAPRAZO", "CODLINHA", "PRODUTO", "CODLINHA"},
        {"PESQUISAPRAZO", "CODPRAZO", "PRAZO", "CODPRAZO"},
        {"ITEMPRAZO", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"INTERVALOITEMPRAZO", "CODITEMPRAZO", "ITEMPRAZO", "CODITEMPRAZO"},
        {"CATEGORIAPRAZO", "CODCATEGORIA", "CATEGORIA", "CODCATEGORIA"},
        {"LABORATORIOPRAZO", "CODLABORATORIO", "LABORATORIO", "CODLABORATORIO"},
        {"ITEMDESCONTOPRAZO", "CODDESCONTOPRAZO", "DESCONTOPRAZO", "CODDESCONTOPRAZO"},
        {"ITEMDESCONTOPRAZO", "CODPRODUTO", "PRODUTO", "CODPRODUTO"},
        {"PESQUISADESCONTOPRAZO", "CODFORMADECOMPRA", "FORMADECOMPRA", "CODFORMADECOMPRA"},
    };
    for (const auto &r : references) {
        // Selects the orphans. For KIT.CODPRODUTOKIT it reads: c.CODPRODUTOKIT IS NOT NULL AND NOT
        // EXISTS (SELECT 1 FROM PRODUTO p WHERE p.CODPRODUTO = c.CODPRODUTOKIT). NOT EXISTS also
        // works where the parent column holds nulls; NOT IN would then never be true and would
        // hide orphans.
        const QString where = QStringLiteral("c.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 p WHERE p.%3 = c.%1)")
                                  .arg(QLatin1StringView(r.column), QLatin1StringView(r.parent), QLatin1StringView(r.key));
        EXPECT_EQ(count(QStringLiteral("%1 c").arg(QLatin1StringView(r.table)), where), 0)
            << r.table << "." << r.column;
    }

    // Detail rows belong to rules of their granularity; every granularity is used.
    const struct
    {
        // Source of the detail rows with alias d. It may be a join of its own: the interval tables
        // reach their rule only through the item table.
        const char *table;
        // Rule table; the alias must be r, because the query reads r.GRANULARIDADE.
        const char *rule;
        const char *join;
        // Allowed values as the inside of an SQL list, so "2, 3" becomes NOT IN (2, 3).
        const char *granularities;
    } details[] = {
        {"ITEMDESCONTO d", "DESCONTO r", "r.CODDESCONTO = d.CODDESCONTO", "2, 3"},
        {"INTERVALODESCONTOITEM b JOIN ITEMDESCONTO d ON d.CODITEMDESCONTO = b.CODITEMDESCONTO", "DESCONTO r",
         "r.CODDESCONTO = d.CODDESCONTO", "3"},
        {"CATEGORIADESCONTO d", "DESCONTO r", "r.CODDESCONTO = d.CODDESCONTO", "4"},
        {"LABORATORIODESCONTO d", "DESCONTO r", "r.CODDESCONTO = d.CODDESCONTO", "5"},
        {"LINHADESCONTO d", "DESCONTO r", "r.CODDESCONTO = d.CODDESCONTO", "6"},
        {"ITEMPRAZO d", "PRAZO r", "r.CODPRAZO = d.CODPRAZO", "2, 3"},
        {"INTERVALOITEMPRAZO b JOIN ITEMPRAZO d ON d.CODITEMPRAZO = b.CODITEMPRAZO", "PRAZO r",
         "r.CODPRAZO = d.CODPRAZO", "3"},
        {"CATEGORIAPRAZO d", "PRAZO r", "r.CODPRAZO = d.CODPRAZO", "4"},
        {"LABORATORIOPRAZO d", "PRAZO r", "r.CODPRAZO = d.CODPRAZO", "5"},
        {"LINHAPRAZO d", "PRAZO r", "r.CODPRAZO = d.CODPRAZO", "6"},
        {"ITEMDESCONTOPRAZO d", "DESCONTOPRAZO r", "r.CODDESCONTOPRAZO = d.CODDESCONTOPRAZO", "2"},
    };
    for (const auto &d : details) {
        // Counts details hanging on a rule of the wrong granularity. A CATEGORIADESCONTO row whose
        // DESCONTO has granularity 5 is counted, as only 4 is allowed there. The inner join looks
        // only at details that have a rule.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 ON %3 WHERE r.GRANULARIDADE NOT IN (%4)")
                                .arg(QLatin1StringView(d.table), QLatin1StringView(d.rule), QLatin1StringView(d.join),
                                     QLatin1StringView(d.granularities));
        EXPECT_EQ(scalar(sql).toInt(), 0) << d.table;
    }
    // The whole list is compared, so both a missing and an unexpected granularity fail. DESCONTO
    // runs up to 7, PRAZO only up to 6.
    EXPECT_EQ(column("SELECT DISTINCT GRANULARIDADE FROM DESCONTO ORDER BY 1"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column("SELECT DISTINCT GRANULARIDADE FROM PRAZO ORDER BY 1"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Windows-1252 texts arrive as written; money keeps its cents.
    EXPECT_EQ(scalar("SELECT NOMECATEGORIA FROM CATEGORIA WHERE CODCATEGORIA = 1").toString(), "MEDICAMENTOS GENÉRICOS");
    EXPECT_EQ(count("PRECO", "PRECOVENDA <= 0 OR PRECOCUSTO > PRECOVENDA"), 0);
    // At least one price must have cents: 12.34 gives 1234 and a remainder of 34, while 12.00
    // gives 0 and is not counted. Prices cut to whole units on the way would leave none.
    EXPECT_GT(count("PRECO", "MOD(CAST(PRECOVENDA * 100 AS INTEGER), 100) <> 0"), 0);
}

// The load of kind 1: the same seed gives the same external-table files; the
// database they were written through holds what an order needs, with keys
// that hold; and the files load through the importer into that same content.
class CatalogoExterno : public testsupport::DatabaseTest
{
protected:
    // Counts in the database handed in, since this test works with a second one beside the
    // fixture's. The default condition takes all rows.
    int contar(db::Database d, const QString &tabela, const QString &onde = QStringLiteral("1 = 1"))
    {
        // Only the bare name is quoted; texts with an alias or a join, such as "CLIENTE C", pass
        // through unchanged.
        return testsupport::count(d, tabela == "SIMILAR" ? QStringLiteral("\"SIMILAR\"") : tabela, onde);
    }
};

TEST_F(CatalogoExterno, RepeatableFilesThatLoadThroughTheImporterWithWhatAnOrderNeeds)
{
    testsupport::TempDir dir;
    const QString carregado = dir.file("CARREGADO.FDB");
    // Only this run names a database to load. The importer later reads folder b, and because a and
    // b are compared byte for byte, the counts taken from this database hold for b too.
    catalogue::generateExternal(dir.file("a"), testsupport::referenceDatabasePath(), carregado, Scale, 7);
    catalogue::generateExternal(dir.file("b"), testsupport::referenceDatabasePath(), {}, Scale, 7);
    const QStringList files = filesOf(dir.file("a"));
    ASSERT_EQ(files, filesOf(dir.file("b")));
    for (const QString &f : files) {
        EXPECT_TRUE(f.startsWith("TMP_") && f.endsWith(".TBL")) << f.toStdString();
        const QByteArray a = testsupport::readFile(dir.file("a/" + f));
        EXPECT_FALSE(a.isEmpty()) << f.toStdString();
        EXPECT_EQ(a, testsupport::readFile(dir.file("b/" + f))) << f.toStdString();
    }
    // Every text-load table, and those only this kind carries.
    for (const char *t : {"TMP_USUARIO.TBL", "TMP_PRODUTO.TBL", "TMP_CLIENTE.TBL", "TMP_UNIDADEVENDA.TBL",
                          "TMP_A910.TBL", "TMP_A911.TBL", "TMP_A915.TBL", "TMP_A916.TBL"})
        EXPECT_TRUE(files.contains(QLatin1String(t))) << t;
    EXPECT_EQ(files.size(), 51);

    db::Database c = db::Database::attach(carregado, testsupport::Owner, testsupport::OwnerPassword);
    // Takes the condition of a violation and expects no row to meet it, so the conditions below
    // are written in the negative.
    const auto zero = [&](const char *tabela, const char *onde) {
        EXPECT_EQ(contar(c, QLatin1String(tabela), QLatin1String(onde)), 0) << tabela << " WHERE " << onde;
    };
    // The registration's user, and the sale unit the order screen writes.
    EXPECT_EQ(contar(c, "USUARIO", "CODLICENCA > 0 AND NUMPROXPEDIDO > 0 AND REMOVIDO = 0"), 1);
    EXPECT_EQ(contar(c, "UNIDADEVENDA", "CODUNIDADEVENDA = -1 AND CODUNIDADEESTOQUE = -1 AND REMOVIDO = 0"), 1);
    // Condition prices of existing products, customers, conditions and states.
    for (const char *t : {"A910", "A911", "A915", "A916"}) {
        // Needed beside the next check, which an empty table would pass.
        EXPECT_GT(contar(c, QLatin1String(t), "MONTANTE > 0"), 0) << t;
        zero(t, "MONTANTE <= 0 OR CODPRODUTO NOT IN (SELECT CODPRODUTO FROM PRODUTO)");
    }
    // The subselect drops null states: with a null in its list NOT IN is never true, and the check
    // would pass whatever the table held.
    zero("A910", "ESTADOCLIENTE NOT IN (SELECT UF FROM FILIAL WHERE UF IS NOT NULL)");
    zero("A911", "CTGLISTAPRECO NOT IN (SELECT CATEGORIALISTAPRECO FROM CLIENTE WHERE CATEGORIALISTAPRECO IS NOT NULL)");
    // Customer and condition are looked up as a pair: it is not enough that both exist, the
    // customer must be linked to that very condition.
    zero("A915", "NOT EXISTS (SELECT 1 FROM CLIENTEFORMADECOMPRA L WHERE L.CODCLIENTE = A915.CODCLIENTE"
                 " AND L.CODFORMADECOMPRA = A915.CODFORMADECOMPRA)");
    zero("A916", "CODFORMADECOMPRA NOT IN (SELECT CODFORMADECOMPRA FROM FORMADECOMPRA)"
                 " OR ESTADOFILIAL NOT IN (SELECT UF FROM FILIAL WHERE UF IS NOT NULL)");
    // Every customer has a price-list category and a default condition of its own.
    zero("CLIENTE C", "C.CODCLIENTE > 0 AND (C.CATEGORIALISTAPRECO IS NULL OR NOT EXISTS (SELECT 1 FROM"
                      " CLIENTEFORMADECOMPRA L WHERE L.CODCLIENTE = C.CODCLIENTE AND L.CODFORMADECOMPRA = C.CONDICAOPAGAMENTO))");
    // Sub-conditions FCnnn_k: a condition's own discount list, for the customers of the condition.
    const QString sub = QStringLiteral("F.CODFORMADECOMPRAFORNEC LIKE 'FC%\\_%' ESCAPE '\\'");
    // The escape makes the underscore literal, as LIKE otherwise takes it for any one character:
    // FC001_1 matches, FC001 does not. Some must exist, or the checks that follow would pass on
    // nothing.
    EXPECT_GT(contar(c, "FORMADECOMPRA F", sub), 0);
    // The parent is found by its text: FC001_1 starts with FC001 followed by an underscore. The
    // temporary string behind qPrintable lives until the call returns, which is long enough here.
    zero("FORMADECOMPRA F", qPrintable(sub + " AND NOT EXISTS (SELECT 1 FROM FORMADECOMPRA P WHERE"
                                             " F.CODFORMADECOMPRAFORNEC STARTING WITH P.CODFORMADECOMPRAFORNEC || '_')"));
    // A sub-condition needs at least one discount above zero, on an item or on a laboratory; a
    // linked rule without such a row does not count.
    zero("FORMADECOMPRA F", qPrintable(sub + " AND NOT EXISTS (SELECT 1 FROM PESQUISADESCONTO S JOIN DESCONTO D"
                                             " ON D.CODDESCONTO = S.CODDESCONTO WHERE S.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                                             " AND (EXISTS (SELECT 1 FROM ITEMDESCONTO I WHERE I.CODDESCONTO = D.CODDESCONTO"
                                             " AND I.DESCONTO > 0) OR EXISTS (SELECT 1 FROM LABORATORIODESCONTO L"
                                             " WHERE L.CODDESCONTO = D.CODDESCONTO AND L.DESCONTO > 0)))"));
    // Goes from the customer's link L to its condition P and on to each sub-condition F, then asks
    // for a link S of the same customer: whoever has FC001 must also have FC001_1.
    zero("CLIENTEFORMADECOMPRA L JOIN FORMADECOMPRA P ON P.CODFORMADECOMPRA = L.CODFORMADECOMPRA"
         " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRAFORNEC STARTING WITH P.CODFORMADECOMPRAFORNEC || '_'",
         "NOT EXISTS (SELECT 1 FROM CLIENTEFORMADECOMPRA S WHERE S.CODCLIENTE = L.CODCLIENTE"
         " AND S.CODFORMADECOMPRA = F.CODFORMADECOMPRA)");
    // The classes and conditions of the split into another condition.
    EXPECT_EQ(testsupport::column(c, "SELECT DESCRICAO FROM TIPOFATURAMENTO WHERE CODTIPOFATURAMENTO IN (1, 2)"
                                     " ORDER BY 1"),
              (QStringList{"FIXA", "NEGOCIADA"}));
    EXPECT_GT(contar(c, "FORMADECOMPRA F", qPrintable(sub + " AND F.DESCRICAO CONTAINING 'NOX J'")), 0);
    EXPECT_GT(contar(c, "FORMADECOMPRA F", qPrintable(sub + " AND F.DESCRICAO CONTAINING 'PELUVIA'")), 0);
    // Rows expected after the import, by table, for those tables of the importer's map that have a
    // file. Filled before the detach below, as the counts need the connection.
    std::map<QString, int> esperado;
    for (const importador::LinhaMapa &m : importador::mapaTabelas())
        if (files.contains("TMP_" + m.tabela + ".TBL"))
            esperado[m.tabela] = contar(c, m.tabela);
    c.detach();

    // The importer's external-table load of the files into the reference database.
    importador::ProgressPort porta;
    const importador::Ambiente ambiente{dir.file("programa"), database.path(), testsupport::Owner,
                                        testsupport::OwnerPassword};
    QDir().mkpath(ambiente.pastaPrograma);
    // Kept before the detach, since the path is needed to attach again. The fixture lets go of the
    // database while the importer works on the same file.
    const QString pasta = database.path();
    database.detach();
    EXPECT_EQ(importador::importar(ambiente, porta).importarTabelas(dir.file("b") + '/'), 0);
    // Put back into the fixture's own member, because the counts below go through it.
    database = db::Database::attach(pasta, testsupport::Owner, testsupport::OwnerPassword);
    // A file whose table is not in the importer's map would make this map smaller than the list,
    // and its rows would go unchecked.
    ASSERT_EQ(esperado.size(), size_t(files.size()));
    // Compares totals, not growth as the text load does: each table must end with the count of the
    // generated database, whatever the reference database held before.
    for (const auto &[tabela, linhas] : esperado)
        EXPECT_EQ(count(tabela == "SIMILAR" ? "\"SIMILAR\"" : tabela), linhas) << tabela.toStdString();
}

} // namespace
