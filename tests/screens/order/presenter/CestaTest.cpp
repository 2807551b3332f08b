/*
 * Drives the order screen's basket against a test database and checks every place a typed quantity
 * ends up. The fixture inserts products with their prices, opens a screen whose save and change
 * hooks only count, runs the price search and then types quantities into the product grid or the
 * basket. The expectations compare the order items, the basket rows, the view's texts and enabled
 * controls, and the cache table. Products must be inserted before the search, and the screen
 * opened and searched before anything is typed, because typing acts on the row located in the
 * search result or basket.
 */
#include "TelaFixture.h"

#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/Provider.h"
#include "screens/order/search/BuscaProdutos.h"

#include <ostream>

using namespace telatest;
using core::Money;
using pedidotela::TelaPedido;

namespace {

// Amounts in this file are written with a dot and no thousands separator, unlike the screen's own
// texts such as "R$ 3,00". The result is unwrapped without a check, so pass well-formed literals
// only.
Money m(const char *texto)
{
    return Money::parse(QString::fromLatin1(texto), u'.', QChar()).value();
}

// The screen with the automatic save and the end of validation counted.
class TelaCesta : public TelaPedido
{
public:
    using TelaPedido::TelaPedido;
    // Does not call the base method, so a test that expects a save checks this counter and not the
    // stored order. Returning true reports success to the caller.
    bool gravarAposAlteracaoCesta() override { ++gravacoes; return true; }
    void itensAlteradosPeloUsuario() override { ++alteracoes; }
    int gravacoes = 0;
    int alteracoes = 0;
};

// One product priced through A910 for customers of SP.
struct Produto
{
    // Serves as the key of the rows in PRODUTO, PRECOPRODUTO and A910 alike, so each product of a
    // test needs its own number.
    int cod;
    const char *descricao;
    // Goes to A910.MONTANTE, while PRECOVENDA in PRECOPRODUTO is written as 0; a price seen on the
    // screen therefore comes from A910.
    const char *preco;
    // A percentage: "10" turns 12.34 into 11.10. It is stored in PRECOPRODUTO, apart from the
    // price.
    const char *desconto = "0";
    const char *peso = "0";
    int prazo = 0;
};

// Customer 1 of SP, a new order on the screen, and products found by the
// real price search (every product of the catalogue).
class CestaTest : public TelaTest
{
protected:
    // The base set-up runs first because the update needs its database and customer 1. The state
    // must match the ESTADOCLIENTE that produto() writes and the one busca() asks for.
    void SetUp() override
    {
        TelaTest::SetUp();
        exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = 'SP', FLAGDESCONTO = 1 WHERE CODCLIENTE = 1"));
    }

    // The screen was built on the fixture's visao and pacotes, so it is destroyed before the base
    // class takes its environment down.
    void TearDown() override
    {
        t.reset();
        TelaTest::TearDown();
    }

    // Inserts the product, its catalogue row and its SP price under the same code. Call it before
    // busca(), since a row added later is not in a result already loaded.
    void produto(const Produto &p)
    {
        insere("PRODUTO", {{"CODPRODUTO", p.cod}, {"DESCRICAO", p.descricao}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
        // CODEAN13 is a blank on purpose of the basket check, which expects twelve zeros for it.
        // QUANTIDADE starts at 0, so quantities seen later come from typing.
        insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", p.cod}, {"CODPRODUTO", p.cod}, {"DESCRICAO", p.descricao},
                                {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(p.cod)}, {"CODEAN13", " "},
                                {"CODGRUPOPRECO", 1}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                                {"DESCRICAOLABORATORIO", "ALFA"}, {"PRECOCUSTO", "0"}, {"PRECOVENDA", "0"},
                                {"PESO", p.peso}, {"DESCONTO", p.desconto}, {"PRAZO", p.prazo}, {"QUANTIDADE", 0},
                                {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", pedidotest::SemData},
                                {"COREXIBICAO", "00000000"}});
        insere("A910", {{"CODA910", p.cod}, {"CODPRODUTO", p.cod}, {"ESTADOCLIENTE", "SP"}, {"MONTANTE", p.preco},
                        {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
    }

    // Replaces any earlier screen, so the returned reference lasts until the next call or
    // TearDown(). Customer, branch and discount visibility are assigned directly after ativar(),
    // without going through the controls; tests that need the visibility worked out call
    // atualizaVisibilidadeDesconto() themselves.
    TelaCesta &abreCesta(bool mostrarDesconto = true)
    {
        t = std::make_unique<TelaCesta>(visao, pacotes);
        t->ativar();
        t->clienteSel = 1;
        t->filialSel = 1;
        t->mostrarDesconto = mostrarDesconto;
        return *t;
    }

    // The typed search with an empty text, as the screen runs it.
    void busca()
    {
        // The result set is bound before the search runs, so that the rows land in
        // cdsPrecoProduto, where digita() looks for them.
        t->buscador->setResultado(&t->cdsPrecoProduto);
        t->buscador->buscarPrecoProdutosSAP(2, QStringLiteral("SP"), QString(), QStringLiteral("SP"), 1, -1, 1,
                                            QDate(2000, 1, 1), QDate::currentDate(), QStringLiteral("%"), QString(),
                                            QString(), -1, -1, QString(), 1, QString(), 0);
    }

    // The handler receives only the text and works on the current row, hence the locate first. A
    // failed ASSERT leaves just this helper, not the calling test, so later expectations may fail
    // as a consequence.
    void digita(int codProduto, const QString &texto)
    {
        ASSERT_TRUE(t->cdsPrecoProduto.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(codProduto))));
        t->quantidadeDigitadaProdutos(texto);
    }

    // Same approach as digita(), but on the basket row. A row whose quantity went to 0 is hidden
    // by the basket's filter, so only products still in the basket can be edited here.
    void digitaNaCesta(int codProduto, const QString &texto)
    {
        ASSERT_TRUE(t->cdsItemPedidoProduto.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(codProduto))));
        t->quantidadeDigitadaCesta(texto);
    }

    // A field of the row of a product; null when it has none.
    static ds::Value de(ds::DataSet &d, int codProduto, const char *campo)
    {
        // Reads by index instead of locating, as the typing helpers depend on the current row. The
        // first row of the product wins, and filtered rows are not expected to show up.
        for (int i = 0; i < d.recordCount(); ++i) {
            const ds::Row r = d.rowAt(i);
            if (r.asInteger(QStringLiteral("CODPRODUTO")) == codProduto)
                return r.value(QString::fromLatin1(campo));
        }
        // A missing row and a null field give the same empty value, so tests that expect a removal
        // also check the record count.
        return {};
    }
    static Money dinheiroDe(ds::DataSet &d, int codProduto, const char *campo)
    {
        return ds::toMoney(de(d, codProduto, campo));
    }

    // "product:quantity" of PACOTES_ITEMPEDIDO, by product.
    QStringList cacheGravado()
    {
        // Queries the table through a data set of its own, so the result shows what was really
        // written and not what the screen holds in memory. The ORDER BY makes the list comparable
        // as a whole.
        QStringList r;
        ds::DataSet d;
        ds::Provider p(DmQuillotra::instance().database());
        p.setSql(QStringLiteral("SELECT CODPRODUTO, QUANTIDADE FROM PACOTES_ITEMPEDIDO ORDER BY CODPRODUTO"));
        d.setProvider(&p);
        d.open();
        // Fields are read by position: 0 is CODPRODUTO and 1 is QUANTIDADE, so the SELECT list
        // must keep its order.
        for (d.first(); !d.eof(); d.next())
            r << QStringLiteral("%1:%2").arg(d.current().asInteger(0)).arg(d.current().asInt64(1));
        return r;
    }

    // Null until abreCesta() runs; the helpers that search or type dereference it unchecked.
    std::unique_ptr<TelaCesta> t;
};

// ---- Line prices --------------------------------------------------------------------

struct CasoPreco
{
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *nome;
    const char *preco, *desconto;
    int quantidade;
    // unitario is the discounted unit price cut to cents, linha is unitario times the quantity,
    // and semDesconto is the full price times the quantity.
    const char *unitario, *linha, *semDesconto;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the structure.
void PrintTo(const CasoPreco &c, std::ostream *os) { *os << c.nome; }

class PrecoDaLinha : public CestaTest, public ::testing::WithParamInterface<CasoPreco>
{
};

// Typing the quantity fills the item and the basket with the truncated
// discounted unit price times the quantity.
TEST_P(PrecoDaLinha, TypedQuantityPricesItemAndBasket)
{
    const CasoPreco &c = GetParam();
    // The price function is checked alone first, so a failure here separates wrong arithmetic from
    // wrong wiring in the screen.
    EXPECT_EQ(TelaPedido::calculaPreco(c.quantidade, m(c.desconto), m(c.preco)), m(c.linha));
    EXPECT_EQ(TelaPedido::calculaPreco(1, m(c.desconto), m(c.preco)), m(c.unitario));

    produto({7, "DIPIRONA", c.preco, c.desconto, "0.25", 28});
    abreCesta();
    busca();
    digita(7, QString::number(c.quantidade));

    ds::DataSet &itens = t->cdsItemPedido;
    ASSERT_EQ(itens.recordCount(), 1);
    // PRECO means different things in the two data sets: the discounted line value in the items,
    // the undiscounted unit price in the basket. PESO differs likewise: 0.25 times the quantity in
    // the items, 0.25 in the basket.
    EXPECT_EQ(dinheiroDe(itens, 7, "PRECO"), m(c.linha));
    EXPECT_EQ(dinheiroDe(itens, 7, "DESCONTO"), m(c.desconto));
    EXPECT_EQ(dinheiroDe(itens, 7, "PESO"), m("0.25") * c.quantidade);
    EXPECT_EQ(ds::toInt64(de(itens, 7, "QUANTIDADE")), c.quantidade);
    EXPECT_EQ(ds::toInt64(de(itens, 7, "PRAZO")), 28);
    EXPECT_EQ(ds::toText(de(itens, 7, "CODPRODUTOFORNEC")), QStringLiteral("F7"));
    EXPECT_EQ(ds::toInt64(de(itens, 7, "CODPEDIDO")), t->cdsPedido.current().asInt64(QStringLiteral("CODPEDIDO")));

    ds::DataSet &cesta = t->cdsItemPedidoProduto;
    ASSERT_EQ(cesta.recordCount(), 1);
    EXPECT_EQ(dinheiroDe(cesta, 7, "PRECO"), m(c.preco));
    EXPECT_EQ(dinheiroDe(cesta, 7, "PRECOCUSTOCALCULADO"), m(c.unitario));
    EXPECT_EQ(dinheiroDe(cesta, 7, "PRECOFINAL"), m(c.linha));
    EXPECT_EQ(dinheiroDe(cesta, 7, "PRECOQUANTIDADE"), m(c.semDesconto));
    EXPECT_EQ(dinheiroDe(cesta, 7, "PESO"), m("0.25"));
    EXPECT_EQ(ds::toText(de(cesta, 7, "CODEAN13")), QStringLiteral("000000000000"));
    EXPECT_EQ(ds::toText(de(cesta, 7, "PRODUTODESCRICAO")), QStringLiteral("DIPIRONA"));
    // Item and basket row share CODITEMPEDIDO, which ties the two records of one product together.
    EXPECT_EQ(de(itens, 7, "CODITEMPEDIDO"), de(cesta, 7, "CODITEMPEDIDO"));
    EXPECT_EQ(t->valorSemDesconto(), m(c.semDesconto));

    EXPECT_EQ(visao.texto(Controle::NumItens), QStringLiteral("1"));
    EXPECT_EQ(visao.texto(Controle::Unidades), QString::number(c.quantidade));
    EXPECT_EQ(visao.texto(Controle::ValorPedido),
              QStringLiteral("R$ ") + m(c.linha).toString(2));
    EXPECT_TRUE(visao.habilitado(Controle::F9));
    // Customer and branch are locked once the basket holds an item.
    EXPECT_FALSE(visao.habilitado(Controle::Cliente));
    EXPECT_FALSE(visao.habilitado(Controle::Filial));
    // One typed quantity must cause exactly one save and one change notice.
    EXPECT_EQ(t->gravacoes, 1);
    EXPECT_EQ(t->alteracoes, 1);
}

// The first row pins down where the cut happens: 12.34 less 10 % is 11.106, cut to 11.10, times 3
// gives 33.30. Rounding the unit would give 33.33, and cutting only the line total 33.31. A
// discount of 100 % gives a line of 0.00, yet the value without discount stays 16.00.
const CasoPreco kPrecos[] = {
    {"dez_por_cento_tres", "12.34", "10", 3, "11.10", "33.30", "37.02"},
    {"terco_truncado", "0.99", "33.33", 1, "0.66", "0.66", "0.99"},
    {"terco_truncado_vezes_sete", "0.99", "33.33", 7, "0.66", "4.62", "6.93"},
    {"sem_desconto", "5.05", "0", 4, "5.05", "20.20", "20.20"},
    {"cem_por_cento", "8.00", "100", 2, "0.00", "0.00", "16.00"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, PrecoDaLinha, ::testing::ValuesIn(kPrecos),
                         [](const auto &info) { return std::string(info.param.nome); });

// ---- Discounts shown ------------------------------------------------------------------

TEST_F(CestaTest, DiscountsShownFollowTheFlagsOfModeAndCustomer)
{
    struct Caso
    {
        int flagForma, flagCliente;
        bool clienteEscolhido, formaEscolhida, mostra;
    };
    // Mode flag 3 shows discounts whatever the customer's flag, 2 shows them only with customer
    // flag 1, and 1 or 0 hides them. The last two cases have flags that would show them, but lack
    // a chosen customer or mode.
    const Caso casos[] = {
        {3, 0, true, true, true},   {2, 1, true, true, true},    {2, 0, true, true, false},
        {1, 1, true, true, false},  {0, 1, true, true, false},   {3, 1, false, true, false},
        {3, 1, true, false, false},
    };
    formaDeCompra(20, QStringLiteral("Z001_A"), QStringLiteral("PROMO"));
    TelaCesta &tela = abreCesta();
    // The set is closed and rebuilt with the one field these cases fill, so the mode can be chosen
    // by appending a record.
    tela.cdsTV.close();
    tela.cdsTV.setFieldDefs({{QStringLiteral("CODFORMADECOMPRA"), ds::FieldType::Integer}});
    tela.cdsTV.open();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.flagForma << "/" << c.flagCliente << "/" << c.clienteEscolhido << "/"
                                        << c.formaEscolhida);
        // The flags change after the screen was opened, so the cases hold only if the visibility
        // is worked out from the new values on each call.
        exec(QStringLiteral("UPDATE FORMADECOMPRA SET FLAGDESCONTO = %1").arg(c.flagForma));
        exec(QStringLiteral("UPDATE CLIENTE SET FLAGDESCONTO = %1 WHERE CODCLIENTE = 1").arg(c.flagCliente));
        ASSERT_TRUE(tela.cdsCliente.locate(QStringLiteral("CODCLIENTE"), ds::Value(qint64(c.clienteEscolhido ? 1 : -1))));
        // Emptied for each case, which leaves the appended record as the only one; -2 plays the
        // part of no mode chosen, as -1 does for the customer above.
        tela.cdsTV.emptyDataSet();
        tela.cdsTV.appendRecord({ds::Value(qint64(c.formaEscolhida ? 20 : -2))});
        tela.atualizaVisibilidadeDesconto();
        EXPECT_EQ(tela.mostrarDesconto, c.mostra);
        EXPECT_EQ(tela.textoDesconto(m("10")), c.mostra ? QStringLiteral("10,00%") : QStringLiteral("ND"));
    }
}

TEST_F(CestaTest, DiscountTextIsNDForZeroOrHiddenDiscounts)
{
    // The empty ds::Value covers a null discount, which must read like a zero one.
    struct Caso { bool mostrar; ds::Value desconto; const char *texto; };
    const Caso casos[] = {
        {true, m("10"), "10,00%"},      {true, m("1234.5"), "1.234,50%"}, {true, m("0"), "ND"},
        {true, ds::Value(), "ND"},      {false, m("10"), "ND"},
    };
    TelaCesta &tela = abreCesta();
    for (const Caso &c : casos) {
        tela.mostrarDesconto = c.mostrar;
        EXPECT_EQ(tela.textoDesconto(c.desconto), QString::fromLatin1(c.texto));
    }
}

// Hidden discounts: the item and the basket take no discount.
TEST_F(CestaTest, HiddenDiscountsPriceWithoutDiscount)
{
    // The product does carry 10 %, so 3 x 12.34 = 37.02 proves the discount was left out; applied,
    // it would give 33.30.
    produto({1, "AAS", "12.34", "10"});
    abreCesta(false);
    busca();
    digita(1, QStringLiteral("3"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "DESCONTO"), Money());
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "PRECO"), m("37.02"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedidoProduto, 1, "PRECOFINAL"), m("37.02"));
    EXPECT_EQ(t->textoDesconto(de(t->cdsItemPedidoProduto, 1, "DESCONTO")), QStringLiteral("ND"));
}

// ---- Quantity texts ----------------------------------------------------------------------

TEST_F(CestaTest, QuantityTextIsAnIntegerOrKeepsTheValue)
{
    // Each case is text, current quantity, expected quantity. Blanks around a number are ignored
    // and "1,5" counts as invalid, so 4 stays, but "0" is a valid number and replaces the 4.
    const std::tuple<const char *, qint64, qint64> casos[] = {
        {"5", 2, 5}, {" 12 ", 2, 12}, {"abc", 3, 3}, {"", 4, 4}, {"1,5", 4, 4}, {"0", 4, 0},
    };
    for (const auto &[texto, atual, esperado] : casos)
        EXPECT_EQ(TelaPedido::quantidadeDoTexto(QString::fromLatin1(texto), atual), esperado) << texto;
}

// "abc" keeps the quantity; 0 removes the item and hides its basket row.
TEST_F(CestaTest, AbcKeepsAndZeroRemoves)
{
    produto({1, "AAS", "2.00"});
    produto({2, "BETA", "3.00"});
    abreCesta();
    busca();
    digita(1, QStringLiteral("3"));
    digita(2, QStringLiteral("1"));
    // The text is invalid, so the 3 typed before must survive in both the item and the product
    // grid.
    digita(1, QStringLiteral("abc"));
    EXPECT_EQ(ds::toInt64(de(t->cdsItemPedido, 1, "QUANTIDADE")), 3);
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 1, "QUANTIDADE")), 3);
    EXPECT_EQ(t->cdsItemPedido.recordCount(), 2);

    digita(1, QStringLiteral("0"));
    // Null here means that the item's row is gone, which the count of 1 below confirms. What
    // remains is product 2, worth 3.00.
    EXPECT_TRUE(ds::isNull(de(t->cdsItemPedido, 1, "QUANTIDADE")));
    EXPECT_EQ(t->cdsItemPedido.recordCount(), 1);
    EXPECT_EQ(t->cdsItemPedidoProduto.recordCount(), 1);
    EXPECT_EQ(visao.texto(Controle::NumItens), QStringLiteral("1"));
    EXPECT_EQ(visao.texto(Controle::ValorPedido), QStringLiteral("R$ 3,00"));

    // Removing the last item empties the totals instead of showing zeros, and disables F9.
    digita(2, QStringLiteral("0"));
    EXPECT_TRUE(t->cdsItemPedido.isEmpty());
    EXPECT_TRUE(t->cdsItemPedidoProduto.isEmpty());
    EXPECT_FALSE(visao.habilitado(Controle::F9));
    EXPECT_EQ(visao.texto(Controle::NumItens), QString());
    EXPECT_EQ(visao.texto(Controle::ValorPedido), QString());
    // A typed quantity goes into the cache, 0 included.
    t->salvarCacheQuantidades();
    EXPECT_EQ(cacheGravado(), (QStringList{"1:0", "2:0"}));
}

// A basket edit reprices its row and item; 0 removes the item and hides the row.
TEST_F(CestaTest, BasketQuantityEditRepricesTheItem)
{
    produto({1, "AAS", "12.34", "10", "0.50"});
    abreCesta();
    busca();
    digita(1, QStringLiteral("3"));
    // Taken after the first typing, so the comparison below counts only the save made by the
    // basket edit.
    const int gravacoes = t->gravacoes;

    // The unit stays 11.10 and the line becomes 5 x 11.10 = 55.50; the item's weight follows as 5
    // x 0.50 = 2.50.
    digitaNaCesta(1, QStringLiteral("5"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedidoProduto, 1, "PRECOFINAL"), m("55.50"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedidoProduto, 1, "PRECOCUSTOCALCULADO"), m("11.10"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "PRECO"), m("55.50"));
    EXPECT_EQ(ds::toInt64(de(t->cdsItemPedido, 1, "QUANTIDADE")), 5);
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "PESO"), m("2.50"));
    EXPECT_EQ(visao.texto(Controle::Unidades), QStringLiteral("5"));
    EXPECT_EQ(t->gravacoes, gravacoes + 1);

    digitaNaCesta(1, QStringLiteral("x"));   // not a number: unchanged
    EXPECT_EQ(ds::toInt64(de(t->cdsItemPedido, 1, "QUANTIDADE")), 5);

    digitaNaCesta(1, QStringLiteral("0"));
    EXPECT_TRUE(t->cdsItemPedido.isEmpty());
    EXPECT_TRUE(t->cdsItemPedidoProduto.isEmpty());   // hidden by its filter
    EXPECT_FALSE(visao.habilitado(Controle::F9));
    t->salvarCacheQuantidades();
    // The removal is cached as quantity 0 from the basket too, just as when 0 is typed in the
    // product grid.
    EXPECT_EQ(cacheGravado(), QStringList{"1:0"});
}

// ---- Quantity cache ---------------------------------------------------------------------

// A new search shows the typed quantities of the products in the basket,
// and the cache table is emptied when the screen closes.
TEST_F(CestaTest, CacheCarriesQuantitiesAcrossSearches)
{
    produto({1, "AAS", "1.00"});
    produto({2, "BETA", "2.00"});
    produto({3, "CAFE", "3.00"});
    abreCesta();
    busca();
    digita(1, QStringLiteral("4"));
    digita(3, QStringLiteral("2"));
    t->fecharResultado();   // saves the cache
    // Product 2 was never typed, so it has no cache row at all, unlike a product typed as 0.
    EXPECT_EQ(cacheGravado(), (QStringList{"1:4", "3:2"}));

    // The second search reads the cache rows written above; QUANTIDADE_ITEM is where they come
    // back, null for the product without one.
    busca();
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 1, "QUANTIDADE_ITEM")), 4);
    EXPECT_TRUE(ds::isNull(de(t->cdsPrecoProduto, 2, "QUANTIDADE_ITEM")));
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 3, "QUANTIDADE_ITEM")), 2);
    // The shown quantity is the one an invalid text keeps.
    digita(1, QStringLiteral("abc"));
    EXPECT_EQ(ds::toInt64(de(t->cdsItemPedido, 1, "QUANTIDADE")), 4);
    digita(1, QStringLiteral("6"));
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 1, "QUANTIDADE_ITEM")), 6);
    t->salvarCacheQuantidades();
    EXPECT_EQ(cacheGravado(), (QStringList{"1:6", "3:2"}));

    t->aoFechar();
    EXPECT_TRUE(cacheGravado().isEmpty());
}

// ---- Writing the basket back ---------------------------------------------------------------

// Leaving the basket writes its quantities to the product grid and the
// items; an item is priced once, from the undiscounted unit price.
TEST_F(CestaTest, LeavingTheBasketPricesItemsOnce)
{
    produto({1, "AAS", "12.34", "10"});
    produto({2, "BETA", "3.00"});
    abreCesta();
    busca();
    digita(1, QStringLiteral("3"));
    digita(2, QStringLiteral("1"));
    // Quantities changed in the basket without its handlers (a pending grid edit).
    for (const auto &[produto, quantidade] : {std::pair{1, 2}, std::pair{2, 0}}) {
        // Edits and posts the row directly, so the items and the product grid still hold the old
        // quantities until sairGradeCesta() runs.
        ASSERT_TRUE(t->cdsItemPedidoProduto.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(produto))));
        t->cdsItemPedidoProduto.edit();
        t->cdsItemPedidoProduto.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
        t->cdsItemPedidoProduto.post();
    }
    t->sairGradeCesta();

    // 9.99 is what 11.10 would become if the 10 % were taken off a second time.
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "PRECO"), m("22.20"));   // 2 x 11.10, not 2 x 9.99
    EXPECT_EQ(ds::toInt64(de(t->cdsItemPedido, 1, "QUANTIDADE")), 2);
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 1, "QUANTIDADE")), 2);
    EXPECT_EQ(ds::toInt64(de(t->cdsPrecoProduto, 2, "QUANTIDADE")), 0);
    EXPECT_EQ(t->cdsItemPedido.recordCount(), 1);
    // With the filter on, a row of quantity 0 would be merely hidden; dropping the filter shows
    // that it was deleted.
    t->cdsItemPedidoProduto.clearFilter();
    EXPECT_EQ(t->cdsItemPedidoProduto.recordCount(), 1);   // the row of quantity 0 is gone
    EXPECT_FALSE(visao.habilitado(Controle::F12));
}

// ---- Re-check of the items -------------------------------------------------------------------

// A product no longer priced in the conditions leaves the order with its
// reason; the rest is repriced, its value without discount kept as
// quantity x unit price.
TEST_F(CestaTest, RecheckRemovesUnpricedProductsAndListsWhy)
{
    produto({1, "AAS", "12.34", "10"});
    produto({2, "BETA", "3.00"});
    abreCesta();
    busca();
    digita(1, QStringLiteral("3"));
    digita(2, QStringLiteral("2"));
    // Both changes come after the typing, so the screen still holds the old prices: product 2
    // loses its only price and product 1 goes from 12.34 to 20.00.
    exec(QStringLiteral("DELETE FROM A910 WHERE CODPRODUTO = 2"));
    exec(QStringLiteral("UPDATE A910 SET MONTANTE = 20.00 WHERE CODPRODUTO = 1"));
    const int gravacoes = t->gravacoes;

    t->verificaItensNasCondicoes();

    // One list must be shown for the whole check, with the heading and the reason for BETA in a
    // single text.
    ASSERT_EQ(visao.listasMensagens.size(), 1);
    EXPECT_EQ(visao.listasMensagens.first(),
              QStringLiteral("Um ou mais itens foram removidos do pedido, motivo:\r\n\r\nO produto BETA não está "
                             "disponivel para as condições comerciais informadas no pedido, o produto foi removido ou "
                             "desativado!"));
    EXPECT_EQ(t->cdsItemPedido.recordCount(), 1);
    EXPECT_EQ(t->cdsItemPedidoProduto.recordCount(), 1);
    // The removed product stays in the cache with 0, so its old quantity of 2 cannot return in a
    // later search.
    EXPECT_EQ(cacheGravado(), (QStringList{"1:3", "2:0"}));
    // Typed condition: prices only, no discount.
    ds::DataSet &cesta = t->cdsItemPedidoProduto;
    EXPECT_EQ(dinheiroDe(cesta, 1, "PRECO"), m("20.00"));
    EXPECT_EQ(dinheiroDe(cesta, 1, "DESCONTO"), Money());
    // 3 x 20.00 = 60.00: the quantity typed earlier is kept and only the price is new.
    EXPECT_EQ(dinheiroDe(cesta, 1, "PRECOFINAL"), m("60.00"));
    EXPECT_EQ(dinheiroDe(cesta, 1, "PRECOQUANTIDADE"), m("60.00"));
    EXPECT_EQ(t->valorSemDesconto(), m("60.00"));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedido, 1, "PRECO"), m("60.00"));   // the line value again
    EXPECT_EQ(visao.texto(Controle::ValorPedido), QStringLiteral("R$ 60,00"));
    EXPECT_TRUE(visao.habilitado(Controle::GradeCesta));
    // The check saves once for the whole basket, although one item was removed and another
    // repriced.
    EXPECT_EQ(t->gravacoes, gravacoes + 1);
    EXPECT_EQ(visao.ultimoStatus(), QStringLiteral("Informe a descrição ou o código do produto!"));
}

// ---- Discount rules and term ------------------------------------------------------------------

// Kind 3 applies the mode's rules to the basket, whose value without
// discount still counts every unit after a re-check; kind 2 writes only the
// estimated term.
TEST_F(CestaTest, Kind3AppliesTheModeRulesKind2OnlyTheTerm)
{
    produto({1, "AAS", "12.34"});
    produto({2, "BETA", "3.00"});
    formaDeCompra(20, QStringLiteral("Z001_A"), QStringLiteral("PROMO"));
    exec(QStringLiteral("UPDATE FORMADECOMPRA SET FLAGDESCONTO = 3"));
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 20}});
    // Product 1 gets 10 % in orders of at least 30.00 without discount.
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 5}, {"GRANULARIDADE", 2}, {"DESCONTO", "0"},
                        {"DESCONTOFINANCEIRO", "0"}, {"QUANTIDADEMINIMA", 0}, {"VALORMINIMO", "30.00"}});
    // Ties the rule to mode 20; the 10 % itself belongs to product 1 in ITEMDESCONTO, as the
    // rule's own discount is 0.
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 20},
                                {"CODDESCONTO", 1}});
    insere("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 1}, {"CODPRODUTO", 1}, {"QUANTIDADEMINIMA", 0},
                            {"QUANTIDADEMINIMAOBRIGATORIA", 0}, {"DESCONTO", "10"}, {"DESCONTOFINANCEIRO", "0"}});

    // Opened with discounts hidden, so the basket starts at full prices and any later discount
    // comes from the rules.
    abreCesta(false);
    busca();
    digita(1, QStringLiteral("3"));
    digita(2, QStringLiteral("1"));
    t->verificaItensNasCondicoes();   // unit prices back from the check
    // A discount no rule gives: the rules take it away.
    ASSERT_TRUE(t->cdsItemPedidoProduto.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(2))));
    // 3.00 less 5 % is 2.85. Both fields are written by hand so that the row is consistent before
    // the rules run.
    t->cdsItemPedidoProduto.edit();
    t->cdsItemPedidoProduto.fieldByName(QStringLiteral("DESCONTO")).setMoney(m("5"));
    t->cdsItemPedidoProduto.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(m("2.85"));
    t->cdsItemPedidoProduto.post();

    ASSERT_TRUE(t->cdsCliente.locate(QStringLiteral("CODCLIENTE"), ds::Value(qint64(1))));
    t->cdsTV.close();
    t->cdsTV.setFieldDefs({{QStringLiteral("CODFORMADECOMPRA"), ds::FieldType::Integer}});
    t->cdsTV.open();
    t->cdsTV.appendRecord({ds::Value(qint64(20))});
    t->classeSel = 1;
    t->condicaoSel = 20;
    t->controladorPrazo = std::make_unique<ControladorPrazo>(nullptr, nullptr, nullptr, nullptr);
    // The controller gets the addresses of the screen's own data sets, so what it changes is seen
    // directly in the basket checked below.
    t->controladorDesconto = std::make_unique<controladorFormaDeCompra>(&t->cdsPedido, &t->cdsItemPedido, nullptr,
                                                                         &t->cdsItemPedidoProduto);
    t->cdsPedido.edit();
    t->cdsPedido.fieldByName(QStringLiteral("CODFORMADECOMPRAFORNEC")).setString(QStringLiteral("Z001"));
    t->cdsPedido.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(1);
    t->cdsPedido.post();
    // The text has 64 characters, more than the 60 that PRAZOESTIMADO is expected to keep; the cut
    // falls after the space that follows "dia(s)".
    const QString prazo = QStringLiteral("28 / 35 / 42 / 49 / 56 / 63 / 70 / 77 / 84 / 91 / 98 dia(s) ....");
    visao.setTexto(Controle::Prazo, prazo);

    // Kind 2 must leave the basket alone: product 1 stays without discount and the 2.85 set by
    // hand survives.
    t->aplicarDescontoPrazo(2);
    EXPECT_EQ(t->cdsPedido.current().asString(QStringLiteral("PRAZOESTIMADO")), prazo.left(60));
    EXPECT_EQ(dinheiroDe(t->cdsItemPedidoProduto, 1, "DESCONTO"), Money());
    EXPECT_EQ(dinheiroDe(t->cdsItemPedidoProduto, 2, "PRECOFINAL"), m("2.85"));

    EXPECT_EQ(t->valorSemDesconto(), m("40.02"));
    // Product 1 now gets its 10 %, 12.34 to 11.10 and 3 x 11.10 = 33.30, while product 2 loses the
    // 5 % and returns to 3.00.
    t->aplicarDescontoPrazo(3);
    ds::DataSet &cesta = t->cdsItemPedidoProduto;
    EXPECT_EQ(dinheiroDe(cesta, 1, "DESCONTO"), m("10"));
    EXPECT_EQ(dinheiroDe(cesta, 1, "PRECOCUSTOCALCULADO"), m("11.10"));
    EXPECT_EQ(dinheiroDe(cesta, 1, "PRECOFINAL"), m("33.30"));
    EXPECT_EQ(dinheiroDe(cesta, 2, "DESCONTO"), Money());
    EXPECT_EQ(dinheiroDe(cesta, 2, "PRECOFINAL"), m("3.00"));
    EXPECT_EQ(cesta.recordCount(), 2);

    // An empty term must overwrite the stored one, not leave the earlier text in the order.
    visao.setTexto(Controle::Prazo, QString());
    t->aplicarDescontoPrazo(2);
    EXPECT_EQ(t->cdsPedido.current().asString(QStringLiteral("PRAZOESTIMADO")), QString());
}

} // namespace
