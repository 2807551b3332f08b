/*
 * Checks the look-ups, navigation and return codes of prices, price groups and stock against a few
 * seeded rows. A list look-up fills a data set reached through the CriaDm functions, and moving
 * through it copies the current row into the object's fields; a price look-up by key or by group
 * and product fills the fields directly. The data set lives outside the object, so the tests can
 * move or inspect it themselves. Return codes differ between methods: an empty list counts as -1,
 * and some loads return 0 even when the statement failed.
 */
#include "CatalogoFixture.h"

#include "model/estoques/Estoques.h"
#include "model/precos/Precos.h"
#include "model/pricegroup/GrupoPrecos.h"

#include <functional>
#include <tuple>

namespace {

// Three prices in two groups, with no price for product 2 in group 2 and none at all in group 3.
// They are inserted as 12, 10, 11, so that a list in key order cannot come from the order of
// insertion.
class Precos : public produtostest::Catalogo
{
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        produto(1, QStringLiteral("F1"));
        produto(2, QStringLiteral("F2"));
        grupoPreco(1);
        grupoPreco(2);
        grupoPreco(3);   // no prices
        preco(12, 2, 1, QStringLiteral("20.00"));
        preco(10, 1, 1, QStringLiteral("10.00"));
        preco(11, 1, 2, QStringLiteral("11.50"));
    }
};

TEST_F(Precos, PriceOfOneProductInOneGroup)
{
    Preco p;
    // The group comes first and the product second: (1, 2) finds price 11, and (2, 1) further down
    // finds price 12 at 20.00.
    EXPECT_EQ(p.dadosPreco(1, 2), 1);
    EXPECT_EQ(p.getCodPreco(), 11);
    EXPECT_EQ(p.getPrecoVenda(), core::Money::fromCents(1150));
    // A miss gives -1 and leaves the fields of the last hit in place, so callers must look at the
    // result before reading them.
    EXPECT_EQ(p.dadosPreco(2, 2), -1);
    EXPECT_EQ(p.getCodPreco(), 11);
    EXPECT_EQ(p.dadosPreco(2, 1), 1);
    EXPECT_EQ(p.getPrecoVenda(), core::Money::fromCents(2000));
}

TEST_F(Precos, TheListGroupDecidesWhatIsListed)
{
    Preco p;
    EXPECT_EQ(p.getCodGrupoPrecoLista(), 0);
    // List group 0 means no filter. The count loads the list by itself, as nothing was fetched
    // before it.
    EXPECT_EQ(p.quantidade(), 3);   // every price, by CODPRECO
    EXPECT_EQ(p.primeiro(), 0);
    EXPECT_EQ(p.getCodPreco(), 10);
    p.Ultimo();
    EXPECT_EQ(p.getCodPreco(), 12);
    p.anterior();
    EXPECT_EQ(p.getCodPreco(), 11);

    p.setCodGrupoPrecoLista(1);
    // The argument does not narrow the list: group 1 still has its two prices, 10 and 11.
    EXPECT_EQ(p.recuperarListaPreco(12345), 0);
    EXPECT_EQ(p.quantidade(), 2);
    p.primeiro();
    p.proximo();
    EXPECT_EQ(p.getCodPreco(), 11);

    // By key: only when the list group has prices.
    EXPECT_EQ(p.dadosPreco(12), 1);
    // Price 12 belongs to group 2 while the list group is 1, so the key search is not limited to
    // the list group. A missing key gives 0 here, not the -1 of the search by group and product.
    EXPECT_EQ(p.getCodPreco(), 12);
    EXPECT_EQ(p.dadosPreco(99), 0);
    p.setCodGrupoPrecoLista(3);
    EXPECT_EQ(p.quantidade(), -1);
    // Price 10 exists, but with the empty group 3 as list group the search gives 0 and the object
    // keeps price 12.
    EXPECT_EQ(p.dadosPreco(10), 0);
    EXPECT_EQ(p.getCodPreco(), 12);
    EXPECT_EQ(p.adicionarPreco(), 0);
    EXPECT_EQ(p.atualizarPreco(), 0);
}

TEST_F(Precos, ErrorsOfTheLookUps)
{
    Preco p;
    semBanco();
    // The 0 does not tell success from failure; only the inactive data set does. The count of -1
    // below is the same as for an empty list.
    EXPECT_EQ(p.recuperarListaPreco(0), 0);
    EXPECT_FALSE(CriaDmPrecos().sqlPreco.cds.isActive());
    EXPECT_EQ(p.quantidade(), -1);
    EXPECT_EQ(p.dadosPreco(1, 1), -1);
}

TEST_F(Precos, PriceGroupsAndThePlaceholder)
{
    GrupoPrecos g;
    EXPECT_EQ(g.getCodGrupoPreco(), 0);
    EXPECT_TRUE(g.getCodGrupoPrecoFornec().isEmpty());
    EXPECT_EQ(g.getAliquota(), core::Money());
    EXPECT_EQ(g.getDataAtualizacao(), QDateTime(QDate::currentDate(), QTime(0, 0)));

    // The start-up maintenance: look up -1, add it when missing.
    ASSERT_EQ(g.dadosGrupoPreco(-1), -1);
    g.setCodGrupoPreco(-1);
    g.setCodGrupoPrecoFornec(QStringLiteral("-1"));
    g.setAliquota(core::Money::fromCents(100));
    g.setDataAtualizacao(QDateTime::currentDateTime());
    EXPECT_EQ(g.adcionarGrupoPreco(), 0);
    EXPECT_EQ(g.adcionarGrupoPreco(), -1);   // refused: the key exists

    // A second object shows that the values come from the stored row and not from the fields of
    // the first.
    GrupoPrecos outro;
    EXPECT_EQ(outro.dadosGrupoPreco(-1), 1);
    EXPECT_EQ(outro.getCodGrupoPrecoFornec(), QStringLiteral("-1"));
    EXPECT_EQ(outro.getAliquota(), core::Money::fromCents(100));

    // Four rows: -1 and the groups 1 to 3 of the fixture, in key order, with the first one copied
    // into the object.
    EXPECT_EQ(outro.listarGrupoPreco(), 4);
    EXPECT_EQ(outro.getCodGrupoPreco(), -1);
    // Moves the shared cursor behind the object's back; the call without a key then copies the row
    // under it, group 1, and returns the count again.
    CriaDmGrupoPrecos().sqlGrupoPreco.cds.next();
    EXPECT_EQ(outro.dadosGrupoPreco(), 4);
    EXPECT_EQ(outro.getCodGrupoPreco(), 1);

    DmQuillotra::instance().closeAllDataSets();
    EXPECT_EQ(outro.adcionarGrupoPreco(), -1);   // a closed list takes no row
    EXPECT_EQ(outro.dadosGrupoPreco(), 0);
}

TEST_F(Precos, StockLookUpsLeaveTheListForTheNavigation)
{
    // Inserted out of key order, and the quantity below is ten times the key, so key 3 holds 30.
    const std::tuple<int, int, int> linhas[] = {{3, 1, 1}, {1, 1, 2}, {2, 2, 1}};   // key, product, group
    for (const auto &[codigo, prod, grupo] : linhas)
        insere(QStringLiteral("ESTOQUE"), {{QStringLiteral("CODESTOQUE"), codigo},
                                           {QStringLiteral("CODPRODUTO"), prod},
                                           {QStringLiteral("CODGRUPOESTOQUE"), grupo},
                                           {QStringLiteral("ESTOQUE"), codigo * 10},
                                           {QStringLiteral("SITUACAOESTOQUE"), QStringLiteral("S")}});
    // codigos holds the keys in the order in which the navigation must meet them.
    struct Caso
    {
        const char *nome;
        std::function<int(Estoque &)> busca;
        std::vector<int> codigos;
    };
    // A 0 as key, group or product lifts the filter. Product 1 has keys 1 and 3, group 1 has 2 and
    // 3, and only key 3 is in both.
    const Caso casos[] = {
        {"every row", [](Estoque &e) { return e.recuperarEstoque(0); }, {1, 2, 3}},
        {"by key", [](Estoque &e) { return e.recuperarEstoque(2); }, {2}},
        {"product in group", [](Estoque &e) { return e.recuperarEstoque(1, 1); }, {3}},
        {"group", [](Estoque &e) { return e.recuperarListaEstoqueFilial(1); }, {2, 3}},
        {"every group", [](Estoque &e) { return e.recuperarListaEstoqueFilial(0); }, {1, 2, 3}},
        {"product", [](Estoque &e) { return e.recuperarListaEstoqueProduto(1); }, {1, 3}},
        {"every product", [](Estoque &e) { return e.recuperarListaEstoqueProduto(0); }, {1, 2, 3}},
        {"nothing", [](Estoque &e) { return e.recuperarListaEstoqueProduto(9); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Estoque e;
        // 0 comes back even for the case that finds nothing, so the result says nothing about the
        // number of rows.
        EXPECT_EQ(c.busca(e), 0);
        EXPECT_EQ(e.getCodEstoque(), 0);   // nothing copied yet
        std::vector<int> lidos;
        e.primeiro();
        // The count is taken from the data set the look-up has just filled, while the keys are
        // read through the object, which proves that both work on the same list. With nothing
        // found the body never runs.
        for (int i = 0; i < model::contar(CriaDmEstoques().sqlEstoque); ++i, e.proximo())
            lidos.push_back(e.getCodEstoque());
        EXPECT_EQ(lidos, c.codigos);
    }
    Estoque e;
    // The last case left an empty list, yet the count is 3: it fetches every row anew. The same
    // fetch gives -1 below, once the table has been emptied.
    EXPECT_EQ(e.quantidade(), 3);
    e.ultimo();
    EXPECT_EQ(e.getCodEstoque(), 3);
    EXPECT_EQ(e.getEstoque(), 30);
    EXPECT_EQ(e.getCodGrupoEstoque(), 1);
    e.anterior();
    EXPECT_EQ(e.getCodEstoque(), 2);
    EXPECT_EQ(e.adicionarEstoque(), 0);
    EXPECT_EQ(e.atualizarEstoque(), 0);

    testsupport::exec(banco(), QStringLiteral("DELETE FROM ESTOQUE"));
    EXPECT_EQ(e.quantidade(), -1);
    semBanco();
    // As with the prices, a failed statement still returns 0 and shows only in the inactive data
    // set.
    EXPECT_EQ(e.recuperarEstoque(1), 0);
    EXPECT_FALSE(CriaDmEstoques().sqlEstoque.cds.isActive());
}

} // namespace
