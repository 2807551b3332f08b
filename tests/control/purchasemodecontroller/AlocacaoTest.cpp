/*
 * Checks which discount rule reaches which order item, and the DESCONTO and PRECO that follow from
 * it. A test writes rules to the database, sets the edition, fills the order sets and then builds
 * a controller, whose rule list is already filled when construction returns, so these steps have
 * to come in that order. The controller writes its results into the fixture's own sets, and the
 * expectations read them back from there. Two tables of cases drive the allocation and the choice
 * of the rule list; the other tests cover reruns, a purchase mode without discounts and an unknown
 * setting.
 */
#include "FormaDeCompraFixture.h"

#include <gtest/gtest.h>

using namespace fdctest;

namespace {

// Items: product 1 (category 1, laboratory 1), 5 x 10.00, and product 2
// (category 2, laboratory 2), 2 x 20.00: 2 rows worth 90.00.
const std::vector<Item> kDoisItens = {{1, 5, "10.00"}, {2, 2, "20.00"}};

// One run of the allocation table. The rule tables are emptied before it, so regras is the whole
// rule set of the case.
struct Caso
{
    const char *nome;
    const char *edicao;
    std::vector<Regra> regras;
    std::vector<const char *> descontos; // of the two items
    // Written to the purchase modes by tipoDesconto: 1 takes the rule's DESCONTO, 2 its
    // DESCONTOFINANCEIRO. With 10 and 3 in the same rule the cases expect 10, 3, and 0 for kind 7.
    int tipoDesconto = 1;
};

class AlocacaoTest : public FormaDeCompraTest
{
protected:
    // DESCONTO of the items, and PRECO each the line value at that discount.
    void confere(const std::vector<Item> &lista, const std::vector<const char *> &esperados)
    {
        // The prices are computed from the unit prices: discount 10 on 5 x 10.00 gives 9.00 x 5 =
        // 45.00. The loop runs over esperados, so lista must be at least as long.
        std::vector<core::Money> descontos, precos;
        for (size_t i = 0; i < esperados.size(); ++i) {
            descontos.push_back(dinheiro(esperados[i]));
            precos.push_back(valorItemComDesconto(lista[i].quantidade, descontos.back(), dinheiro(lista[i].unitario)));
        }
        EXPECT_EQ(dinheiros(itens, "DESCONTO"), descontos);
        EXPECT_EQ(dinheiros(itens, "PRECO"), precos);
    }
};

// Whether a lower rule fills or overwrites depends on edition and granularity. Take rule 1 giving
// product 1 its 20 and a lower rule of granularity 3 listing products 1 and 2. In Z8SOFTWARE
// product 1 no longer counts for the lower rule, its list is incomplete and product 2 stays at 0;
// in VANTORIM the lower rule replaces 20 with 15 and gives product 2 its 12.
TEST_F(AlocacaoTest, ThresholdsAndFillOrOverwriteByGranularityAndEdition)
{
    // Both rows ask for 1 unit, plain and mandatory, which the 5 and 2 units of the order meet; a
    // case using them that expects 0 fails on some other condition.
    const LinhaProduto p1{1, 1, 1, "20"};
    const LinhaProduto p2{2, 1, 1, "12"};
    // Thresholds are inclusive: the order's 90.00 passes a minimum of 90 and fails 90.01. In
    // VANTORIM the total stays 0 here, so even 0.01 is out of reach.
    const Caso casos[] = {
        {"1: passes at 2 rows and 90.00", "Z8SOFTWARE", {{1, 5, 1, "10", 2, "90"}}, {"10", "10"}},
        {"1: below the rows skipped", "Z8SOFTWARE", {{1, 5, 1, "10", 3}}, {"0", "0"}},
        {"1: VANTORIM counts only the value", "VANTORIM", {{1, 5, 1, "10", 3}}, {"10", "10"}},
        {"1: above the value skipped", "Z8SOFTWARE", {{1, 5, 1, "10", 0, "90.01"}}, {"0", "0"}},
        {"1: VANTORIM keeps the total 0", "VANTORIM", {{1, 5, 1, "10", 0, "0.01"}}, {"0", "0"}},
        {"1: fills only items a higher rule left", "Z8SOFTWARE",
         {{1, 3, 1, "10"}, {2, 9, 2, "0", 0, "0", {p1}}}, {"20", "10"}},
        {"1: reaching every item ends the walk", "Z8SOFTWARE",
         {{1, 9, 1, "10"}, {2, 3, 3, "0", 0, "0", {p1, p2}}}, {"10", "10"}},
        {"2: below the row's quantity", "Z8SOFTWARE", {{1, 5, 2, "0", 0, "0", {{1, 6, 1, "20"}}}}, {"0", "0"}},
        {"2: below the rule's rows skipped", "Z8SOFTWARE", {{1, 5, 2, "0", 3, "0", {p1}}}, {"0", "0"}},
        {"2: VANTORIM ignores the rule's threshold", "VANTORIM", {{1, 5, 2, "0", 3, "999", {p1}}}, {"20", "0"}},
        {"3: a product of the rule missing", "Z8SOFTWARE", {{1, 5, 3, "0", 0, "0", {p1, {3, 1, 1, "9"}}}},
         {"0", "0"}},
        {"3: VANTORIM needs no full list", "VANTORIM", {{1, 5, 3, "0", 0, "0", {p1, {3, 1, 1, "9"}}}}, {"20", "0"}},
        {"3: mandatory quantity not reached", "Z8SOFTWARE", {{1, 5, 3, "0", 0, "0", {{1, 1, 6, "20"}, p2}}},
         {"0", "0"}},
        {"3: below the rule's value skipped", "Z8SOFTWARE", {{1, 5, 3, "0", 0, "100", {p1, p2}}}, {"0", "0"}},
        {"3: bands by quantity", "Z8SOFTWARE",
         {{1, 5, 3, "0", 0, "0", {{1, 1, 1, "15", {{3, "18"}, {6, "25"}}}, {2, 1, 1, "12", {{3, "30"}}}}}},
         {"18", "12"}},
        {"3: counts only items no higher rule reached", "Z8SOFTWARE",
         {{1, 9, 2, "0", 0, "0", {p1}}, {2, 3, 3, "0", 0, "0", {{1, 1, 1, "15"}, p2}}}, {"20", "0"}},
        {"3: overwrites a higher rule", "VANTORIM",
         {{1, 9, 2, "0", 0, "0", {p1}}, {2, 3, 3, "0", 0, "0", {{1, 1, 1, "15"}, p2}}}, {"15", "12"}},
        {"4: category with its quantity", "Z8SOFTWARE", {{1, 5, 4, "0", 0, "0", {}, {{1, 1, "7"}, {2, 3, "9"}}}},
         {"7", "0"}},
        {"4: no threshold of the rule", "Z8SOFTWARE", {{1, 5, 4, "0", 9, "999", {}, {{1, 1, "7"}}}}, {"7", "0"}},
        {"4: overwrites a higher rule", "Z8SOFTWARE",
         {{1, 9, 2, "0", 0, "0", {{2, 1, 1, "20"}}}, {2, 3, 4, "0", 0, "0", {}, {{1, 1, "7"}, {2, 1, "9"}}}},
         {"7", "9"}},
        {"5: laboratory", "Z8SOFTWARE", {{1, 5, 5, "0", 0, "0", {}, {{1, 1, "4"}}}}, {"4", "0"}},
        {"5: below the laboratory's quantity", "Z8SOFTWARE", {{1, 5, 5, "0", 0, "0", {}, {{2, 3, "4"}}}},
         {"0", "0"}},
        {"6: not allocated here", "Z8SOFTWARE", {{1, 5, 6, "10"}}, {"0", "0"}},
        {"equal priorities by rule code", "Z8SOFTWARE", {{2, 5, 1, "8"}, {1, 5, 1, "6"}}, {"6", "6"}},
        {"financial kind", "Z8SOFTWARE", {{1, 5, 1, "10", 0, "0", {}, {}, "3"}}, {"3", "3"}, 2},
        {"any other kind gives 0", "Z8SOFTWARE", {{1, 5, 1, "10", 0, "0", {}, {}, "3"}}, {"0", "0"}, 7},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rules of the previous case would otherwise join this one's list.
        limpa();
        tipoDesconto(c.tipoDesconto);
        for (const Regra &r : c.regras)
            regra(r);
        edicao(QString::fromLatin1(c.edicao));
        pedidoCom(kDoisItens);
        auto fdc = controladorFdc();
        // A rule that was not found would also leave the items at 0. Asserting the list size first
        // ties an expected 0 to the allocation and not to the lookup.
        ASSERT_EQ(fdc->listaDescontos().size(), c.regras.size());
        EXPECT_EQ(fdc->aplicaDescontos(), 0);
        confere(kDoisItens, c.descontos);
    }
}

// With A and B, rule 1 reaches A alone, so the walk goes on and rule 2 replaces A's 20 with 7
// despite its lower priority. With A as the single item, rule 1 has reached the whole order, the
// walk stops and 20 stays.
TEST_F(AlocacaoTest, LaterRuleOverwritesUnlessTheFirstReachedEveryItem)
{
    // Priority 5: product list reaching A (product 1); priority 3: category
    // 1, which A and B (product 3) share.
    regra({1, 5, 2, "0", 0, "0", {{1, 1, 1, "20"}}});
    regra({2, 3, 4, "0", 0, "0", {}, {{1, 1, "7"}}});
    edicao(QStringLiteral("Z8SOFTWARE"));

    const std::vector<Item> ab = {{1, 3, "12.34"}, {3, 1, "0.99"}};
    pedidoCom(ab);
    controladorFdc()->aplicaDescontos();
    EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({"7", "7"}));
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"34.41", "0.92"})); // 11.4762 -> 11.47 x 3; 0.9207
    // Both rules reached A, yet it has one allocation row. pedidoCom numbers the items from 101.
    EXPECT_EQ(coluna(alocacao, "CODITEMPEDIDO"), (std::vector<QString>{"101", "102"}));

    pedidoCom({{1, 3, "12.34"}});
    controladorFdc()->aplicaDescontos();
    EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({"20"}));
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"29.61"})); // 9.872 -> 9.87 x 3
    EXPECT_EQ(coluna(produtos, "COREXIBICAO"), (std::vector<QString>{"clVerde"}));
}

TEST_F(AlocacaoTest, RerunGivesAnItemNoRuleReachesItsUndiscountedValueBack)
{
    // The row asks for 4 units. With 5 units the price goes 12.34 -> 11.106 -> 11.10, x 5 = 55.50;
    // the cut to cents comes before the multiplication.
    regra({1, 5, 2, "0", 0, "0", {{1, 4, 1, "10"}}});
    edicao(QStringLiteral("Z8SOFTWARE"));
    pedidoCom({{1, 5, "12.34"}, {2, 1, "3.00"}});
    auto fdc = controladorFdc();
    fdc->aplicaDescontos();
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"55.50", "3.00"}));

    // Down to 3 units (the screen keeps the discounted line): the rule's
    // 4 units are no longer reached.
    itens.first();
    itens.edit();
    itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(3);
    itens.post();
    // The same controller runs again while PRECO still holds 55.50 for 5 units. The expected 37.02
    // is 3 x 12.34, the unit price that produtos still holds, and the allocation row of the first
    // run has to go.
    fdc->aplicaDescontos();
    EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({"0", "0"}));
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"37.02", "3.00"}));
    EXPECT_EQ(alocacao.recordCount(), 0);
}

TEST_F(AlocacaoTest, PurchaseModeOfType4GivesNoDiscount)
{
    // Rules exist for billing types 1 and -1 with mode 6, so the empty list below comes from the
    // mode and not from a lack of rules.
    regra({1, 5, 1, "10"}, 1, 6);
    regra({2, 5, 1, "10"}, -1, 6);
    for (const char *e : {"Z8SOFTWARE", "QUORVELDA", "TELVANO", "VANTORIM"}) {
        SCOPED_TRACE(e);
        edicao(QString::fromLatin1(e));
        pedidoCom({{1, 2, "5.00"}}, 6);
        // pedidoCom leaves the set on its first row, so it can be edited at once. Starting from 3
        // shows that the 0 at the end was written.
        itens.edit();
        itens.fieldByName(QStringLiteral("DESCONTO")).setMoney(dinheiro("3"));
        itens.post();
        auto fdc = controladorFdc();
        // controladorFdc passes false for semLista here; the controller raises the flag itself
        // from the order's purchase mode.
        EXPECT_TRUE(fdc->semListaDesconto());
        EXPECT_TRUE(fdc->listaDescontos().empty());
        fdc->aplicaDescontoNormal();
        EXPECT_EQ(dinheiros(itens, "DESCONTO"), valores({"0"}));
    }
}

TEST_F(AlocacaoTest, UnknownDiscountSettingShowsTheErrorAndAppliesNothing)
{
    regra({1, 5, 1, "10"});
    (*configuracao)->DESCONTOPRAZOUNICO = 2;
    pedidoCom({{1, 2, "5.00"}});
    auto fdc = controladorFdc();
    // The message is already there after construction, before any discount is applied. Rule 1
    // matches the order, but the list stays empty, PRECO keeps 2 x 5.00 and the allocation set is
    // not opened.
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("ERRO:Tipo de desconto e prazo não informado nas configurações do programa!\n"
                                         "Entre em contato com o responsável pelo suporte técnico!")});
    EXPECT_TRUE(fdc->listaDescontos().empty());
    EXPECT_EQ(fdc->aplicaDescontos(), 0);
    EXPECT_EQ(dinheiros(itens, "PRECO"), valores({"10.00"}));
    EXPECT_EQ(alocacao.isActive(), false);
}

// An order's purchase mode and billing type under one edition, with the rule codes expected in
// list order.
struct Lista
{
    const char *edicao;
    int formaDeCompra;
    int tipoFaturamento;
    std::vector<int> regras;
};

TEST_F(AlocacaoTest, RuleListOfTheConditionByEdition)
{
    // Rules 1 and 3 of equal priority; 2 the highest.
    regra({3, 5, 1}, 1, -1);
    regra({1, 5, 1}, 1, -1);
    regra({2, 9, 1}, 1, -1);
    regra({4, 1, 1}, -1, 5);
    regra({5, 2, 1}, 1, 5);
    regra({6, 2, 1}, 2, 5);
    // A second search row for rule 6, which now belongs to (2, 5) and (-1, 5). In the last case it
    // comes before rule 4, priority 2 against 1.
    pesquisaDesconto(6, -1, 5);
    // Mode 5 is allowed for billing type 2 only.
    insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 5},
                                            {"CODTIPOFATURAMENTO", 2}});
    // Without a WHERE the date goes to all billing types, so they do not differ by it between the
    // cases.
    testsupport::exec(banco(), QStringLiteral("UPDATE TIPOFATURAMENTO SET DATADESATIVACAO = DATE '1900-01-01'"));
    const Lista casos[] = {
        {"Z8SOFTWARE", -1, 1, {2, 1, 3}},
        {"Z8SOFTWARE", 5, 1, {}},      // mode 5 not allowed for billing type 1
        {"Z8SOFTWARE", 5, 2, {6}},
        {"QUORVELDA", -1, 1, {2, 1, 3}},
        {"QUORVELDA", 5, 1, {}},       // two search rows of billing type -1: none taken
        {"TELVANO", 5, 1, {5}},
        {"TELVANO", 5, 2, {6}},
        {"TELVANO", 5, -2, {6, 4}},    // none for the pair: those of (-1, 5)
    };
    for (const Lista &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.edicao)).arg(c.formaDeCompra).arg(c.tipoFaturamento).toStdString());
        edicao(QString::fromLatin1(c.edicao));
        pedidoCom({{1, 1, "1.00"}}, c.formaDeCompra, c.tipoFaturamento);
        auto fdc = controladorFdc();
        std::vector<int> codigos;
        for (const TDesconto &d : fdc->listaDescontos())
            codigos.push_back(d.codDesconto);
        EXPECT_EQ(codigos, c.regras);
        // Holds for the empty lists too: finding no rule is not the same state as a purchase mode
        // that takes no discount list.
        EXPECT_FALSE(fdc->semListaDesconto());
    }
}

} // namespace
