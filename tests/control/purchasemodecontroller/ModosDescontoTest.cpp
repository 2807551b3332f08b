/*
 * Tests the discount modes that bypass the ordinary rule walk: rules that give discount and term
 * together, the optimized path of TELVANO and the SAP path of VANTORIM. The first is switched on
 * by a configuration value and runs through aplicaDescontos; the other two have their own methods,
 * called on a controller built with semLista true. The tests put wrong or different values into
 * the sets first, so an expected value shows that the controller wrote it. The SAP path works on
 * the product set and leaves the item set empty.
 */
#include "FormaDeCompraFixture.h"

#include <gtest/gtest.h>

using namespace fdctest;

namespace {

class ModosDescontoTest : public FormaDeCompraTest
{
protected:
    // A discount-term rule of the pair (billing type 1, purchase mode -1).
    void descontoPrazo(int cod, int prioridade, int granularidade, const char *desconto, int prazoInicial,
                       int quantidadeMinima = 0)
    {
        // cod also serves as the key of the search row below, so a rule has one pair here and a
        // code may be used once between two calls of limpa.
        insere("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", cod}, {"PRIORIDADE", prioridade}, {"GRANULARIDADE", granularidade},
                                 {"DESCONTO", desconto}, {"DESCONTOFINANCEIRO", "0"}, {"PRAZOINICIAL", prazoInicial},
                                 {"TOTALPARCELAS", 1}, {"INTERVALO", 0}, {"TIPOPRAZO", 2},
                                 {"QUANTIDADEMINIMA", quantidadeMinima}, {"VALORMINIMO", "0"}});
        insere("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", cod}, {"CODTIPOFATURAMENTO", 1},
                                         {"CODFORMADECOMPRA", -1}, {"CODDESCONTOPRAZO", cod}});
    }
    void itemDescontoPrazo(int cod, int codDescontoPrazo, int produto, int quantidadeMinima, const char *desconto,
                           int prazo)
    {
        insere("ITEMDESCONTOPRAZO", {{"CODITEMDESCONTOPRAZO", cod}, {"CODDESCONTOPRAZO", codDescontoPrazo},
                                     {"CODPRODUTO", produto}, {"QUANTIDADEMINIMA", quantidadeMinima},
                                     {"QUANTIDADEMINIMAOBRIGATORIA", 0}, {"DESCONTO", desconto},
                                     {"DESCONTOFINANCEIRO", "0"}, {"PRAZO", prazo}});
    }

    // Every item starts from another discount, term and price.
    void sujaItens()
    {
        // None of these values is expected after a run that reaches the items. A field the
        // controller leaves out shows up as 3, 99 or 1.23.
        for (itens.first(); !itens.eof(); itens.next()) {
            itens.edit();
            itens.fieldByName(QStringLiteral("DESCONTO")).setMoney(dinheiro("3"));
            itens.fieldByName(QStringLiteral("PRAZO")).setInteger(99);
            itens.fieldByName(QStringLiteral("PRECO")).setMoney(dinheiro("1.23"));
            itens.post();
        }
    }
};

// Both rules are the same in each case but for their minimum number of rows; descontos and prazos
// are given per item.
struct PrazoUnico
{
    const char *nome;
    const char *edicao;
    int quantidadeMinimaTodos;   // of the rule of every item
    int quantidadeMinimaLista;   // of the product-list rule
    std::vector<const char *> descontos;
    std::vector<int> prazos;
};

TEST_F(ModosDescontoTest, SingleDiscountTermRulesGiveDiscountAndDays)
{
    // In the first case the list rule, priority 9, gives product 1 its 8 and 45 days but misses
    // product 2, which has 2 units against 3. The every-item rule, priority 3, then fills product
    // 2 with 5 and 28 and leaves product 1 alone. When that rule needs 3 rows and the order has 2,
    // product 2 ends at discount 0, 0 days and its full 1.98.
    const PrazoUnico casos[] = {
        {"list first, then every item", "Z8SOFTWARE", 0, 0, {"8", "5"}, {45, 28}},
        {"below the rows: every-item rule skipped", "Z8SOFTWARE", 3, 0, {"8", "0"}, {45, 0}},
        {"below the rows: list rule skipped", "Z8SOFTWARE", 0, 3, {"5", "5"}, {28, 28}},
        {"VANTORIM counts the value only", "VANTORIM", 3, 3, {"8", "5"}, {45, 28}},
    };
    (*configuracao)->DESCONTOPRAZOUNICO = 1;
    const std::vector<Item> lista = {{1, 5, "12.34"}, {2, 2, "0.99"}};
    for (const PrazoUnico &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        descontoPrazo(1, 3, 1, "5", 28, c.quantidadeMinimaTodos);
        descontoPrazo(2, 9, 2, "0", 0, c.quantidadeMinimaLista);
        itemDescontoPrazo(1, 2, 1, 2, "8", 45);
        itemDescontoPrazo(2, 2, 2, 3, "7", 60); // 2 units: below its 3
        edicao(QString::fromLatin1(c.edicao));
        pedidoCom(lista);
        sujaItens();
        auto fdc = controladorFdc();
        // With this setting the rules arrive in listaDescontoPrazo. Rule 2 is in front through
        // priority 9, although rule 1 was inserted first.
        ASSERT_EQ(fdc->listaDescontoPrazo().size(), 2u);
        EXPECT_EQ(fdc->listaDescontoPrazo().front().codDescontoPrazo, 2);
        EXPECT_EQ(fdc->aplicaDescontos(), 0);
        std::vector<core::Money> descontos, precos;
        // For the first case: 12.34 less 8 is 11.3528, cut to 11.35, x 5 = 56.75; 0.99 less 5 is
        // 0.9405, cut to 0.94, x 2 = 1.88.
        for (size_t i = 0; i < lista.size(); ++i) {
            descontos.push_back(dinheiro(c.descontos[i]));
            precos.push_back(valorItemComDesconto(lista[i].quantidade, descontos.back(), dinheiro(lista[i].unitario)));
        }
        EXPECT_EQ(dinheiros(itens, "DESCONTO"), descontos);
        EXPECT_EQ(dinheiros(itens, "PRECO"), precos);
        std::vector<int> prazos;
        for (itens.first(); !itens.eof(); itens.next())
            prazos.push_back(itens.fieldByName(QStringLiteral("PRAZO")).asInteger());
        EXPECT_EQ(prazos, c.prazos);
    }
}

// A case moves the rules to another billing type or raises the category's minimum value. busca
// holds the progress texts expected before the discounts are applied.
struct Otimizado
{
    const char *nome;
    int tipoFaturamentoDasRegras;
    const char *valorMinimoCategoria;
    std::vector<const char *> descontos;
    std::vector<const char *> precos;
    QStringList busca;
};

TEST_F(ModosDescontoTest, TelvanoTakesTheRowsOfTheProcedureStraightIntoTheItems)
{
    // These texts are compared literally, spelling included, so they have to change together with
    // those of the controller.
    const QStringList inicio = {QStringLiteral("Iniciando tratamento de desconto."),
                                QStringLiteral("(Motando lista de produto) PRODUTO: 1"),
                                QStringLiteral("(Motando lista de produto) PRODUTO: 2"),
                                QStringLiteral("(Motando lista de produto) PRODUTO: 3"),
                                QStringLiteral("Buscando desconto do tipo de faturamento 1 é forma de compra 5")};
    // Reported when the order's own billing type has no rules and the search is repeated with -1.
    const QString semRegras = QStringLiteral("Buscando desconto do tipo de faturamento -1 é forma de compra 5");
    // Items with unit prices: product 1, 3 x 12.34; product 2 (category
    // 2), 2 x 5.00; product 3, 1 x 1.00: 48.02 in all.
    const Otimizado casos[] = {
        // Product list: the line value; category: the discounted unit
        // price; no row of its own: the rule of every item.
        {"rules of the pair", 1, "0", {"10", "6", "2"}, {"33.30", "4.70", "0.98"}, inicio},
        {"category above the order's value", 1, "48.03", {"10", "2", "2"}, {"33.30", "9.80", "0.98"}, inicio},
        {"none for the pair: billing type -1", -1, "48.02", {"10", "6", "2"}, {"33.30", "4.70", "0.98"},
         inicio + QStringList{semRegras}},
    };
    for (const Otimizado &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        const int tf = c.tipoFaturamentoDasRegras;
        regra({1, 5, 2, "0", 0, "0", {{1, 2, 1, "10"}, {3, 2, 1, "50"}}}, tf, 5);
        // Without groups, since regra does not fill VALORMINIMO of a category row. The row is
        // inserted by hand below, and the order's 48.02 passes a minimum of 48.02 but not 48.03.
        regra({2, 3, 4, "0"}, tf, 5);
        insere("CATEGORIADESCONTO", {{"CODCATEGORIADESCONTO", 1}, {"CODDESCONTO", 2}, {"CODCATEGORIA", 2},
                                     {"QUANTIDADEMINIMA", 1}, {"DESCONTO", "6"}, {"DESCONTOFINANCEIRO", "0"},
                                     {"VALORMINIMO", c.valorMinimoCategoria}});
        regra({3, 1, 1, "2"}, tf, 5);
        edicao(QStringLiteral("TELVANO"));
        pedidoCom({{1, 3, "12.34"}, {2, 2, "5.00"}, {3, 1, "1.00"}}, 5);
        // pedidoCom stored line values, but this path starts from unit prices: 37.02 / 3 = 12.34
        // and 10.00 / 2 = 5.00. The divisions are exact, so truncation loses nothing, and the
        // total of 48.02 checked below still comes out.
        for (itens.first(); !itens.eof(); itens.next()) {
            itens.edit();
            itens.fieldByName(QStringLiteral("PRECO")).setMoney(itens.fieldByName(QStringLiteral("PRECO")).asMoney()
                                                                    .dividedBy(itens.fieldByName(QStringLiteral("QUANTIDADE")).asInteger(),
                                                                               core::Money::Rounding::Truncate));
            itens.post();
        }
        std::vector<int> passos;
        QStringList textos;
        int total = 0;
        auto fdc = controladorFdc(true);
        // The callback keeps references to passos, textos and total. They are declared before fdc
        // and therefore outlive it.
        fdc->setProgresso([&](int passo, int n, const QString &texto) {
            passos.push_back(passo);
            textos << texto;
            total = n;
        });
        const auto regras = fdc->AplicarDescontoOtimizado(&pedidoSet, &itens);
        EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({c.descontos[0], c.descontos[1], c.descontos[2]}));
        EXPECT_EQ(dinheiros(itens, "PRECO"), valores({c.precos[0], c.precos[1], c.precos[2]}));
        EXPECT_EQ(fdc->valorTotalPedido(), dinheiro("48.02"));
        // Products 1 and 3 of rule 1, product 2 of rule 2, every item of rule 3.
        ASSERT_TRUE(regras->isActive());
        EXPECT_EQ(regras->recordCount(), 4);
        // These texts report the discount of the product's own row, not the one finally written.
        // Product 3 is reported with 0 and granularity 2, yet gets 2 from rule 3; so does product
        // 2 when its category is above the order's value.
        const QStringList aplicando = {
            QStringLiteral("Aplicando desconto no Produto: 1 - Desconto: 10 - Granularidade: 2"),
            QStringLiteral("Aplicando desconto no Produto: 2 - Desconto: %1 - Granularidade: 4")
                .arg(QLatin1String(c.descontos[1] == QLatin1String("6") ? "6" : "0")),
            // 1 unit, below its row's 2: the last row read.
            QStringLiteral("Aplicando desconto no Produto: 3 - Desconto: 0 - Granularidade: 2")};
        EXPECT_EQ(textos, c.busca + aplicando);
        EXPECT_EQ(total, 6);
        ASSERT_FALSE(passos.empty());
        EXPECT_EQ(passos.front(), 1);
        // The last step equals the number of calls: 5 texts of the search and 3 of the products
        // make 8, or 9 with the second search.
        EXPECT_EQ(passos.back(), int(passos.size()));
    }
}

// With no rule in the database the items keep even their wrong start values. An empty result
// therefore does not reset discount or price here, unlike a rerun of the ordinary rules.
TEST_F(ModosDescontoTest, TelvanoWithoutRowsChangesNothing)
{
    edicao(QStringLiteral("TELVANO"));
    pedidoCom({{1, 3, "12.34"}}, 5);
    sujaItens();
    auto fdc = controladorFdc();
    EXPECT_EQ(fdc->aplicaDescontos(), 0);
    EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({"3"}));
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"1.23"}));
}

// One row of the product set. laboratorio and grupo are written straight into it, so they need not
// agree with the product table.
struct ProdutoSAP
{
    int produto;
    int laboratorio;
    const char *grupo;
    int quantidade;
    const char *unitario;
};

// The two cases differ in the minimum value of the group rule alone, placed at and just above the
// order's 35.00.
struct CasoSAP
{
    const char *nome;
    const char *valorMinimoGrupo; // of the group rule, priority 9
    std::vector<const char *> descontos;
};

// For a product the first matching row wins, by priority and then by rule code, whether it names
// the product, its laboratory or its group. Product 1 gets 12 from the group; once that rule is
// out of reach it gets 8 from rule 2, priority 5, ahead of the laboratory's 9 with priority 3.
// Product 4 has two rows of priority 3, and rule 5 comes before rule 6, so 3 applies.
TEST_F(ModosDescontoTest, VantorimTakesTheFirstRowOfProductLaboratoryOrGroup)
{
    // pedidoCom gives the order customer 1, and the CLIENTEFORMADECOMPRA row below links that
    // customer to mode 20.
    insere("CLIENTE", {{"CODCLIENTE", 1}});
    // The stored code is Z001_A, while aplicaDescontoSAP is called with Z001, so the argument is
    // not the full code of the mode.
    insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", 20}, {"CODFORMADECOMPRAFORNEC", "Z001_A"},
                             {"DATAINICIAL", QDate(1900, 1, 1)}, {"DATAFINAL", QDate(1900, 1, 1)}});
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 20}});
    const std::vector<ProdutoSAP> linhas = {
        {1, 1, "G1", 2, "10.00"}, // group (9) over its laboratory (3) and its product (5)
        {2, 2, "", 1, "5.00"},    // laboratory 2 (7) over its product (5)
        {4, 1, "G2", 3, "2.00"},  // product and laboratory rows of priority 3: rule 5 by code
        {9, 3, "G9", 1, "4.00"},  // no row
    };
    // 20.00 + 5.00 + 6.00 + 4.00 = 35.00 without discount.
    const CasoSAP casos[] = {
        {"group first", "35.00", {"12", "6", "3", "0"}},
        // The group rule is not among the rows above the order's value: the
        // product's next row applies.
        {"group above the order's value", "35.01", {"8", "6", "3", "0"}},
    };
    for (const CasoSAP &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        regra({1, 9, 7, "0", 0, c.valorMinimoGrupo}, -1, 20);
        // Inserted by hand because regra writes product, category and laboratory rows but none for
        // groups.
        insere("GRUPOSUBSORTIMENTODESCONTO", {{"CODGRUPOSUBSORTIMENTODESCONTO", 1}, {"CODDESCONTO", 1},
                                              {"GRUPOSUBSORTIMENTO", "G1"}, {"NIVEL", 1}, {"DESCONTO", "12"}});
        // Attached to billing type 1 while the others are attached to -1. Rows of both take part
        // in the same choice, so rules for the order's own type do not shut out the general ones.
        regra({2, 5, 2, "0", 0, "0", {{1, 0, 0, "8"}, {2, 0, 0, "4"}}}, 1, 20);
        regra({3, 7, 5, "0", 0, "0", {}, {{2, 0, "6"}}}, -1, 20);
        regra({6, 3, 5, "0", 0, "0", {}, {{1, 0, "9"}}}, -1, 20);
        regra({5, 3, 2, "0", 0, "0", {{4, 0, 0, "3"}}}, -1, 20);
        regra({7, 10, 1, "50"}, -1, 20); // no detail row: reaches nothing
        edicao(QStringLiteral("VANTORIM"));
        pedidoCom({}, 20);
        // Has to follow pedidoCom, which creates the same set with the layout of the ordinary
        // product rows.
        conjuntos::criaItemPedidoProdutoSAP(produtos);
        for (const ProdutoSAP &p : linhas) {
            const core::Money unitario = dinheiro(p.unitario);
            produtos.appendRecord({});
            // Makes the new record the current one before it is edited. The rows stay in the order
            // of linhas, which the comparisons below rely on.
            produtos.last();
            produtos.edit();
            produtos.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(p.produto);
            produtos.fieldByName(QStringLiteral("LABORATORIOCODLABORATORIO")).setInteger(p.laboratorio);
            produtos.fieldByName(QStringLiteral("GRUPOSUBSORTIMENTO")).setString(QLatin1String(p.grupo));
            produtos.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(p.quantidade);
            produtos.fieldByName(QStringLiteral("PRECO")).setMoney(unitario);
            produtos.fieldByName(QStringLiteral("PRECOQUANTIDADE")).setMoney(unitario * p.quantidade);
            produtos.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(unitario * p.quantidade);
            // Product 9 matches no row, so its expected 0 shows that the discount is reset as
            // well.
            produtos.fieldByName(QStringLiteral("DESCONTO")).setMoney(dinheiro("1"));
            produtos.post();
        }
        auto fdc = controladorFdc(true);
        EXPECT_EQ(fdc->aplicaDescontoSAP(QStringLiteral("Z001")), 0);
        EXPECT_EQ(fdc->valorTotalPedido(), dinheiro("35.00"));
        std::vector<core::Money> descontos, custos, finais;
        for (size_t i = 0; i < linhas.size(); ++i) {
            descontos.push_back(dinheiro(c.descontos[i]));
            const core::Money unitario = dinheiro(linhas[i].unitario);
            // The cost is the discounted price of one unit, and zero where there is no discount.
            // Product 1 at 12 gives 8.80 and a final 17.60 for 2 units; product 9 gives 0 and
            // keeps its final 4.00.
            custos.push_back(descontos.back().isZero() ? core::Money() : valorItemComDesconto(1, descontos.back(), unitario));
            finais.push_back(valorItemComDesconto(linhas[i].quantidade, descontos.back(), unitario));
        }
        EXPECT_EQ(dinheiros(produtos, "DESCONTO"), descontos);
        EXPECT_EQ(dinheiros(produtos, "PRECOCUSTOCALCULADO"), custos);
        EXPECT_EQ(dinheiros(produtos, "PRECOFINAL"), finais);
    }
}

} // namespace
