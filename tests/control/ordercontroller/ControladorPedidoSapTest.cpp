/*
 * Drives controladorPedido against a seeded database to pin down how an order is priced,
 * discounted, totalled, given a status and refused. SetUp() stores prices, terms and discounts; a
 * test then changes flags or rules, builds the order in pedidos and itens, and hands both to a
 * controller through its constructor or as arguments. Results are read back from those same
 * datasets or from the ones in dm(), depending on the method called. Each test loops over a table
 * of cases on one database, so a case has to reset the rows and flags that an earlier one changed.
 */
#include "PedidoFixture.h"

#include "control/ordersets/ConjuntosPedido.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "foundation/dataset/DataPacket.h"

#include <QDate>

#include <map>
#include <vector>

using namespace pedidotest;
using core::Money;

namespace {

// Customer 1 (state SP, price-list category 01) at branch 1 (state RJ);
// purchase mode 5 ("Z100_A", term 30/60 days) under billing type 1.
// Products with their cost price in the condition tables:
//   1: A910 for SP 12.34 (also A911 9.00, which loses), discount list 10.00
//   2: A916 for RJ/SP/mode 5 7.50, no discount
//   3 "PRODUTO TRES": no condition row; its category code starts with "2"
//   4 "PRODUTO QUATRO": A910 row, but deactivated in the dictionary
class ControladorPedidoSap : public PedidoTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the updates below change customer 1 and branch 1, and an
        // UPDATE on rows that don't exist yet would change nothing without an error.
        PedidoTest::SetUp();
        exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = 'SP', CATEGORIALISTAPRECO = '01' WHERE CODCLIENTE = 1"));
        exec(QStringLiteral("UPDATE FILIAL SET UF = 'RJ' WHERE CODFILIAL = 1"));
        insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", 5}, {"CODFORMADECOMPRAFORNEC", "Z100_A"},
                                 {"DATAINICIAL", QDate(1900, 1, 1)}, {"DATAFINAL", QDate(1900, 1, 1)}});
        // The two terms give the PRAZOESTIMADO text "30 / 60 dia(s)" that later tests expect.
        insere("PRAZO", {{"CODPRAZO", 1}, {"PRAZOINICIAL", 30}, {"PRAZO2", 60}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
        // Ties the term to mode 5 under billing type -1, the "SELECIONE" row. The orders carry
        // billing type 1, yet the tests expect this term, so the -1 row has to apply to them too.
        insere("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", 1}, {"CODTIPOFATURAMENTO", -1}, {"CODFORMADECOMPRA", 5},
                                 {"CODPRAZO", 1}});
        // Weights differ so that a line weight shows its product: 2 units of product 1 weigh 2 x
        // 0.50 = 1.00, 2 units of product 2 weigh 4.00. The first character of categoriaFornec
        // matters for a product without a price row, which is why only product 3 starts with "2".
        const struct { int cod; const char *descricao, *peso, *categoriaFornec; int ativo; } produtos[] = {
            {1, "PRODUTO UM", "0.50", "1A", 1}, {2, "PRODUTO DOIS", "2.00", "1B", 1},
            {3, "PRODUTO TRES", "1.00", "2C", 1}, {4, "PRODUTO QUATRO", "1.00", "1D", 0}};
        for (const auto &p : produtos) {
            insere("PRODUTO", {{"CODPRODUTO", p.cod}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                               {"DESCRICAO", p.descricao}, {"PESO", p.peso},
                               {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(p.cod)}});
            insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", p.cod}, {"CODPRODUTO", p.cod}, {"CODLABORATORIO", 1},
                                    {"DESCRICAO", p.descricao}, {"PESO", p.peso}, {"ESTADOATIVACAO", p.ativo},
                                    {"DATADESATIVACAO", QDate(1900, 1, 1)}, {"CODCATEGORIAFORNEC", p.categoriaFornec}});
        }
        insere("A910", {{"CODA910", 1}, {"CODPRODUTO", 1}, {"ESTADOCLIENTE", "SP"}, {"MONTANTE", "12.34"}});
        // Competes with the A910 row of the same product. It is the cheaper one, so a test
        // expecting 12.34 proves that the precedence of the tables decides and not the lowest
        // price.
        insere("A911", {{"CODA911", 1}, {"CODPRODUTO", 1}, {"CTGLISTAPRECO", "01"}, {"MONTANTE", "9.00"}});
        insere("A916", {{"CODA916", 1}, {"CODPRODUTO", 2}, {"ESTADOFILIAL", "RJ"}, {"ESTADOCLIENTE", "SP"},
                        {"CODFORMADECOMPRA", 5}, {"MONTANTE", "7.50"}});
        // Product 4 has a price for this customer, so its refusal has to come from ESTADOATIVACAO
        // 0.
        insere("A910", {{"CODA910", 4}, {"CODPRODUTO", 4}, {"ESTADOCLIENTE", "SP"}, {"MONTANTE", "1.00"}});
        insere("LISTA_DESCONTOS", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"ITEM_CODPRODUTO", 1}, {"DESCONTO", "10.00"}});
    }

    // FLAGDESCONTO 3 on mode 5 shows the discounts, 0 hides them.
    void mostraDescontos(bool mostra)
    {
        // Without a WHERE clause the flag changes in every mode, which does no harm to tests whose
        // orders use mode 5.
        testsupport::exec(banco(), QStringLiteral("UPDATE FORMADECOMPRA SET FLAGDESCONTO = %1").arg(mostra ? 3 : 0));
    }

    // The order of customer 1 at branch 1 under mode 5 ("Z100") and its items.
    void pedido(const std::vector<Item> &lista, const char *valorTotal = "0", int status = 1)
    {
        // This method hides the base one of the same name, hence the qualified call. The base
        // builds the order for customer 1, mode 5 and billing type 1; the remaining header fields
        // are then set in one edit and post.
        PedidoTest::pedido(1, 5, 1, lista);
        pedidos.edit();
        pedidos.fieldByName(QStringLiteral("CODFORMADECOMPRAFORNEC")).setString(QStringLiteral("Z100"));
        pedidos.fieldByName(QStringLiteral("VALORTOTAL")).setMoney(dinheiro(valorTotal));
        pedidos.fieldByName(QStringLiteral("CODSTATUSPEDIDO")).setInteger(status);
        pedidos.post();
    }

    // A column of every row, as text (money with two decimals).
    static QStringList coluna(ds::DataSet &ds, const char *nome)
    {
        QStringList v;
        const QString campo = QString::fromLatin1(nome);
        for (int i = 0; i < ds.recordCount(); ++i) {
            const ds::Row r = ds.rowAt(i);
            // The type held by the variant picks the format: a Money value gets two decimals and a
            // point, so 5 reads "5.00", and other types use their own text. Expectations can then
            // be plain string lists.
            v << (std::holds_alternative<Money>(r.value(campo)) ? r.asMoney(campo).toString(2, u'.', QChar())
                                                                 : r.asString(campo));
        }
        return v;
    }

    // Looks at the first row only; value(0) gives an empty string when the dataset has no rows, so
    // a comparison fails instead of reading out of range.
    QString campoPedido(ds::DataSet &ds, const char *nome) { return coluna(ds, nome).value(0); }

};

struct Limites
{
    // False stores no rule at all, as opposed to a rule with limits of 0.
    bool regra;
    int quantidadeMinima, quantidadeMaxima;
    const char *valorMinimo, *valorMaximo;
};

struct CasoStatus
{
    const char *nome;
    Limites limites;
    const char *valorTotal;
    int linhas;
    int statusAntes;
    int esperado;
};

TEST_F(ControladorPedidoSap, LimitStatuses)
{
    // The first case breaks two limits, 40.00 below 50.00 and 20 rows above 10, and expects 101,
    // so the value is tested before the rows. Limits are inclusive: 10.00 and 2 rows against equal
    // minimum and maximum keep status 7, while 100.01 against 100.00 gives 102. With no rule the
    // earlier status stays, even a 102.
    const CasoStatus casos[] = {
        {"the value test comes first", {true, 0, 10, "50.00", "0"}, "40.00", 20, 1, 101},
        {"above a maximum value", {true, 0, 0, "0", "100.00"}, "100.01", 1, 1, 102},
        {"a maximum value of 0 is none", {true, 0, 0, "0", "0"}, "9999.00", 1, 1, 1},
        {"fewer rows than the minimum", {true, 3, 0, "0", "0"}, "10.00", 2, 1, 103},
        {"more rows than the maximum", {true, 0, 2, "0", "0"}, "10.00", 3, 1, 104},
        {"exactly at every limit", {true, 2, 2, "10.00", "10.00"}, "10.00", 2, 7, 7},
        {"no rule", {false, 0, 0, "0", "0"}, "40.00", 20, 1, 1},
        {"no rule keeps an earlier status", {false, 0, 0, "0", "0"}, "40.00", 20, 102, 102},
    };
    for (const CasoStatus &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts without rules: the inserts below reuse code 1, and the cases with no
        // rule need both tables empty.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PESQUISADESCONTO"));
        testsupport::exec(banco(), QStringLiteral("DELETE FROM DESCONTO"));
        if (c.limites.regra) {
            insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"QUANTIDADEMINIMA", c.limites.quantidadeMinima},
                                {"QUANTIDADEMAXIMA", c.limites.quantidadeMaxima}, {"VALORMINIMO", c.limites.valorMinimo},
                                {"VALORMAXIMO", c.limites.valorMaximo}});
            insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", -1}, {"CODFORMADECOMPRA", 5},
                                        {"CODDESCONTO", 1}});
        }
        // The rows all repeat product 1 with one unit, so the row limits count rows and not
        // distinct products: 3 such rows break a maximum of 2.
        pedido(std::vector<Item>(size_t(c.linhas), Item{1, 1, "1.00", "0"}), c.valorTotal, c.statusAntes);
        // Clears the changes made while building the order, so that changeCount() below counts
        // just what the status update writes.
        pedidos.mergeChangeLog();
        controladorPedido controlador;
        controlador.atualizaStatusPedidoSAP(&pedidos, &itens);
        EXPECT_EQ(pedidos.current().asInteger(QStringLiteral("CODSTATUSPEDIDO")), c.esperado);
        EXPECT_EQ(pedidos.state(), ds::DataSet::State::Browse);
        // An unchanged status must not be written, since a needless post would show up as a
        // change. A new status gives a single change.
        EXPECT_EQ(pedidos.changeCount(), c.esperado == c.statusAntes ? 0 : 1);
    }
}

struct CasoProdutos
{
    const char *nome;
    int semCondicao;
    QStringList precos, pesos, descontos;   // of the items left priced, in order
    QStringList removidos;
};

// Items 1-4 (2 units each). The discount query keeps products 1 and 2; the
// price query also product 3 (category code "2", cost 0.00). Product 4 is
// deactivated. PRECO is the unit cost after the check.
TEST_F(ControladorPedidoSap, ProductCheckPricesAndRemovesWithMessages)
{
    // Refused items stay in the result as rows: they keep the 5.00 they were entered with and show
    // no weight or discount. Product 3 is refused by the discount query, but the price query
    // accepts it at cost 0.00 with weight 2 x 1.00 = 2.00. The price query leaves the discounts at
    // 0.00, although product 1 has one of 10.00.
    const CasoProdutos casos[] = {
        {"discount query", 0, {"12.34", "7.50", "5.00", "5.00"}, {"1.00", "4.00", "0.00", "0.00"},
         {"10.00", "0.00", "0.00", "0.00"}, {"3", "4"}},
        {"price query", 1, {"12.34", "7.50", "0.00", "5.00"}, {"1.00", "4.00", "2.00", "0.00"},
         {"0.00", "0.00", "0.00", "0.00"}, {"4"}},
    };
    mostraDescontos(true);
    for (const CasoProdutos &c : casos) {
        SCOPED_TRACE(c.nome);
        pedido({{1, 2, "5.00"}, {2, 2, "5.00"}, {3, 2, "5.00"}, {4, 2, "5.00"}});
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        controlador.gerarItensProdutoSAP = true;
        // The result is -7 whether one or two products were refused. Their codes go to
        // produtosRetorno and the texts to mensagensRetorno, one line per product followed by a
        // line with the count.
        EXPECT_EQ(controlador.verificaProdutoemPromocaoSAP_OTIMIZADO("SP", "01", "RJ", 1, 5, c.semCondicao, 0), -7);
        EXPECT_EQ(controlador.produtosRetorno, c.removidos);
        QStringList esperadas;
        for (const QString &p : c.removidos)
            esperadas << QStringLiteral("O produto %1 não está disponivel para as condições comerciais informadas no pedido,"
                                        " o produto foi removido ou desativado!")
                             .arg(p == u"3" ? QStringLiteral("PRODUTO TRES") : QStringLiteral("PRODUTO QUATRO"));
        esperadas << QStringLiteral("%1 produto(s) não estão disponíveis para as condições informadas no pedido.")
                         .arg(c.removidos.size());
        EXPECT_EQ(controlador.mensagensRetorno, esperadas);
        ds::DataSet &resultado = dm().cdsItemPedido;
        EXPECT_EQ(coluna(resultado, "PRECO"), c.precos);
        EXPECT_EQ(coluna(resultado, "PESO"), c.pesos);
        EXPECT_EQ(coluna(resultado, "DESCONTO"), c.descontos);
        // One row per priced item: unit cost, quantity x cost, line value.
        ds::DataSet &sap = dm().cdsItemPedidoProdutoSAP;
        // The refused products sit at the end of the order, so the first 4 - 2 = 2 or 4 - 1 = 3
        // expected values are those of the priced items. The mid() calls below rely on that order.
        const int precificados = int(4 - c.removidos.size());
        ASSERT_EQ(sap.recordCount(), precificados);
        EXPECT_EQ(coluna(sap, "PRECO"), c.precos.mid(0, precificados));
        const QStringList precoQuantidade{"24.68", "15.00", "0.00"};
        EXPECT_EQ(coluna(sap, "PRECOQUANTIDADE"), precoQuantidade.mid(0, precificados));
        const QStringList finalDesconto{"22.20", "15.00"};   // 12.34 less 10 % = 11.106 -> 11.10, x 2
        // The price query applies no discount, so there the final value equals quantity x cost.
        EXPECT_EQ(coluna(sap, "PRECOFINAL"), c.semCondicao ? precoQuantidade.mid(0, precificados) : finalDesconto);
    }
}

struct CasoOutras
{
    const char *nome;
    bool mostra;
    QStringList precos, descontos;
    const char *status;
};

// Items of products 1 (3 units) and 3 (no condition row: left as it was).
TEST_F(ControladorPedidoSap, OtherConditionsPriceTheLines)
{
    // PRECO ends as the line value here, not the unit cost: 3 x 11.10 = 33.30 with the 10 %
    // discount, 3 x 12.34 = 37.02 without. The orders start at status 103 and are expected back at
    // 1.
    const CasoOutras casos[] = {
        {"discounts shown", true, {"33.30", "9.99"}, {"10.00", "1.00"}, "1"},
        {"discounts hidden", false, {"37.02", "9.99"}, {"0.00", "1.00"}, "1"},
    };
    for (const CasoOutras &c : casos) {
        SCOPED_TRACE(c.nome);
        mostraDescontos(c.mostra);
        pedido({{1, 3, "1.00"}, {3, 1, "9.99"}}, "0", 103);
        // The last item is product 3. Its own discount of 1.00 lets the test see that the method
        // leaves such a line alone, whether discounts are shown or hidden.
        itens.last();
        itens.edit();
        itens.fieldByName(QStringLiteral("DESCONTO")).setMoney(dinheiro("1.00"));
        itens.post();
        controladorPedido controlador;
        // The datasets are passed in and changed in place, so the results are read from itens and
        // pedidos, not from dm().
        EXPECT_EQ(controlador.verificaProdutoemPromocaoSAP_OUTRASCONDICOES(&pedidos, &itens, "SP", "01", "RJ", 1, 5, 0), 0);
        EXPECT_EQ(coluna(itens, "PRECO"), c.precos);
        EXPECT_EQ(coluna(itens, "DESCONTO"), c.descontos);
        // The line left as it was still counts in the total: 33.30 + 9.99 = 43.29, or 37.02 + 9.99
        // = 47.01.
        const Money total = dinheiro(c.precos[0].toLatin1().constData()) + dinheiro("9.99");
        EXPECT_EQ(campoPedido(pedidos, "VALORTOTAL"), total.toString(2, u'.', QChar()));
        EXPECT_EQ(campoPedido(pedidos, "PRAZOESTIMADO"), QStringLiteral("30 / 60 dia(s)"));
        EXPECT_EQ(campoPedido(pedidos, "CODSTATUSPEDIDO"), QLatin1String(c.status));
    }
}

// Hidden discounts: the unit cost left by the check becomes the line value
// once. Shown: the item-products rows give DESCONTO and PRECO (no discount
// rule changes them here) and the order total is their PRECOFINAL.
TEST_F(ControladorPedidoSap, ApplyDiscountsBothWays)
{
    // Hidden: 3 x 12.34 = 37.02 and 2 x 7.50 = 15.00, together 52.02. Shown: 33.30 + 15.00 =
    // 48.30, taken from the rows as they are and not multiplied by the quantity again.
    const struct { const char *nome; bool mostra; QStringList precos, descontos; const char *total; } casos[] = {
        {"hidden", false, {"37.02", "15.00"}, {"0.00", "0.00"}, "52.02"},
        {"shown", true, {"33.30", "15.00"}, {"10.00", "0.00"}, "48.30"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        mostraDescontos(c.mostra);
        pedido({{1, 3, "12.34"}, {2, 2, "7.50"}});
        // Only the first item gets a weight. The expected PESOTOTAL is 1.50, not 3 x 1.50, so PESO
        // already holds the weight of the whole line.
        itens.first();
        itens.edit();
        itens.fieldByName(QStringLiteral("PESO")).setMoney(dinheiro("1.50"));
        itens.post();
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        ds::DataSet &sap = dm().cdsItemPedidoProdutoSAP;
        // Sets up the dataset before rows are appended to it. The rows are written by hand because
        // no product check runs in this test.
        conjuntos::criaItemPedidoProdutoSAP(sap);
        // These rows are present in the hidden case too, where the 10.00 and 33.30 must be
        // ignored.
        const struct { int produto; const char *desconto, *final; } linhas[] = {{1, "10.00", "33.30"}, {2, "0", "15.00"}};
        for (const auto &l : linhas) {
            sap.append();
            sap.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(l.produto);
            sap.fieldByName(QStringLiteral("DESCONTO")).setMoney(dinheiro(l.desconto));
            sap.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(dinheiro(l.final));
            sap.post();
        }
        // The order and its items travel as packets, taken after the edit above so that they
        // include the weight; the results land in dm().
        QVariant pacotePedido, pacoteItens;
        controlador.getPedidoData(pacotePedido);
        controlador.getItemPedidoData(pacoteItens);
        EXPECT_EQ(controlador.aplicarDescontoSAP(pacotePedido, pacoteItens), 0);
        EXPECT_EQ(coluna(dm().cdsItemPedido, "PRECO"), c.precos);
        EXPECT_EQ(coluna(dm().cdsItemPedido, "DESCONTO"), c.descontos);
        EXPECT_EQ(campoPedido(dm().cdsPedido, "VALORTOTAL"), QLatin1String(c.total));
        EXPECT_EQ(campoPedido(dm().cdsPedido, "PESOTOTAL"), QStringLiteral("1.50"));
        EXPECT_EQ(campoPedido(dm().cdsPedido, "PRAZOESTIMADO"), QStringLiteral("30 / 60 dia(s)"));
    }
}

struct CasoValidacao
{
    const char *nome;
    int cliente, filial, tipoFaturamento, formaDeCompra;
    const char *textoForma;
    std::vector<int> produtos;   // one item of 2 units each
    int resultado;
    const char *mensagem;
    QStringList restantes;       // products of the items left
};

// Mode 6 ("Z200", no "_") is the customer's under billing type 1; mode 5 is not.
TEST_F(ControladorPedidoSap, OrderChecksStopAtTheFirstFailureWithItsMessage)
{
    // Mode 5 gets neither of the two links stored below, which is what makes it the refused
    // condition in the cases.
    formaDeCompra(6, QStringLiteral("Z200"), QStringLiteral("CONDICAO Z200"));
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 6}});
    insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 6}, {"CODTIPOFATURAMENTO", 1}});
    // A missing customer, branch, billing type or condition returns -1 and leaves the items as
    // they were. With products {1, 3}, product 3 is dropped and the result is 0, yet the message
    // is set, so a message alone doesn't mean failure. A text of one blank counts as no text: with
    // mode -1 it is refused, while "Z999" is accepted and leads to the price query.
    const CasoValidacao casos[] = {
        {"customer gone", 9, 1, 1, 6, " ", {1}, -1, "Cliente do pedido não disponível.", {"1"}},
        {"branch gone", 1, 9, 1, 6, " ", {1}, -1, "Filial do pedido não disponível.", {"1"}},
        {"billing type gone", 1, 1, 7, 6, " ", {1}, -1, "Classe de condição do pedido não disponível", {"1"}},
        {"no condition typed", 1, 1, 1, -1, " ", {1}, -1,
         "Condição de pagamento do pedido não foi informada durante a criação do pedido!", {"1"}},
        {"condition not the customer's", 1, 1, 1, 5, " ", {1}, -1, "Condição de pagamento do pedido não disponível.", {"1"}},
        {"every product removed", 1, 1, 1, 6, " ", {3}, -1,
         "Um ou mais produtos não fazem parte das condições comerciais do pedido.", {}},
        {"one product removed", 1, 1, 1, 6, " ", {1, 3}, 0,
         "Um ou mais produtos não fazem parte das condições comerciais do pedido.", {"1"}},
        {"all available", 1, 1, 1, 6, " ", {1}, 0, "", {"1"}},
        {"typed condition: the price query keeps product 3", 1, 1, 1, -1, "Z999", {3}, 0, "", {"3"}},
    };
    for (const CasoValidacao &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Item> lista;
        for (int p : c.produtos)
            lista.push_back({p, 2, "1.00", "0"});
        PedidoTest::pedido(1, c.formaDeCompra, c.tipoFaturamento, lista, QString::fromLatin1(c.textoForma));
        // The order is built for customer 1 first and only then pointed at the codes of the case,
        // so building it doesn't depend on a customer or branch that is missing.
        pedidos.edit();
        pedidos.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(c.cliente);
        pedidos.fieldByName(QStringLiteral("CODFILIAL")).setInteger(c.filial);
        pedidos.post();
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        // Starts non-empty so that the cases expecting "" prove the method clears the message.
        QString mensagem = QStringLiteral("anterior");
        EXPECT_EQ(controlador.validarCondicoesComerciaisVantorimSAP(mensagem), c.resultado);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(itensCampo("CODPRODUTO"), c.restantes);
        if (c.resultado == 0) {
            // The totals of the items left (PRECO is the unit cost here).
            const Money custo = c.restantes == QStringList{"1"} ? dinheiro("12.34") : Money();
            EXPECT_EQ(campoPedido(dm().cdsPedido, "VALORTOTAL"), custo.toString(2, u'.', QChar()));
            EXPECT_EQ(campoPedido(dm().cdsPedido, "PESOTOTAL"), c.restantes == QStringList{"1"} ? "1.00" : "2.00");
        }
    }
}

// With a typed condition text and no mode, the prices are looked up under the
// customer's own condition while it is current; an end date of 01/01/1900 is
// no end. Product 2 has a price only under mode 5.
TEST_F(ControladorPedidoSap, TheCustomersConditionWithoutAnEndDateIsCurrent)
{
    exec(QStringLiteral("UPDATE CLIENTE SET CONDICAOPAGAMENTO = 5 WHERE CODCLIENTE = 1"));
    // The end date is inclusive: a condition ending today still prices product 2, but one that
    // ended yesterday doesn't, and the item is removed.
    const struct { QDate fim; QStringList restantes; } casos[] = {
        {SemData, {"2"}},
        {QDate::currentDate(), {"2"}},
        {QDate::currentDate().addDays(-1), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fim.toString(Qt::ISODate).toStdString());
        exec(QStringLiteral("UPDATE FORMADECOMPRA SET DATAFINAL = :F WHERE CODFORMADECOMPRA = 5"),
             {{QStringLiteral("F"), c.fim}});
        // Mode -1 leaves the customer's CONDICAOPAGAMENTO as the way to mode 5, and the typed text
        // keeps the order from being refused for having no condition.
        PedidoTest::pedido(1, -1, 1, {{2, 2, "1.00", "0"}}, QStringLiteral("Z999"));
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        QString mensagem;
        controlador.validarCondicoesComerciaisVantorimSAP(mensagem);
        // The return code isn't compared; the message is printed only to explain a mismatch in the
        // items.
        EXPECT_EQ(itensCampo("CODPRODUTO"), c.restantes) << mensagem.toStdString();
    }
}

// Discounts show for a mode whose flag is 3, or 2 with a customer whose flag
// is 1; never without a mode.
TEST_F(ControladorPedidoSap, DiscountsShown)
{
    // Flag 2 leaves the choice to the customer, so it appears with both customer flags. The last
    // case has flags that would show discounts under mode 5, which leaves the missing mode as the
    // reason for false.
    const struct { int formaDeCompra, flagForma, flagCliente; bool mostra; } casos[] = {
        {5, 3, 0, true}, {5, 2, 1, true}, {5, 2, 0, false}, {5, 1, 1, false}, {-1, 3, 1, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.formaDeCompra << " " << c.flagForma << " " << c.flagCliente);
        // Both flags are written in each case, since the values of the previous one remain in the
        // tables.
        exec(QStringLiteral("UPDATE FORMADECOMPRA SET FLAGDESCONTO = %1").arg(c.flagForma));
        exec(QStringLiteral("UPDATE CLIENTE SET FLAGDESCONTO = %1").arg(c.flagCliente));
        PedidoTest::pedido(1, c.formaDeCompra, 1, {});
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        EXPECT_EQ(controlador.verificarMostraDesconto(), c.mostra);
    }
}

// The older check over the whole condition-price search: the list's weight
// is taken as a whole number (0.50 -> 0, half to even) and the item-product
// rows carry no discount.
TEST_F(ControladorPedidoSap, OlderProductCheckOverTheSearch)
{
    // Product 1 weighs 2 x 0 = 0.00 here rather than 2 x 0.50, while product 2 still weighs 2 x 2
    // = 4.00. In the first case the item shows the 10.00 discount, but its item-product row ends
    // at 2 x 12.34 = 24.68 and not at the 22.20 of the optimised check.
    const struct { int semCondicao; QStringList precos, pesos, descontos, removidos, finais; } casos[] = {
        {0, {"12.34", "7.50", "5.00", "5.00"}, {"0.00", "4.00", "0.00", "0.00"}, {"10.00", "0.00", "0.00", "0.00"},
         {"3", "4"}, {"24.68", "15.00"}},
        {1, {"12.34", "7.50", "0.00", "5.00"}, {"0.00", "4.00", "2.00", "0.00"}, {"0.00", "0.00", "0.00", "0.00"},
         {"4"}, {"24.68", "15.00", "0.00"}},
    };
    mostraDescontos(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.semCondicao);
        pedido({{1, 2, "5.00"}, {2, 2, "5.00"}, {3, 2, "5.00"}, {4, 2, "5.00"}});
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        controlador.gerarItensProdutoSAP = true;
        EXPECT_EQ(controlador.verificaProdutoemPromocaoSAP("SP", "01", "RJ", 1, 5, c.semCondicao, 0), -7);
        EXPECT_EQ(controlador.produtosRetorno, c.removidos);
        // Only the last message, the one with the count, is compared here.
        EXPECT_EQ(controlador.mensagensRetorno.last(),
                  QStringLiteral("%1 produto(s) não estão disponíveis para as condições informadas no pedido.")
                      .arg(c.removidos.size()));
        EXPECT_EQ(coluna(dm().cdsItemPedido, "PRECO"), c.precos);
        EXPECT_EQ(coluna(dm().cdsItemPedido, "PESO"), c.pesos);
        EXPECT_EQ(coluna(dm().cdsItemPedido, "DESCONTO"), c.descontos);
        EXPECT_EQ(coluna(dm().cdsItemPedidoProdutoSAP, "PRECOFINAL"), c.finais);
        EXPECT_EQ(coluna(dm().cdsItemPedidoProdutoSAP, "PRECOQUANTIDADE"), c.finais);
        // The expected list has one entry per priced item, so this checks the number of rows as
        // well.
        EXPECT_EQ(coluna(dm().cdsItemPedidoProdutoSAP, "LABORATORIOCODLABORATORIO"),
                  QStringList(c.finais.size(), QStringLiteral("1")));
    }
}

struct CasoAntigo
{
    const char *nome;
    // With 0 a product needs its discount and term rows to stay; with 1 it has to be listed by the
    // single discount-term rule.
    int descontoPrazoUnico;
    int cliente, formaDeCompra;
    const char *minimo;
    int resultado;
    const char *mensagem;
    QStringList linhas;       // mensagensRetorno: the removed products
    QStringList restantes;
};

// The older form: mode 6 of customer 1 at branch 1 under billing type 1.
// Product 1 has a discount row and a term row of the pair, product 2 only a
// discount row, but it is the one the single discount-term rule lists;
// product 99 is unknown (distributor code X99).
TEST_F(ControladorPedidoSap, OlderOrderChecks)
{
    formaDeCompra(6, QStringLiteral("Z200"), QStringLiteral("CONDICAO Z200"));
    // Mode 6 is linked to the customer, the branch and the billing type, and the customer and
    // branch are linked to that billing type as well. Mode 5 gets no such links here and is
    // refused.
    insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 6}});
    insere("FILIALFORMADECOMPRA", {{"CODFILIALFORMADECOMPRA", 1}, {"CODFILIAL", 1}, {"CODFORMADECOMPRA", 6}});
    insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 6}, {"CODTIPOFATURAMENTO", 1}});
    insere("CLIENTETIPOFATURAMENTO", {{"CODCLIENTETIPOFATURAMENTO", 1}, {"CODCLIENTE", 1}, {"CODTIPOFATURAMENTO", 1}});
    insere("FILIALTIPOFATURAMENTO", {{"CODFILIALTIPOFATURAMENTO", 1}, {"CODFILIAL", 1}, {"CODTIPOFATURAMENTO", 1}});
    // VALORMINIMO is only a starting value: the loop below rewrites it with the minimum of each
    // case.
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"GRANULARIDADE", 2}, {"VALORMINIMO", "0"}});
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 6}, {"CODDESCONTO", 1}});
    for (int p : {1, 2})
        insere("ITEMDESCONTO", {{"CODITEMDESCONTO", p}, {"CODDESCONTO", 1}, {"CODPRODUTO", p}});
    insere("PESQUISAPRAZO", {{"CODPESQUISAPRAZO", 2}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 6}, {"CODPRAZO", 1}});
    // Only product 1 gets a term row and only product 2 enters the single rule further down, so
    // the two settings keep opposite products.
    insere("ITEMPRAZO", {{"CODITEMPRAZO", 1}, {"CODPRAZO", 1}, {"CODPRODUTO", 1}, {"QUANTIDADEMINIMAOBRIGATORIA", 0},
                         {"QUANTIDADEMINIMA", 0}});
    insere("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", 1}, {"PRIORIDADE", 1}, {"GRANULARIDADE", 2}, {"VALORMINIMO", "0"},
                             {"TIPOPRAZO", 2}, {"PRAZOINICIAL", 30}, {"TOTALPARCELAS", 1}, {"INTERVALO", 0},
                             {"QUANTIDADEMINIMA", 0}, {"DESCONTO", 0}, {"DESCONTOFINANCEIRO", 0}});
    insere("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", 1}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 6},
                                     {"CODDESCONTOPRAZO", 1}});
    insere("ITEMDESCONTOPRAZO", {{"CODITEMDESCONTOPRAZO", 1}, {"CODDESCONTOPRAZO", 1}, {"CODPRODUTO", 2}});

    {
        // Asks the two product queries directly first, with the product code as the last argument.
        // They give opposite answers for products 1 and 2, which explains what remains in the
        // first two cases below.
        controladorPedido controlador;
        EXPECT_EQ(controlador.verificaProdutoEmPromocaoVantorim(1, 6, 1), 1);
        EXPECT_EQ(controlador.verificaProdutoEmPromocaoVantorim(1, 6, 2), 0);
        EXPECT_EQ(controlador.verificaProdutoDescontoPrazoUnico(1, 6, 2), 1);
        EXPECT_EQ(controlador.verificaProdutoDescontoPrazoUnico(1, 6, 1), 0);
    }

    // What is left shows the order of the steps. Below the minimum, the result is -1 but products
    // 2 and 99 are already removed and reported; a missing customer or mode stops earlier, with
    // all three items in place and no lines. No mode and no text gives the same message as an
    // unavailable mode, unlike the SAP form, which has its own text for it.
    const CasoAntigo casos[] = {
        {"discount and term rows", 0, 1, 6, "0", 0, "", {"F2|PRODUTO DOIS", "X99|Produto desconhecido"}, {"1"}},
        {"single discount-term rule", 1, 1, 6, "0", 0, "", {"F1|PRODUTO UM", "X99|Produto desconhecido"}, {"2"}},
        {"below the minimum", 0, 1, 6, "100.00", -1, "O pedido abaixo do valor mínimo de R$ 100,00 para compra.",
         {"F2|PRODUTO DOIS", "X99|Produto desconhecido"}, {"1"}},
        {"customer gone", 0, 9, 6, "0", -1, "Cliente do pedido não disponível.", {}, {"1", "2", "99"}},
        {"mode not at the branch", 0, 1, 5, "0", -1, "Condição de pagamento do pedido não disponível.", {}, {"1", "2", "99"}},
        {"no mode and no text", 0, 1, -1, "0", -1, "Condição de pagamento do pedido não disponível.", {}, {"1", "2", "99"}},
    };
    for (const CasoAntigo &c : casos) {
        SCOPED_TRACE(c.nome);
        (*configuracao)->DESCONTOPRAZOUNICO = c.descontoPrazoUnico;
        exec(QStringLiteral("UPDATE DESCONTO SET VALORMINIMO = %1").arg(QLatin1String(c.minimo)));
        PedidoTest::pedido(1, c.formaDeCompra, 1, {{1, 2, "12.34"}, {2, 1, "7.50"}, {99, 1, "1.00"}});
        pedidos.edit();
        pedidos.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(c.cliente);
        pedidos.post();
        // The last item is product 99. Its distributor code is set by hand because the report line
        // is expected to show it for a product the dictionary doesn't know: "X99|Produto
        // desconhecido".
        itens.last();
        itens.edit();
        itens.fieldByName(QStringLiteral("CODPRODUTOFORNEC")).setString(QStringLiteral("X99"));
        itens.post();
        controladorPedido controlador(&pedidos, &itens, nullptr, nullptr);
        QString mensagem;
        EXPECT_EQ(controlador.validarCondicoesComerciaisVantorim(mensagem), c.resultado);
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(controlador.mensagensRetorno, c.linhas);
        EXPECT_EQ(itensCampo("CODPRODUTO"), c.restantes);
    }
}

} // namespace
