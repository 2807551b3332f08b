// Procedures and triggers of the base database whose logic the calling code
// relies on: the column catalogue, table look-up, price and stock groups,
// discount pointers, terms, the derived condition table, the price-list
// numbering and the cascading triggers.

#include "db/support/ReferenceDatabase.h"
#include "db/support/Sql.h"
#include "foundation/db/Error.h"

#include <gtest/gtest.h>

namespace {

using sqltest::exec;
using sqltest::insert;
using sqltest::rows;
using sqltest::scalar;

class BaseProceduresTest : public ::testing::Test
{
protected:
    void SetUp() override { database = testsupport::attachReferenceCopy(dir); }
    int count(const QString &table) { return scalar(database, "SELECT COUNT(*) FROM " + table).toInt(); }

    testsupport::TempDir dir;
    db::Database database;
};

TEST_F(BaseProceduresTest, CatalogueOfATable)
{
    // The price-list code asks with its own spelling of the name.
    const QList<QVariantList> r = rows(database,
        "SELECT O_CAMPO, O_TIPO, O_INDICE, O_TAMANHO, O_VALORPADRAO, O_PRECISAO, O_NULABILIDADE, O_RESERVADO "
        "FROM BUSCADESCRICAO('PrecoProduto')");
    ASSERT_EQ(r.size(), 42);
    EXPECT_EQ(r[0], QVariantList({"CODPRECOPRODUTO", "INTEGER", "PRIMARY KEY", 4, QVariant(), 0, "N", "N"}));
    EXPECT_EQ(r[2], QVariantList({"PRECOCUSTO", "DECIMAL", QVariant(), 10, QVariant(), 2, "S", "N"}));
    EXPECT_EQ(r[10], QVariantList({"DESCRICAO", "VARCHAR", QVariant(), 128, QVariant(), 0, "S", "N"}));
    EXPECT_EQ(rows(database, "SELECT O_CAMPO, O_TIPO, O_VALORPADRAO, O_NULABILIDADE FROM BUSCADESCRICAO('PRODUTO') "
                             "WHERE O_CAMPO = 'CODUNIDADEESTOQUE'"),
              QList<QVariantList>({{"CODUNIDADEESTOQUE", "INTEGER", "-1", "N"}}));
    EXPECT_EQ(rows(database, "SELECT O_CAMPO, O_TIPO, O_INDICE FROM BUSCADESCRICAO('RELACIONAMENTO') "
                             "WHERE O_CAMPO = 'CONSULTAIMPORTACAO'"),
              QList<QVariantList>({{"CONSULTAIMPORTACAO", "BLOB SUB_TYPE 1", QVariant()}}));
    EXPECT_EQ(rows(database, "SELECT O_CAMPO, O_INDICE FROM BUSCADESCRICAO('ITEMPEDIDO') WHERE O_CAMPO = 'CODPEDIDO'"),
              QList<QVariantList>({{"CODPEDIDO", "FOREIGN KEY"}}));
    EXPECT_EQ(scalar(database, "SELECT O_RESERVADO FROM BUSCADESCRICAO('SIMILAR') WHERE O_CAMPO = 'CODSIMILAR'").toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(rows(database, "SELECT * FROM BUSCADESCRICAO('PrecoProdutoTemp')").isEmpty());
    EXPECT_TRUE(rows(database, "SELECT * FROM BUSCADESCRICAO('RDB$RELATIONS')").isEmpty());

    EXPECT_EQ(scalar(database, "SELECT O_EXISTE FROM LOCALIZATABELA('usuario')").toString(), QStringLiteral("S"));
    EXPECT_EQ(scalar(database, "SELECT O_EXISTE FROM LOCALIZATABELA('USUARIO; DROP TABLE X')").toString(),
              QStringLiteral("N"));
}

TEST_F(BaseProceduresTest, ReservedWordsAreMarked)
{
    sqltest::immediate(database, "CREATE TABLE TMP_PALAVRAS (\"VALUE\" INTEGER, \"POSITION\" INTEGER, NOME INTEGER)");
    EXPECT_EQ(sqltest::column(database, "SELECT O_CAMPO || O_RESERVADO FROM BUSCADESCRICAO('TMP_PALAVRAS')"),
              QStringList({"VALUES", "POSITIONS", "NOMEN"}));
}

TEST_F(BaseProceduresTest, ValidPriceGroupOfACustomerBranch)
{
    insert(database, "CLIENTE", {{"CODCLIENTE", 1}});
    insert(database, "FILIAL", {{"CODFILIAL", 1}, {"CODGRUPOESTOQUE", 33}});
    insert(database, "FILIAL", {{"CODFILIAL", 2}});
    insert(database, "GRUPOPRECO", {{"CODGRUPOPRECO", 11}});
    insert(database, "GRUPOPRECO", {{"CODGRUPOPRECO", 12}});
    insert(database, "CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
    insert(database, "CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 2}, {"CODCLIENTE", 1}, {"CODFILIAL", 2}});
    const QString call = "EXECUTE PROCEDURE BUSCACODGRUPOPRECOVALIDO(1, :F)";
    EXPECT_FALSE(scalar(database, call, {{"F", 1}}).isValid());
    insert(database, "CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 1}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 11}});
    insert(database, "CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 2}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 11}});
    EXPECT_EQ(scalar(database, call, {{"F", 1}}).toInt(), 11);
    insert(database, "CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 3}, {"CODCLIENTEFILIAL", 1},
                                                 {"CODGRUPOPRECO", 12}});
    try {
        scalar(database, call, {{"F", 1}});
        ADD_FAILURE() << "two valid price groups must fail";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains("GRUPOPRECOINVALIDO")) << e.message().toStdString();
    }
    EXPECT_FALSE(scalar(database, call, {{"F", 2}}).isValid());
    EXPECT_EQ(scalar(database, "EXECUTE PROCEDURE BUSCAGRUPOESTOQUEVALIDO(1, 1)").toInt(), 33);
    EXPECT_FALSE(scalar(database, "EXECUTE PROCEDURE BUSCAGRUPOESTOQUEVALIDO(9, 1)").isValid());
}

TEST_F(BaseProceduresTest, DiscountPointersByPriority)
{
    insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}});
    insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}});
    insert(database, "FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 2}});
    insert(database, "DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 5}, {"GRANULARIDADE", 4}});
    insert(database, "DESCONTO", {{"CODDESCONTO", 2}, {"PRIORIDADE", 2}, {"GRANULARIDADE", 2}});
    insert(database, "DESCONTO", {{"CODDESCONTO", 3}, {"PRIORIDADE", 0}, {"GRANULARIDADE", 1}});
    insert(database, "DESCONTO", {{"CODDESCONTO", 4}, {"PRIORIDADE", 9}, {"GRANULARIDADE", 1}});
    insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 2}, {"CODDESCONTO", 2}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", -1}});
    insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 3}, {"CODDESCONTO", 3}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 4}, {"CODDESCONTO", 4}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 2}});
    EXPECT_EQ(rows(database, "SELECT * FROM MOSTRA_DESCONTO_APONTADOR(1, 1)"),
              QList<QVariantList>({{3, 1, 2, 0, "SEM_PRIORIDADE"}, {2, 2, 2, 2, "COM_PRIORIDADE"},
                                   {1, 4, 2, 5, "COM_PRIORIDADE"}}));
}

TEST_F(BaseProceduresTest, TermsAndDiscountsIntoThePriceList)
{
    insert(database, "CATEGORIA", {{"CODCATEGORIA", 1}});
    insert(database, "CATEGORIA", {{"CODCATEGORIA", 2}});
    insert(database, "LABORATORIO", {{"CODLABORATORIO", 1}});
    insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert(database, "FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 1}});
    for (int p = 1; p <= 3; ++p) {
        insert(database, "PRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", p == 3 ? 2 : 1}});
        insert(database, "PRECOPRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", p == 3 ? 2 : 1}, {"CODLABORATORIO", 1},
                                          {"PRAZO", 99}, {"DESCONTO", 0}});
    }
    // Whole list 30 days, product 2 at 60, category 2 at 45.
    insert(database, "PRAZO", {{"CODPRAZO", 1}, {"GRANULARIDADE", 1}, {"PRAZOINICIAL", 30}});
    insert(database, "PRAZO", {{"CODPRAZO", 2}, {"GRANULARIDADE", 2}});
    insert(database, "PRAZO", {{"CODPRAZO", 3}, {"GRANULARIDADE", 4}});
    insert(database, "ITEMPRAZO", {{"CODITEMPRAZO", 1}, {"CODPRAZO", 2}, {"CODPRODUTO", 2}, {"PRAZO", 60}});
    insert(database, "CATEGORIAPRAZO", {{"CODCATEGORIAPRAZO", 1}, {"CODCATEGORIA", 2}, {"CODPRAZO", 3},
                                        {"PRAZOINICIAL", 45}, {"TIPOPRAZO", 1}});
    for (int t = 1; t <= 3; ++t)
        insert(database, "PESQUISAPRAZO", {{"CODPESQUISAPRAZO", t}, {"CODPRAZO", t}});
    insert(database, "DESCONTO", {{"CODDESCONTO", 1}, {"GRANULARIDADE", 2}});
    insert(database, "PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 1},
                                          {"CODTIPOFATURAMENTO", 1}});
    insert(database, "ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 1}, {"CODPRODUTO", 3}, {"DESCONTO", 12}});

    exec(database, "EXECUTE PROCEDURE ATUPRAZODESCONTOPRECOPRODUTO(1, 1)");
    EXPECT_EQ(sqltest::column(database, "SELECT CODPRODUTO || ' ' || PRAZO || ' ' || PROMOCAO || ' ' || "
                                        "CAST(DESCONTO AS VARCHAR(10)) FROM PRECOPRODUTO ORDER BY CODPRODUTO"),
              QStringList({"1 30 0 0.00", "2 60 0 0.00", "3 45 1 12.00"}));
    EXPECT_EQ(rows(database, "SELECT TIPOFATURAMENTO, FORMADECOMPRA FROM SYSPARAM"), QList<QVariantList>({{1, 1}}));
}

TEST_F(BaseProceduresTest, PriceListRowsAreNumberedByTheGenerator)
{
    exec(database, "SET GENERATOR GEN_PRECOPRODUTO TO 0");
    for (int p = 1; p <= 3; ++p)
        insert(database, "PRECOPRODUTO", {{"CODPRECOPRODUTO", 100 + p}, {"CODPRODUTO", p}});
    EXPECT_EQ(sqltest::column(database, "SELECT CODPRECOPRODUTO FROM PRECOPRODUTO ORDER BY 1"),
              QStringList({"1", "2", "3"}));
    EXPECT_EQ(scalar(database, "SELECT GEN_ID(GEN_PRECOPRODUTO, 0) FROM RDB$DATABASE").toInt(), 3);
}

TEST_F(BaseProceduresTest, AllowedConditionsOfCustomerAndBranch)
{
    insert(database, "CLIENTE", {{"CODCLIENTE", 1}, {"NOME", QString(50, QChar('N'))}});
    insert(database, "FILIAL", {{"CODFILIAL", 1}});
    insert(database, "FILIAL", {{"CODFILIAL", 2}});
    insert(database, "CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
    insert(database, "CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 2}, {"CODCLIENTE", 1}, {"CODFILIAL", 2}});
    insert(database, "TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert(database, "FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"CODTIPOFORMADECOMPRA", 4}});
    insert(database, "CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 1}});
    insert(database, "FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", 1}, {"CODFILIAL", 1}, {"CODFORMADECOMPRA", 1}});
    insert(database, "FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", 2}, {"CODFILIAL", 2}, {"CODFORMADECOMPRA", 1}});
    insert(database, "FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 1},
                                                      {"CODTIPOFATURAMENTO", 1}});
    insert(database, "CLIENTETIPOFATURAMENTO", {{"CODCLIENTETIPOFATURAMENTO", 1}, {"CODCLIENTE", 1},
                                                {"CODTIPOFATURAMENTO", 1}});
    // Branch 2 does not bill under the billing type.
    insert(database, "FILIALTIPOFATURAMENTO", {{"CODFILIALTIPOFATURAMENTO", 1}, {"CODFILIAL", 1},
                                               {"CODTIPOFATURAMENTO", 1}});
    exec(database, "EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')");
    EXPECT_EQ(rows(database, "SELECT CHAR_LENGTH(TRIM(NOMECLIENTE)), CODCLIENTE, CODFILIAL, CODFORMADECOMPRA, "
                             "CODTIPOFATURAMENTO, CODTIPOFORMADECOMPRA FROM CLIENTEFILIALFCOMPRATFAT"),
              QList<QVariantList>({{40, 1, 1, 1, 1, 4}}));
    exec(database, "EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')");
    EXPECT_EQ(count("CLIENTEFILIALFCOMPRATFAT"), 1);
}

TEST_F(BaseProceduresTest, LoadFlagsAndCopyOfNewRows)
{
    insert(database, "CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "ANTIGA"}});
    exec(database, "EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_CATEGORIA', 'CATEGORIA')");
    insert(database, "TMP_CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "NOVA"}, {"FLAGUPDATE", 0}}, "CATEGORIA");
    insert(database, "TMP_CATEGORIA", {{"CODCATEGORIA", 2}, {"FLAGUPDATE", 0}}, "CATEGORIA");
    exec(database, "EXECUTE PROCEDURE UPDATEFLAG('TMP_CATEGORIA', 'CATEGORIA')");
    EXPECT_EQ(sqltest::column(database, "SELECT CODCATEGORIA || ':' || FLAGUPDATE FROM TMP_CATEGORIA ORDER BY 1"),
              QStringList({"1:1", "2:0"}));
    exec(database, "EXECUTE PROCEDURE COPIAREGISTROS('TMP_CATEGORIA', 'CATEGORIA')");
    EXPECT_EQ(sqltest::column(database, "SELECT CODCATEGORIA || ' ' || NOMECATEGORIA FROM CATEGORIA ORDER BY 1"),
              QStringList({"1 ANTIGA", "2 CATEGORIA"}));
}

TEST_F(BaseProceduresTest, CascadingTriggers)
{
    // Deleting a layout removes its files, their records, the records' fields
    // and the layout's company links.
    insert(database, "COMPANY", {{"CODCOMPANY", 1}});
    insert(database, "LAYOUT", {{"CODLAYOUT", 1}});
    insert(database, "LAYOUTCOMPANY", {{"CODLAYOUTCOMPANY", 1}});
    insert(database, "ARQUIVO", {{"CODARQUIVO", 1}});
    insert(database, "REGISTRO", {{"CODREGISTRO", 1}});
    insert(database, "CAMPO", {{"CODCAMPO", 1}});
    insert(database, "CAMPO", {{"CODCAMPO", 2}});
    exec(database, "DELETE FROM LAYOUT");
    EXPECT_EQ(count("ARQUIVO") + count("REGISTRO") + count("CAMPO") + count("LAYOUTCOMPANY"), 0);

    // Deleting a product marked as a kit deletes every row of its kits.
    insert(database, "CATEGORIA", {{"CODCATEGORIA", 1}});
    insert(database, "LABORATORIO", {{"CODLABORATORIO", 1}});
    for (int p = 1; p <= 4; ++p)
        insert(database, "PRODUTO", {{"CODPRODUTO", p}, {"FLAGKIT", p == 1 ? 1 : 0}});
    insert(database, "KIT", {{"CODKIT", 1}, {"CODPRODUTO", 1}, {"CODPRODUTOKIT", 4}});
    insert(database, "KIT", {{"CODKIT", 2}, {"CODPRODUTO", 2}, {"CODPRODUTOKIT", 4}});
    insert(database, "KIT", {{"CODKIT", 3}, {"CODPRODUTO", 3}, {"CODPRODUTOKIT", 3}});
    exec(database, "DELETE FROM PRODUTO WHERE CODPRODUTO = 1");
    EXPECT_EQ(sqltest::column(database, "SELECT CODKIT FROM KIT"), QStringList({"3"}));
}

} // namespace
