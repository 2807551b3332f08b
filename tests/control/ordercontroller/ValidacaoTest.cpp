/*
 * Checks how validarInformacoesComerciais accepts or refuses orders and how getValorMinimo finds
 * the minimum value of a purchase. Prices, promotions and discount rules are inserted into the
 * test database, the orders and items go into the fixture's sets, and the controller is created
 * afterwards. The results are read from the return code, from the lists mensagensRetorno and
 * produtosRetorno, and from the values the validation writes back into the item and order sets.
 */
#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

// Promocao prices products 1 and 2 and puts 1 in the promotion, SemPromocao prices both with
// neither in it, and Vazia creates the products without any price row.
enum class Lista { Promocao, SemPromocao, Vazia };

struct CasoValidacao
{
    // Becomes the suffix of the test name, so it must be unique and free of spaces and accents.
    const char *nome;
    // Copied to Utils::CompanyStr. The same missing product is worded as outside the payment
    // condition, outside the promotion or simply not available, depending on this string.
    const char *edicao;
    // With -1 there is no purchase mode from the table, and the text in textoForma decides: "Z001"
    // passes, while blanks alone give -8.
    int formaDeCompra;
    const char *textoForma;
    const char *precoProduto1;   // PRECOCUSTO of product 1 (in the promotion)
    std::vector<int> produtos;   // one unit each; 2 is outside the promotion, 3 outside every list
    Lista lista;
    int resultado;
    QStringList mensagens;
    // Codes of the refused products as text, in the order of the items. It stays empty when the
    // order fails as a whole, as with -6 or -11.
    QStringList produtosRetorno;
};

// Decodes as UTF-8, which the accented messages need; fromLatin1 would garble them.
QStringList linhas(std::initializer_list<const char *> l)
{
    QStringList v;
    for (const char *t : l)
        v << QString::fromUtf8(t);
    return v;
}

} // namespace

class ValidacaoCasos : public PedidoTest, public ::testing::WithParamInterface<CasoValidacao>
{
};

// Purchase mode 5 "PROMO A" with the minimum 100.00 for billing type 1;
// product 1 in the promotion, 2 in the price list only, 3 in none.
TEST_P(ValidacaoCasos, ResultCodesAndMessages)
{
    const CasoValidacao &caso = GetParam();
    Utils::CompanyStr = QString::fromLatin1(caso.edicao);
    formaDeCompra(5, QStringLiteral("Z005"), QStringLiteral("PROMO A"));
    // The rule holds the minimum and the PESQUISADESCONTO row ties it to billing type 1 and
    // purchase mode 5. Without that second row the minimum would not apply to the order.
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"VALORMINIMO", "100.00"}, {"GRANULARIDADE", 1}});
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 5},
                                {"CODDESCONTO", 1}});
    if (caso.lista != Lista::Vazia) {
        // The last argument is the promotion flag, the only difference between Promocao and
        // SemPromocao.
        produto(1, QStringLiteral("DIPIRONA"), caso.precoProduto1, "0", caso.lista == Lista::Promocao ? 1 : 0);
        produto(2, QStringLiteral("AAS"), "1.00", "0", 0);
    } else {
        produtoSemPreco(1, QStringLiteral("DIPIRONA"));
        produtoSemPreco(2, QStringLiteral("AAS"));
    }
    // Product 3 exists but has no price in any case, so an order for it fails on the list and not
    // on an unknown code.
    produtoSemPreco(3, QStringLiteral("GAZE"));
    // The items carry only product and quantity; their prices have to come from the list during
    // the validation.
    std::vector<Item> lista;
    for (int p : caso.produtos)
        lista.push_back({p, 1});
    pedido(50, caso.formaDeCompra, 1, lista, QString::fromLatin1(caso.textoForma));

    auto c = controlador();
    EXPECT_EQ(c->validarInformacoesComerciais(), caso.resultado);
    EXPECT_EQ(c->mensagensRetorno, caso.mensagens);
    EXPECT_EQ(c->produtosRetorno, caso.produtosRetorno);
}

// The minimum is inclusive: one unit at 99.99 gives -6, one at 100.00 passes. Items are reported
// in their own order: with products 2, 1, 3 the messages name 2 and then 3, and the closing line
// counts both and turns plural. A list without any promotion gives the single message of -11
// instead of one for each product.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidacaoCasos,
    ::testing::Values(
        CasoValidacao{"semCondicao", "VANTORIM", -1, "   ", "10.00", {1}, Lista::Promocao, -8,
                      linhas({"Pedido sem Condição de pagamento!"}), {}},
        CasoValidacao{"condicaoDigitada", "VANTORIM", -1, "Z001", "10.00", {1, 2}, Lista::Promocao, 0, {}, {}},
        CasoValidacao{"semPrecos", "VANTORIM", -1, "Z001", "10.00", {1}, Lista::Vazia, -10,
                      linhas({"Nenhum produto disponível para o cliente e filial selecionada!"}), {}},
        CasoValidacao{"abaixoDoMinimo", "VANTORIM", 5, " ", "99.99", {1}, Lista::Promocao, -6,
                      linhas({"O pedido não contempla o valor mínimo para a compra que é de R$ 100,00"}), {}},
        CasoValidacao{"noMinimo", "VANTORIM", 5, " ", "100.00", {1}, Lista::Promocao, 0, {}, {}},
        CasoValidacao{"foraDaCondicao", "VANTORIM", 5, " ", "100.00", {1, 2}, Lista::Promocao, -7,
                      linhas({"O produto AAS não faz parte da Condição de pagamento PROMO A",
                              "1 produto não está na Condição de pagamento informada!"}),
                      {"2"}},
        CasoValidacao{"umForaDaPromocao", "QUORVELDA", 5, " ", "100.00", {1, 2}, Lista::Promocao, -7,
                      linhas({"O produto AAS não faz parte da promoção PROMO A",
                              "1 produto não está na promoção informada!"}),
                      {"2"}},
        CasoValidacao{"foraDaPromocao", "QUORVELDA", 5, " ", "100.00", {2, 1, 3}, Lista::Promocao, -7,
                      linhas({"O produto AAS não faz parte da promoção PROMO A",
                              "O produto GAZE não faz parte da promoção PROMO A",
                              "2 produtos não estão na promoção informada!"}),
                      {"2", "3"}},
        CasoValidacao{"semPromocao", "VANTORIM", 5, " ", "100.00", {2}, Lista::SemPromocao, -11,
                      linhas({"Nenhum produto disponível para a compra nas condições informadas!"}), {}},
        CasoValidacao{"foraDaLista", "VANTORIM", -1, "Z001", "10.00", {1, 3}, Lista::Promocao, -7,
                      linhas({"O produto GAZE não está disponivel para as condições informadas",
                              "1 produto(s) não estão disponíveis para as condições informadas!"}),
                      {"3"}},
        CasoValidacao{"telvanoPelaPromocao", "TELVANO", 5, " ", "100.00", {1, 2}, Lista::Promocao, -7,
                      linhas({"O produto AAS não está disponivel para as condições informadas",
                              "1 produto(s) não estão disponíveis para as condições informadas!"}),
                      {"2"}}),
    [](const ::testing::TestParamInfo<CasoValidacao> &i) { return std::string(i.param.nome); });

using ValidacaoTest = PedidoTest;

// The items take discount, term, weight and price from the price list, and
// the order their totals.
TEST_F(ValidacaoTest, ItemsAndOrderTotalsFromThePriceList)
{
    insere("PRODUTO", {{"CODPRODUTO", 1}, {"DESCRICAO", "DIPIRONA"}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
    // Inserted column by column because this product needs a discount, a term and a weight besides
    // its price.
    insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", 1}, {"CODPRODUTO", 1}, {"CODGRUPOPRECO", 1}, {"PRECOCUSTO", "12.34"},
                            {"DESCONTO", "10.00"}, {"PRAZO", 28}, {"PESO", "1.50"}, {"PROMOCAO", 0},
                            {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", SemData}, {"DESCRICAO", "DIPIRONA"}});
    produto(2, QStringLiteral("AAS"), "0.99", "0.50");
    pedido(50, -1, 1, {{1, 3}, {2, 2}}, QStringLiteral("Z001"));

    auto c = controlador();
    ASSERT_EQ(c->validarInformacoesComerciais(), 0);
    // 12.34 less 10 % is 11.106, cut to 11.10, times 3; a weight of 1.50
    // counts 2 (0.50 counts 0: ties go to the even number).
    EXPECT_EQ(itensCampo("PRECO"), QStringList({"33,30", "1,98"}));
    EXPECT_EQ(itensCampo("DESCONTO"), QStringList({"10,00", "0,00"}));
    EXPECT_EQ(itensCampo("PRAZO"), QStringList({"28", "0"}));
    // The rounded weight is multiplied by the units: 2 x 3 is 6.00 for the first item and 0 x 2 is
    // 0.00 for the second.
    EXPECT_EQ(itensCampo("PESO"), QStringList({"6,00", "0,00"}));
    ds::DataSet &p = dm().cdsPedido;
    // 33.30 + 1.98, the sum of the already cut item prices.
    EXPECT_EQ(p.fieldByName(QStringLiteral("VALORTOTAL")).asMoney(), dinheiro("35.28"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("PESOTOTAL")).asMoney(), dinheiro("6.00"));
    // Units, 3 + 2, kept in a money field; hence the two decimals.
    EXPECT_EQ(p.fieldByName(QStringLiteral("IMP_UNIDADESPEDIDA")).asMoney(), dinheiro("5.00"));
    // The validation must leave the item set unfiltered, or later code would see the items of one
    // order only.
    EXPECT_FALSE(dm().cdsItemPedido.isFiltered());
}

// Only the price rows of the order's products are read, a block of codes at
// a time, each item priced from its own row; an order of many products for
// the list's length reads the whole list once.
TEST_F(ValidacaoTest, OnlyTheOrdersProductsAreRead)
{
    testsupport::immediate(banco(), QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 6000) DO BEGIN"
        " INSERT INTO PRECOPRODUTO (CODPRECOPRODUTO, CODPRODUTO, DESCRICAO, CODGRUPOPRECO, PRECOCUSTO, PESO,"
        " PROMOCAO, DESCONTO, PRAZO, QUANTIDADE) VALUES (:I, :I, 'P' || :I, 1, :I / 100.00, 0, 0, 0, 0, 0);"
        " I = I + 1; END END"));
    exec(QStringLiteral("UPDATE SYSPARAM SET QUANTIDADEPRECOPRODUTO = 6000"));
    // The orders take products 2, 4, 6 and so on. 250 of them sum to 250 x 251 = 62750 cents, or
    // 627.50; 400 sum to 400 x 401 = 160400, or 1604.00. With 6000 rows in the list, 250 products
    // read only their own rows and 400 read all 6000.
    const struct { int produtos, lidas; const char *total; } casos[] = {{250, 250, "627.50"}, {400, 6000, "1604.00"}};
    for (const auto &caso : casos) {
        std::vector<Item> lista;
        // Even codes only, so the position of an item never equals its product code and pricing by
        // position would show.
        for (int p = 1; p <= caso.produtos; ++p)
            lista.push_back({p * 2, 1});
        pedido(50, -1, 1, lista, QStringLiteral("Z001"));
        auto c = controlador();
        ASSERT_EQ(c->validarInformacoesComerciais(), 0);
        EXPECT_EQ(dm().cdsPrecoProduto.recordCount(), caso.lidas) << caso.produtos;
        const QStringList precos = itensCampo("PRECO");
        ASSERT_EQ(precos.size(), caso.produtos);
        EXPECT_EQ(precos.front(), QStringLiteral("0,02"));
        // The last product is 500 or 800, so the integer division is exact and the price is 5,00
        // or 8,00.
        EXPECT_EQ(precos.back(), QString::number(caso.produtos * 2 / 100) + QStringLiteral(",00"));
        EXPECT_EQ(dm().cdsPedido.fieldByName(QStringLiteral("VALORTOTAL")).asMoney(), dinheiro(caso.total));
    }
}

// Orders are checked in turn until one fails; each over its own items.
TEST_F(ValidacaoTest, EachOrderOverItsOwnItemsUntilOneFails)
{
    produto(1, QStringLiteral("DIPIRONA"), "4.00");
    pedido(50, -1, 1, {{1, 2}}, QStringLiteral("Z001"));
    pedidos.append();
    // The key becomes 51 and the other codes -1, so this order has no purchase mode; with the
    // blank text set below it must fail with -8.
    for (const char *n : {"CODPEDIDO", "CODFORMACOMPRA", "CODTIPOFATURAMENTO", "CODCLIENTE", "CODFILIAL"})
        pedidos.fieldByName(QString::fromLatin1(n)).setInteger(QByteArray(n) == "CODPEDIDO" ? 51 : -1);
    pedidos.fieldByName(QStringLiteral("FORMADECOMPRA")).setString(QStringLiteral(" "));
    pedidos.post();
    itensDoPedido(51, {{1, 5}}, 200);

    auto c = controlador();
    EXPECT_EQ(c->validarInformacoesComerciais(), -8);
    ds::DataSet &p = dm().cdsPedido;
    EXPECT_EQ(p.fieldByName(QStringLiteral("CODPEDIDO")).asInteger(), 51);   // the order that failed
    // The set was left on the failing order, so it has to be moved back to read order 50. Its
    // total is 2 x 4.00 = 8.00; counting the 5 units of order 51 too would give 28.00.
    p.first();
    EXPECT_EQ(p.fieldByName(QStringLiteral("VALORTOTAL")).asMoney(), dinheiro("8.00"));
}

namespace {

struct CasoMinimo
{
    int configuracao;
    const char *esperado;
};

} // namespace

class ValorMinimoCasos : public PedidoTest, public ::testing::WithParamInterface<CasoMinimo>
{
};

// Setting 0: the discount rules (lowest priority first); 1: the single
// discount-term rules; another value or no rule: 0.
TEST_P(ValorMinimoCasos, ByTheDiscountSetting)
{
    (*configuracao)->DESCONTOPRAZOUNICO = GetParam().configuracao;
    formaDeCompra(5, QStringLiteral("Z005"), QStringLiteral("PROMO A"));
    // Key order and priority are opposed on purpose: rule 1 has priority 2 and rule 2 has priority
    // 1, so taking the first key would give 80.00 instead of 60.00.
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 2}, {"VALORMINIMO", "80.00"}, {"GRANULARIDADE", 1}});
    insere("DESCONTO", {{"CODDESCONTO", 2}, {"PRIORIDADE", 1}, {"VALORMINIMO", "60.00"}, {"GRANULARIDADE", 1}});
    for (int i : {1, 2})
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", i}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 5},
                                    {"CODDESCONTO", i}});
    // The competing rule of the other kind, with its own minimum of 45.50, so the result shows
    // which table was consulted.
    insere("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", 1}, {"PRIORIDADE", 1}, {"VALORMINIMO", "45.50"}, {"TIPOPRAZO", 1}});
    insere("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", 1}, {"CODTIPOFATURAMENTO", 1},
                                     {"CODFORMADECOMPRA", 5}, {"CODDESCONTOPRAZO", 1}});
    controladorPedido c;
    EXPECT_EQ(c.getValorMinimo(5, 1), dinheiro(GetParam().esperado));
    // No rule is tied to billing type 2, so the minimum is zero whatever the setting.
    EXPECT_EQ(c.getValorMinimo(5, 2), core::Money());
}

// Rules of both kinds are stored in all three cases, so the 0 for setting 2 comes from the setting
// and not from missing rows.
INSTANTIATE_TEST_SUITE_P(Casos, ValorMinimoCasos,
                         ::testing::Values(CasoMinimo{0, "60.00"}, CasoMinimo{1, "45.50"}, CasoMinimo{2, "0"}));
