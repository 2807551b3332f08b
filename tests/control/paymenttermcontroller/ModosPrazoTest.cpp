/*
 * Calls the calculation modes of the controller one by one and compares the text lines they leave.
 * Each order has purchase mode 0, for which no term is loaded, so the lines come only from the
 * arguments, the total set by hand and the items. The last test covers the function that joins
 * such lines into one short text.
 */
#include "PrazoFixture.h"

#include <functional>

using namespace prazotest;

namespace {

struct Modo
{
    const char *nome;
    std::vector<Item> itens;
    // Set on the controller by hand and not summed from the items. The fixed sale runs with 0 here
    // and still gives amounts, because it takes them from the items.
    const char *total;
    // Holds the call under test with its arguments, so that one loop can run modes of different
    // signatures.
    std::function<void(ControladorPrazo &)> calcula;
    QStringList linhas;
};

TEST_F(PrazoTest, EachModeWritesItsLinesWithDaysAndAmounts)
{
    // Weighted mode below the first day: the total is divided by the instalments twice, 200 / 2 /
    // 2 = 50, and the days lie around the mean, 30 - 8 = 22 and 30 + 8 = 38. At or above the first
    // day it writes one line more than the instalments, so 2 instalments give 0, 30 and 60. The
    // weighted mean ignores the line values: 30 and 60 days with 2 units each give 45, while
    // weighting by value would give 48. The fixed sale groups by day, so the two items of 30 days
    // add up to 20 + 1 = 21.
    const Modo casos[] = {
        {"split sale", {}, "300", [](ControladorPrazo &c) { c.calcularPrazoVendaDividida(30, 3, 30); },
         {"30 dias 100,00", "60 dias 100,00", "90 dias 100,00"}},
        {"split sale, nothing to pay", {}, "0", [](ControladorPrazo &c) { c.calcularPrazoVendaDividida(30, 3, 30); }, {}},
        {"split sale, no instalments: one line of the whole", {}, "300",
         [](ControladorPrazo &c) { c.calcularPrazoVendaDividida(1, 0, 30); }, {"1 dia 300,00"}},
        {"split sale, first day 0", {}, "10", [](ControladorPrazo &c) { c.calcularPrazoVendaDividida(0, 1, 30); },
         {"À vista 10,00"}},
        // 0,4049 / 3 keeps four decimals (0,1350) before the two of the text.
        {"split sale, quotient to four decimals", {}, "0,4049",
         [](ControladorPrazo &c) { c.calcularPrazoVendaDividida(10, 3, 10); },
         {"10 dias 0,14", "20 dias 0,14", "30 dias 0,14"}},
        {"weighted, first day 0", {{1, 1, "300", 30}}, "300",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(2, 0, 30); },
         {" À vista 150,00", "30 dias 150,00", "60 dias 150,00"}},
        // Mean 6000 / 200 = 30 below the first day 45; 15 / 2 = 7,5 rounds to 8.
        {"weighted, two instalments around the mean", {{1, 1, "200", 30}}, "200",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(2, 45, 15); }, {"22 dias 50,00", "38 dias 50,00"}},
        // 13 / 2 = 6,5 rounds to the even 6.
        {"weighted, half interval to even", {{1, 1, "200", 30}}, "200",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(2, 45, 13); }, {"24 dias 50,00", "36 dias 50,00"}},
        // 200 / 3 = 66,6667, a third of it 22,2222: the lines do not add up to the total.
        {"weighted, three instalments", {{1, 1, "200", 30}}, "200",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(3, 60, 10); },
         {"20 dias 22,22", "30 dias 22,22", "40 dias 22,22"}},
        // Mean R(2 x 31 x 10,25 / 20,50) = R(31) above the first day 20: the first day.
        {"weighted, mean above the first day", {{1, 2, "10,25", 31}}, "20,50",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(1, 20, 30); }, {"20 dias 20,50", "50 dias 20,50"}},
        {"weighted, four instalments", {{1, 1, "200", 30}}, "200",
         [](ControladorPrazo &c) { c.calcularPrazoPonderado(4, 60, 10); }, {}},
        {"weighted mean", {{1, 2, "40", 30}, {2, 2, "60", 60}}, "100",
         [](ControladorPrazo &c) { c.calcularPrazoMedioPonderado(1, 10, 30); }, {"45 dias 100,00", "75 dias 100,00"}},
        // 61 / 2 = 30,5 rounds to the even 30.
        {"weighted mean to even", {{1, 1, "40", 30}, {2, 1, "60", 31}}, "100",
         [](ControladorPrazo &c) { c.calcularPrazoMedioPonderado(0, 10, 30); }, {"30 dias 100,00"}},
        {"weighted mean without days: first day", {{1, 1, "40", 0}}, "0",
         [](ControladorPrazo &c) { c.calcularPrazoMedioPonderado(1, 0, 30); }, {" À vista 0,00", "30 dias 0,00"}},
        {"direct, mean of the item days", {{1, 1, "1", 30}, {2, 1, "1", 60}, {3, 1, "1", 45}}, "250",
         [](ControladorPrazo &c) { c.calcularPrazoDireto(10, 2); }, {"45 dias 250,00"}},
        {"direct, mean cut", {{1, 1, "1", 30}, {2, 1, "1", 31}}, "250",
         [](ControladorPrazo &c) { c.calcularPrazoDireto(10, 3); }, {"30 dias 250,00"}},
        {"direct, other granularity: first day", {{1, 1, "1", 30}}, "250",
         [](ControladorPrazo &c) { c.calcularPrazoDireto(0, 6); }, {" À vista 250,00"}},
        {"direct, nothing to pay", {{1, 1, "1", 30}}, "0", [](ControladorPrazo &c) { c.calcularPrazoDireto(0, 6); }, {}},
        // The days sorted as texts: 0, 10, 30, 5.
        {"fixed sale", {{1, 1, "10", 0}, {2, 1, "20", 30}, {3, 1, "30", 5}, {4, 1, "5,5", 10}, {1, 1, "1", 30}}, "0",
         [](ControladorPrazo &c) { c.calcularPrazoVendaFixa(); },
         {" À vista 10,00", "10 dias 5,50", "30 dias 21,00", "5 dias 30,00"}},
        {"normal lines of a group", {}, "0",
         [](ControladorPrazo &c) { c.calcularPrazoNormal(0, 3, 1, dinheiro("100"), QStringLiteral("LAB UM")); },
         {"LAB UM  À vista 33,33", "LAB UM  1 dia 33,33", "LAB UM  2 dias 33,33"}},
        // Pairs of blanks in the name are deleted.
        {"normal lines, blanks of the name", {}, "0",
         [](ControladorPrazo &c) { c.calcularPrazoNormal(30, 1, 0, dinheiro("50"), QStringLiteral("A  B")); },
         {"AB  30 dias 50,00"}},
        {"normal lines, no instalments", {}, "0",
         [](ControladorPrazo &c) { c.calcularPrazoNormal(30, 0, 0, dinheiro("50"), QStringLiteral("X")); }, {}},
    };
    edicao(QStringLiteral("Z8SOFTWARE"));
    for (const Modo &m : casos) {
        SCOPED_TRACE(m.nome);
        // Items and order are rebuilt for each case, so days or positions left by the previous
        // mode cannot leak into the next.
        pedido(0, 1, m.itens);
        auto c = controlador();
        // A loaded term could shape the lines too; the case stops here if there is one.
        ASSERT_TRUE(c->listaPrazos().empty());
        // Has to come before the call, since the split, weighted and direct modes divide or print
        // this total.
        c->setValorTotalItens(dinheiro(m.total));
        m.calcula(*c);
        EXPECT_EQ(c->linhasPrazo(), m.linhas);
        // The item set belongs to the caller. A filter left on it would hide part of the order
        // from whoever reads it next.
        EXPECT_FALSE(itens.isFiltered());
    }
}

TEST_F(PrazoTest, EstimatedTermTextIsCutAt63AndLosesItsCommas)
{
    const QStringList linhas{"30 dias 1.000,00", "60 dias 1.000,00", "90 dias 1.000,00", "120 dias 1.000,00"};
    const QString texto = textoPrazoEstimado(linhas);
    // Each line has 16 characters and is followed by two blanks, so three of them take 54. The 9
    // left over hold "120 dias " with its blank, and the fourth amount is lost.
    EXPECT_EQ(texto, QStringLiteral("30 dias 1.000 00  60 dias 1.000 00  90 dias 1.000 00  120 dias "));
    EXPECT_EQ(texto.size(), 63);
    // No lines give an empty text.
    EXPECT_EQ(textoPrazoEstimado({}), QString());
}

} // namespace
