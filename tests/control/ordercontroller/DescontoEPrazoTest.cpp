#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

using DescontoEPrazoTest = PedidoTest;

} // namespace

// The term lines joined with ", ", cut to 63 characters, commas turned to
// blanks; no lines leave the text as it was.
TEST_F(DescontoEPrazoTest, TermLinesBecomeTheEstimatedTerm)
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

// The discount controller works on the controller's copies: a rule of the
// whole order (10 %) reaches the item from its unit price.
TEST_F(DescontoEPrazoTest, DiscountsOfTheConditionOnTheCopies)
{
    edicao(QStringLiteral("Z8SOFTWARE"));
    insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", -1}, {"CODFORMADECOMPRAFORNEC", "-1"}, {"CODTIPOFORMADECOMPRA", -1},
                             {"TIPODESCONTO", 1}, {"DATAINICIAL", SemData}, {"DATAFINAL", SemData}});
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 5}, {"GRANULARIDADE", 1}, {"DESCONTO", "10.00"},
                        {"DESCONTOFINANCEIRO", "0"}, {"QUANTIDADEMINIMA", 0}, {"VALORMINIMO", "0"}});
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", -1},
                                {"CODDESCONTO", 1}});
    produto(1, QStringLiteral("DIPIRONA"), "5.00");
    pedido(50, -1, 1, {{1, 2, "10.00"}}, QStringLiteral("Z001"));
    ds::DataSet produtos;
    conjuntos::criaItemPedidoProduto(produtos);
    produtos.append();
    produtos.fieldByName(QStringLiteral("CODITEMPEDIDO")).setInteger(101);
    produtos.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(1);
    produtos.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(2);
    produtos.fieldByName(QStringLiteral("PRECO")).setMoney(dinheiro("5.00"));
    produtos.fieldByName(QStringLiteral("CODCATEGORIA")).setInteger(1);
    produtos.fieldByName(QStringLiteral("LABORATORIOCODLABORATORIO")).setInteger(1);
    produtos.post();

    controladorPedido c(&pedidos, &itens, nullptr, &produtos);
    EXPECT_EQ(c.aplicarDesconto(), 0);
    EXPECT_EQ(itensCampo("DESCONTO"), QStringList{"10,00"});
    EXPECT_EQ(itensCampo("PRECO"), QStringList{"9,00"});
    // The caller's sets are not touched.
    EXPECT_EQ(itens.fieldByName(QStringLiteral("DESCONTO")).asMoney(), core::Money());
}
