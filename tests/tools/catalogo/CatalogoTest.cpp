#include "foundation/load/Layouts.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"
#include "support/catalogo/Catalogue.h"
#include "support/db/TestDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr double Scale = 0.02;

QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(Catalogo, SameSeedGivesTheSameFiles)
{
    testsupport::TempDir dir;
    catalogue::generate(dir.file("a"), Scale, 7);
    catalogue::generate(dir.file("b"), Scale, 7);
    catalogue::generate(dir.file("c"), Scale, 8);
    const QStringList files = filesOf(dir.file("a"));
    ASSERT_EQ(files, filesOf(dir.file("b")));
    ASSERT_EQ(files, filesOf(dir.file("c")));
    int differ = 0;
    for (const QString &f : files) {
        const QByteArray a = testsupport::readFile(dir.file("a/" + f));
        EXPECT_FALSE(a.isEmpty()) << f.toStdString();
        EXPECT_EQ(a, testsupport::readFile(dir.file("b/" + f))) << f.toStdString();
        differ += a != testsupport::readFile(dir.file("c/" + f));
    }
    EXPECT_GT(differ, 30); // another seed, other rows
}

TEST(Catalogo, EveryFileHasALayoutAndMostAPlaceInTheDriversOrder)
{
    testsupport::TempDir dir;
    catalogue::generate(dir.path(), Scale);
    const QStringList ordered = catalogue::loadFilesInOrder(dir.path());
    ASSERT_EQ(ordered.size(), 45);
    QStringList outside;
    for (const QString &f : ordered) {
        EXPECT_NE(load::findLoadLayout(load::tableNameFromFile(f)), nullptr) << f.toStdString();
        bool inOrder = false;
        for (const auto &e : load::ordemImportacaoArquivos())
            inOrder = inOrder || load::arquivoDaEntrada(f, e);
        if (!inOrder)
            outside << load::tableNameFromFile(f);
    }
    // The discount-term tables, which the driver does not visit, come last.
    EXPECT_EQ(outside, (QStringList{"DESCONTOPRAZO", "ITEMDESCONTOPRAZO", "PESQUISADESCONTOPRAZO"}));
    EXPECT_EQ(load::tableNameFromFile(ordered.first()), "COMPANY");
    EXPECT_EQ(load::tableNameFromFile(ordered.at(ordered.size() - 4)), "ALVARA");
}

class CatalogoCarga : public testsupport::DatabaseTest
{
};

TEST_F(CatalogoCarga, EveryRowArrivesAndEveryReferenceHolds)
{
    testsupport::TempDir files;
    catalogue::generate(files.path(), Scale);
    QMap<QString, int> before;
    for (const QString &f : catalogue::loadFilesInOrder(files.path())) {
        const QString table = load::tableNameFromFile(f);
        before[table] = count(table == "SIMILAR" ? "\"SIMILAR\"" : table);
    }
    const QList<catalogue::TableLoad> loads = catalogue::loadCatalogue(database, files.path());
    ASSERT_EQ(loads.size(), 45);
    qint64 total = 0;
    for (const catalogue::TableLoad &t : loads) {
        EXPECT_EQ(t.result, 0) << t.file.toStdString();
        EXPECT_GT(t.lines, 0) << t.file.toStdString();
        EXPECT_EQ(count(t.table == "SIMILAR" ? "\"SIMILAR\"" : t.table), before[t.table] + t.lines)
            << t.table.toStdString();
        total += t.lines;
    }
    EXPECT_GT(total, 5000);

    // References, those the schema keeps and those it does not: no row names a missing one.
    const struct
    {
        const char *table;
        const char *column;
        const char *parent;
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
        const QString where = QStringLiteral("c.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 p WHERE p.%3 = c.%1)")
                                  .arg(QLatin1StringView(r.column), QLatin1StringView(r.parent), QLatin1StringView(r.key));
        EXPECT_EQ(count(QStringLiteral("%1 c").arg(QLatin1StringView(r.table)), where), 0)
            << r.table << "." << r.column;
    }

    // Detail rows belong to rules of their granularity; every granularity is used.
    const struct
    {
        const char *table;
        const char *rule;
        const char *join;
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
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 ON %3 WHERE r.GRANULARIDADE NOT IN (%4)")
                                .arg(QLatin1StringView(d.table), QLatin1StringView(d.rule), QLatin1StringView(d.join),
                                     QLatin1StringView(d.granularities));
        EXPECT_EQ(scalar(sql).toInt(), 0) << d.table;
    }
    EXPECT_EQ(column("SELECT DISTINCT GRANULARIDADE FROM DESCONTO ORDER BY 1"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column("SELECT DISTINCT GRANULARIDADE FROM PRAZO ORDER BY 1"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Windows-1252 texts arrive as written; money keeps its cents.
    EXPECT_EQ(scalar("SELECT NOMECATEGORIA FROM CATEGORIA WHERE CODCATEGORIA = 1").toString(), "MEDICAMENTOS GENÉRICOS");
    EXPECT_EQ(count("PRECO", "PRECOVENDA <= 0 OR PRECOCUSTO > PRECOVENDA"), 0);
    EXPECT_GT(count("PRECO", "MOD(CAST(PRECOVENDA * 100 AS INTEGER), 100) <> 0"), 0);
}

} // namespace
