/*
 * Checks the product price searches, first two helpers that need no database and then PrecoProduto
 * on rows stored by each test. A search returns its number of rows and leaves the list in the
 * object, so most tests compare both the count and the products in their order. Purchase mode and
 * billing type are set on the object beforehand and stay in force for its later searches. The
 * promotion tests share a fixture with one discount rule, and the last tests cover counts, single
 * values and edits that stay in memory.
 */
#include "PrecoProdutoFixture.h"

#include <functional>

namespace {

using precostest::PrecoProdutoTest;

TEST(BuscaPrecoProduto, InicioLiteralParaAntesDoPrimeiroCoringa)
{
    // Both wildcards end the literal part, so a pattern that begins with one has an empty start.
    // The quote is an ordinary character.
    const struct { const char *padrao, *inicio; } casos[] = {
        {"ABC", "ABC"}, {"AB%C", "AB"}, {"A_C", "A"}, {"%AB", ""}, {"", ""}, {"O'B_%", "O'B"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(precos::inicioLiteral(QString::fromUtf8(c.padrao)), QString::fromUtf8(c.inicio)) << c.padrao;
}

TEST(BuscaPrecoProduto, JanelaDeLancamentoEmMesesDeCalendario)
{
    // The window reaches back as many days as the same number of months takes going forward from
    // today. For 31 March one month forward is 30 days, and 30 days back is 1 March. Zero months
    // leave just today.
    const struct { int meses; QDate hoje, de; } casos[] = {
        {1, QDate(2024, 3, 31), QDate(2024, 3, 1)},    // 30 April is 30 days on
        {1, QDate(2024, 1, 31), QDate(2024, 1, 2)},    // 29 February is 29 days on
        {2, QDate(2023, 12, 15), QDate(2023, 10, 14)}, // 62 days to 15 February
        {0, QDate(2024, 5, 10), QDate(2024, 5, 10)},
    };
    for (const auto &c : casos) {
        const auto [de, ate] = precos::janelaLancamento(c.meses, c.hoje);
        EXPECT_EQ(de, c.de) << c.meses << ' ' << c.hoje.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ate, c.hoje);
    }
}

// Rows of both promotion marks: the open/closed rule of the purchase mode's
// type decides which a group search keeps.
TEST_F(PrecoProdutoTest, RegraAbertaFechadaPeloTipoDaFormaDeCompra)
{
    // The arguments are the product, its description and the columns that differ from the
    // defaults.
    linha(1, QStringLiteral("AAS 100"), {{"PROMOCAO", 1}});
    linha(2, QStringLiteral("AAS 500"), {{"PROMOCAO", 0}});
    linha(3, QStringLiteral("AAS 850"), {{"PROMOCAO", 0}});
    for (int tipo : {6, 7, 3})
        insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", tipo * 10}, {"CODTIPOFORMADECOMPRA", tipo},
                                                 {"CODFORMADECOMPRAFORNEC", QStringLiteral("FC%1").arg(tipo)}});
    // The codes are ten times the type, so 60 is a purchase mode of type 6; -1 stands for none.
    const struct { int forma; QStringList produtos; } casos[] = {
        {60, {"1"}},             // closed: promotions only
        {70, {"1", "2", "3"}},   // open: every row
        {30, {"1"}},             // another type with a purchase mode: promotions
        {-1, {"2", "3"}},        // no purchase mode: rows of no promotion
    };
    for (const auto &c : casos) {
        // A new object for each case, so neither the purchase mode nor the list of the last one
        // remains.
        PrecoProduto p;
        p.setCodFormadeCompra(c.forma);
        EXPECT_EQ(p.buscarPrecoProduto(0, QStringLiteral("AAS"), 1), c.produtos.size()) << c.forma;
        EXPECT_EQ(produtos(p), c.produtos) << c.forma;
    }
}

// Prefixes: case as stored in the price list, the user's wildcards kept,
// quotes are data; the promotion join upper-cases the pattern.
TEST_F(PrecoProdutoTest, PrefixosNaListaDePrecos)
{
    linha(1, QStringLiteral("Dipirona 500"));
    linha(2, QStringLiteral("DIPIRONA 1G"));
    linha(3, QStringLiteral("D'AGUA 10"));
    // Found through the single-character wildcard only, as in D_PIRONA.
    linha(4, QStringLiteral("DXPIRONA"));
    // Contains DIPIRONA but does not begin with it, so the search for that prefix must leave it
    // out.
    linha(5, QStringLiteral("ADIPIRONA"));
    // In the last case capitals sort before small letters, which puts "Dipirona 500" after
    // "DXPIRONA".
    const struct { const char *texto; QStringList produtos; } casos[] = {
        {"DIPIRONA", {"2"}},
        {"Dipirona", {"1"}},
        {"dipirona", {}},
        {"D_PIRONA", {"2", "4"}},
        {"%PIRONA 1", {"2"}},
        {"D'AGUA", {"3"}},
        {"D%", {"3", "2", "4", "1"}},   // by description, as stored
    };
    PrecoProduto p;
    for (const auto &c : casos) {
        EXPECT_EQ(p.buscarPrecoProduto(0, QString::fromUtf8(c.texto), 1), c.produtos.size()) << c.texto;
        EXPECT_EQ(produtos(p), c.produtos) << c.texto;
    }
    // An empty text finds nothing instead of listing every row.
    EXPECT_EQ(p.buscarPrecoProduto(0, QString(), 1), 0);
    // Rows beginning with D exist, but a search of kind 2 gives none.
    EXPECT_EQ(p.buscarPrecoProduto(2, QStringLiteral("D"), 1), 0);
}

// One discount rule of 7.50 covers products 1 to 3 and is reached through purchase mode 5 with
// billing type 2. The price row of product 3 is in group 2, which tells searches bound to group 1
// from the others.
class Promocoes : public PrecoProdutoTest
{
protected:
    void SetUp() override
    {
        PrecoProdutoTest::SetUp();
        insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 5}, {"CODTIPOFORMADECOMPRA", 3}});
        insere(QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 2}});
        insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 1}, {"CODPRODUTOFORNEC", "F1"}});
        insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 2}, {"CODPRODUTOFORNEC", "F2"}});
        insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", 3}, {"CODPRODUTOFORNEC", "F3"}});
        linha(1, QStringLiteral("dorflex"), {{"PROMOCAO", 1}});
        linha(2, QStringLiteral("DORIL"), {{"PROMOCAO", 1}});
        linha(3, QStringLiteral("DORIL 2"), {{"PROMOCAO", 1}, {"CODGRUPOPRECO", 2}});
        insere(QStringLiteral("DESCONTO"), {{"CODDESCONTO", 1}, {"DESCONTO", QStringLiteral("7.50")},
                                            {"DESCONTOFINANCEIRO", 0}, {"GRANULARIDADE", 2}});
        int item = 0;
        for (int produto : {1, 2, 3})
            insere(QStringLiteral("ITEMDESCONTO"), {{"CODITEMDESCONTO", ++item}, {"CODDESCONTO", 1}, {"CODPRODUTO", produto},
                                                    {"DESCONTO", QStringLiteral("7.50")}});
        // This row alone ties the rule to a condition; any other pair of purchase mode and billing
        // type finds no list.
        insere(QStringLiteral("PESQUISADESCONTO"), {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1},
                                                    {"CODFORMADECOMPRA", 5}, {"CODTIPOFATURAMENTO", 2}});
        // A quantity band of product 2. Its financial discount of 9.00 does not count towards a
        // minimum discount: a threshold of 7.51 finds nothing when the condition does not match.
        insere(QStringLiteral("INTERVALODESCONTOITEM"), {{"CODINTERVALODESCONTOITEM", 1}, {"CODITEMDESCONTO", 2},
                                                         {"DESCONTO", QStringLiteral("3.00")},
                                                         {"DESCONTOFINANCEIRO", QStringLiteral("9.00")}});
    }
};

TEST_F(Promocoes, JuncaoDePromocaoPorCondicaoETexto)
{
    PrecoProduto p;
    // The condition's list of price group 1.
    EXPECT_EQ(p.filtroPromocao(5, 0, 2, 1), 2);
    EXPECT_EQ(produtos(p), (QStringList{"2", "1"}));   // "DORIL" sorts before "dorflex"
    // Another condition: nothing of the join.
    EXPECT_EQ(p.filtroPromocao(5, 0, 3, 1), 0);

    p.setCodFormadeCompra(5);
    p.setCodTipoFaturamento(3);   // no search row of this pair: only the text branch matches
    // Product 3 appears here although its price row is in group 2, so the text branch is not held
    // to group 1.
    const struct { const char *texto; QStringList produtos; } casos[] = {
        {"dor", {"2", "3"}},   // upper-cased pattern: the lower-case "dorflex" never matches
        {"DORI", {"2", "3"}},
        {"x", {}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(p.buscarPrecoProduto(QString::fromUtf8(c.texto), 0, -1, 1), c.produtos.size()) << c.texto;
        EXPECT_EQ(produtos(p), c.produtos) << c.texto;
    }
}

TEST_F(Promocoes, VerificacaoELocalizacaoDeProdutosEmPromocao)
{
    PrecoProduto p;
    p.setCodFormadeCompra(5);
    p.setCodTipoFaturamento(2);
    // The list of products given here is what the next two calls look into.
    EXPECT_EQ(p.verificarProdutoemPromocao(std::vector<int>{2, 3}, 0, 0, 1), 1);
    EXPECT_EQ(p.LocateProdutoemPromocao(2), 1);
    // Product 1 is in the promotion as well, but it was not among the products just checked.
    EXPECT_EQ(p.LocateProdutoemPromocao(1), 0);
    // An empty list has a result of its own, 2, apart from the 1 for products found.
    EXPECT_EQ(p.verificarProdutoemPromocao(std::vector<int>{}, 0, 0, 1), 2);
    // By product, over every price group.
    EXPECT_EQ(p.verificarProdutoemPromocao(3, 0, 0), 1);
    EXPECT_EQ(p.BuscaGranularidade(5), 2);
    // A purchase mode without a rule gives 0.
    EXPECT_EQ(p.BuscaGranularidade(99), 0);
    EXPECT_EQ(p.BuscaTipoDesconto(5), 1);
}

TEST_F(Promocoes, BuscaPorDescontoMinimoNaJuncao)
{
    // The condition's list of group 1 comes ORed with the rows of any
    // condition whose discount reaches the threshold.
    const struct { int faturamento; const char *minimo; int linhas; } casos[] = {
        {2, "7.51", 2}, {2, "7.50", 3}, {9, "7.50", 3}, {9, "7.51", 0},
    };
    PrecoProduto p;
    p.setCodFormadeCompra(5);
    for (const auto &c : casos) {
        p.setCodTipoFaturamento(c.faturamento);
        EXPECT_EQ(p.buscarPrecoProduto(*core::Money::parse(QString::fromUtf8(c.minimo), u'.'), 2, 1, -1,
                                       QStringLiteral("x")),
                  c.linhas)
            << c.faturamento << ' ' << c.minimo;
    }
}

TEST_F(PrecoProdutoTest, ListaDeCategoriasLigadaComoDados)
{
    insere(QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 2}, {"CODCATEGORIAFORNEC", "C2"}});
    linha(1, QStringLiteral("ALFA"), {{"CODCATEGORIA", 1}});
    linha(2, QStringLiteral("ALFA 2"), {{"CODCATEGORIA", 2}});
    linha(3, QStringLiteral("BETA"), {{"CODCATEGORIA", 2}});
    PrecoProduto p;
    // An empty or blank text leaves the categories as the only filter. A single category other
    // than -1 narrows the list further: {1, 2} together with 2 keeps category 2.
    const struct { const char *texto; std::vector<int> lista; int categoria; QStringList produtos; } casos[] = {
        {"", {1, 2}, -1, {"1", "2", "3"}},
        {" ", {2}, -1, {"2", "3"}},
        {"ALFA", {2}, -1, {"2"}},
        {"ALFA", {}, 1, {"1"}},
        {"ALFA", {1, 2}, 2, {"2"}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(p.buscarPrecoProduto(0, QString::fromUtf8(c.texto), c.lista, 1, c.categoria), c.produtos.size()) << c.texto;
        EXPECT_EQ(produtos(p), c.produtos) << c.texto;
    }
}

TEST_F(PrecoProdutoTest, JanelaDeLancamentoNaBusca)
{
    const auto [de, ate] = precos::janelaLancamento(1, QDate::currentDate());
    linha(1, QStringLiteral("A1"), {{"DATACADASTRO", de}});
    // One day before the window opens: the one row that must be missing.
    linha(2, QStringLiteral("A2"), {{"DATACADASTRO", de.addDays(-1)}});
    linha(3, QStringLiteral("A3"), {{"DATACADASTRO", ate}});
    linha(4, QStringLiteral("B4"), {{"DATACADASTRO", ate}});
    PrecoProduto p;
    // Both ends belong to the window, so the rows of its first day and of today count.
    EXPECT_EQ(p.buscarProdutosLancados(1, 1), 3);
    EXPECT_EQ(produtos(p), (QStringList{"1", "3", "4"}));
    // Kind 0 compares the description: A2 fits the text but falls outside the window.
    EXPECT_EQ(p.buscarProdutosLancados(0, QStringLiteral("A"), 1, 1), 2);
    // Kind 1 compares the product's supplier code instead; kind 2 below finds nothing.
    EXPECT_EQ(p.buscarProdutosLancados(1, QStringLiteral("F4"), 1, 1), 1);
    EXPECT_EQ(p.buscarProdutosLancados(2, QStringLiteral("A"), 1, 1), 0);
}

TEST_F(PrecoProdutoTest, ContagensListasAbertasEDadosDaLinha)
{
    linha(1, QStringLiteral("A"), {{"QUANTIDADE", 3}, {"FLAGKIT", 1}, {"DESCONTO", QStringLiteral("2.50")}});
    linha(2, QStringLiteral("B"));
    PrecoProduto p;
    EXPECT_EQ(p.quantidadePrecoProduto(1), 2);
    EXPECT_FALSE(p.getData().isValid());   // the count closed the list
    EXPECT_EQ(p.buscarQuantidade(1), 3);
    // An unknown product gives 0, the same as one without a quantity.
    EXPECT_EQ(p.buscarQuantidade(99), 0);
    EXPECT_EQ(p.buscarDesconto(1), *core::Money::parse(u"2.50", u'.'));
    // Only product 1 has a quantity, so only it counts as sold.
    EXPECT_EQ(p.quantidadePrecoProdutosVendidos(1), 1);
    // Loads the row whose code and kit mark are read next.
    EXPECT_EQ(p.buscaPrecoProduto(1), 1);
    EXPECT_EQ(p.getCodProduto(), 1);
    EXPECT_TRUE(p.getKit());
    EXPECT_EQ(p.buscarPrecoProdutoConsulta(PrecoProduto::TTipoBuscaConsulta::bDescricao, QString(), 1), 0);
    EXPECT_EQ(p.buscarPrecoProdutoConsulta(PrecoProduto::TTipoBuscaConsulta::bCodigo, QStringLiteral("F2"), 1), 1);
    EXPECT_EQ(p.recuperarListaPrecoProdutoPromocao(1, 1), 0);
    // Neither row was given a promotion mark, so both are listed under 0 and none under 1.
    EXPECT_EQ(p.recuperarListaPrecoProdutoPromocao(1, 0), 2);
}

TEST_F(PrecoProdutoTest, EdicaoNaMemoriaNaoGravaNoBanco)
{
    linha(1, QStringLiteral("A"), {{"QUANTIDADE", 1}, {"PRAZO", 0}});
    PrecoProduto p;
    // Opens the list and stands on its row; the edit below works on that row.
    ASSERT_EQ(p.recuperarListaPrecoProduto(1), 1);
    EXPECT_EQ(p.atualizaDescontoeQuantidadePrazo(*core::Money::parse(u"4.25", u'.'), 6, 30), 0);
    // Takes the edited row over into the values that the getters return.
    p.dadosPrecoProduto();
    EXPECT_EQ(p.getQuantidade(), 6);
    EXPECT_EQ(p.getPrazo(), 30);
    EXPECT_EQ(p.getDesconto(), *core::Money::parse(u"4.25", u'.'));
    // The stored row still has its first quantity, so the edit stayed in memory.
    EXPECT_EQ(escalar(QStringLiteral("SELECT QUANTIDADE FROM PRECOPRODUTO")).toInt(), 1);
    // Closed list: nothing to edit.
    p.quantidadePrecoProduto(1);
    // The result is 0 with or without an open list, so only the quantity, still 6 and not 9, shows
    // that nothing was edited.
    EXPECT_EQ(p.atualizaDescontoeQuantidade(core::Money(), 9), 0);
    EXPECT_EQ(p.getQuantidade(), 6);
}

} // namespace
