#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

using PrazoEstimadoTest = PedidoTest;

} // namespace

// The term lines joined with ", ", cut to 63 characters, commas turned to
// blanks; no lines leave the text as it was.
TEST_F(PrazoEstimadoTest, TermLinesBecomeTheEstimatedTerm)
{
    edicao(QStringLiteral("Z8SOFTWARE"));
    (*configuracao)->DESCONTOPRAZOUNICO = 1;
    formaDeCompra(5, QStringLiteral("Z005"), QStringLiteral("PRAZO"));
    insere("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", 1}, {"PRIORIDADE", 1}, {"GRANULARIDADE", 1}, {"PRAZOINICIAL", 30},
                             {"TOTALPARCELAS", 6}, {"INTERVALO", 30}, {"TIPOPRAZO", 1}, {"VALORMINIMO", 0}});
    insere("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 5},
                                     {"CODDESCONTOPRAZO", 1}});
    struct Caso
    {
        int formaDeCompra;
        const char *esperado;
    };
    // Six lines of 100,00; the 64th character would be the comma after the fourth.
    const Caso casos[] = {
        {5, "30 dias 100 00  60 dias 100 00  90 dias 100 00  120 dias 100 00"},
        {7, " "},
    };
    for (const Caso &k : casos) {
        pedido(50, k.formaDeCompra, 1, {{1, 2, "250.00"}, {2, 1, "350.00"}});
        auto c = controlador();
        EXPECT_EQ(c->aplicarPrazo(), 0);
        EXPECT_EQ(dm().cdsPedido.fieldByName(QStringLiteral("PRAZOESTIMADO")).asString(), QString::fromLatin1(k.esperado));
    }
}
