// The one-call facade over the price list, and the removal of the work table.
#include "PrecoProdutoFixture.h"

#include "control/productpricecontroller/controladorPrecoProduto.h"

namespace {

using precostest::PrecoProdutoTest;

TEST_F(PrecoProdutoTest, FachadaChamaUmaOperacaoPorMetodo)
{
    linha(1, QStringLiteral("AGUA"), {{"PRECOVENDA", QStringLiteral("4.35")}, {"QUANTIDADE", 3}});
    // BALA goes to price group 2 while AGUA stays in group 1, the default of linha, so there is
    // one row in each.
    linha(2, QStringLiteral("BALA"), {{"CODGRUPOPRECO", 2}});
    controladorPrecoProduto c;
    EXPECT_EQ(c.quantidade(1), 1);
    EXPECT_EQ(c.quantidade(2), 1);
    // The search has to come first: it positions the shared list on AGUA, and the getters below
    // read that row.
    EXPECT_EQ(c.buscarPrecoProduto(QStringLiteral("AG"), 0, 1), 1);
    // The shared list's current row, read by a new object each time.
    EXPECT_EQ(c.codProduto(), 1);
    EXPECT_EQ(c.descricaoProduto(), QStringLiteral("AGUA"));
    EXPECT_EQ(c.quantidadePrecoProduto(), 3);
    EXPECT_EQ(c.preco_Produto(), core::Money::fromCents(435));
    // No match is reported as 0 rows, not as an error.
    EXPECT_EQ(c.buscarPrecoProduto(QStringLiteral("ZZ"), 0, 1), 0);
    // Without prices nothing is prepared.
    EXPECT_EQ(c.carregarPrecoProduto(1, 1, 0), 0);
    // Both rows are still there, so the call with 0 as its last argument did not touch the list.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PRECOPRODUTO")).toInt(), 2);
}

TEST_F(PrecoProdutoTest, RemocaoNuncaApagaTabelasDoEsquema)
{
    linha(1, QStringLiteral("AGUA"));
    // Created as an ordinary table, so despite its name it is no more temporary than PRECOPRODUTO.
    testsupport::immediate(banco(), QStringLiteral("CREATE TABLE PRECOPRODUTOTEMP (CODPRODUTO INTEGER)"));
    PrecoProduto p;
    // The return value is 0 although nothing is removed, so the refusal has to be read from the
    // tables and the import log.
    EXPECT_EQ(p.excluirPrecoProduto(), 0);
    EXPECT_EQ(p.excluirPrecoProdutoTEMP(), 0);
    for (const char *tabela : {"PRECOPRODUTO", "PRECOPRODUTOTEMP"})
        EXPECT_TRUE(testsupport::tableExists(banco(), QString::fromLatin1(tabela))) << tabela;
    // The row has survived too, so the table was not emptied instead of dropped.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM PRECOPRODUTO")).toInt(), 1);
    EXPECT_TRUE(logImportacao().contains(QStringLiteral("SOMENTE TABELAS TEMPORARIAS PODEM SER REMOVIDAS: PRECOPRODUTO")))
        << logImportacao().toStdString();
}

} // namespace
