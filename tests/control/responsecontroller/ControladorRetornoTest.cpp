/*
 * Runs gerarPedidoDasFaltas on a test database and checks the rows it leaves: a new order holding
 * the units that a response left unserved, or no change at all. The fixture seeds one answered
 * order with its prices, and each test adds response lines, runs a controller and compares table
 * rows as text or as values. Tests that loop over cases put the tables back first where a case may
 * have made an order, because the expected key and order number count on from the seeded ones.
 */
#include "control/responsecontroller/controladorRetornos.h"

#include "foundation/config/Configuracao.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"
#include "model/common/Pacotes.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace {

// Takes the place of the message display: texts are kept as kind:text for a test to read, and a
// yes/no question is answered with no, so no test waits for a user.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &) override { textos << kind + u':' + text; }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// One response line: product, units requested, units served.
struct Linha
{
    int produto;
    int quantidade;
    // The shortage is quantidade less atendida: 10 requested and 4 served leave 6 for the new
    // order, and equal numbers leave no item.
    int atendida;
};

// One expected new item: product, units, PESO, PRECO.
struct Esperado
{
    int produto;
    int quantidade;
    // Both amounts are for the whole line, not for one unit: 6 units of product 1 weigh 6 x 0.35 =
    // 2.10 and cost 6 x 12.34 = 74.04.
    const char *peso;
    const char *preco;
};

core::Money dinheiro(const char *texto)
{
    return core::Money::parse(QString::fromLatin1(texto), u'.').value();
}

const int CodPedido = 10;    // the answered order
const int Retorno = 20;      // its shortage response
const int Usuario = 1;
const int NumProxPedido = 7;

// Customer 1 at branch 1. The branch's own price group is 1, but the
// customer and branch's valid group is 2: prices differ between them.
// Products 1-3 (weights 0.35, 1.00, 0) priced in both groups; order 10 in
// status 4 answered by response 20.
class ControladorRetornoTest : public modeltest::ModelTest
{
protected:
    // The base set-up has to run first, since the inserts below write through banco(). Tests build
    // on the exact keys and values seeded here, so a change to one of them shifts expected results
    // further down.
    void SetUp() override
    {
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
        configuracao = std::make_unique<Configuracao::Ref>();
        (*configuracao)->DESCONTOPRAZOUNICO = 0;
        // The only user row; proximoNumero() reads the table without a filter and relies on that.
        insere("USUARIO", {{"CODUSUARIO", Usuario}, {"CODLICENCA", 1}, {"NUMPROXPEDIDO", NumProxPedido}, {"REMOVIDO", 0}});
        insere("CLIENTE", {{"CODCLIENTE", 1}});
        for (int g : {1, 2})
            insere("GRUPOPRECO", {{"CODGRUPOPRECO", g}});
        insere("FILIAL", {{"CODFILIAL", 1}, {"CODGRUPOPRECO", 1}});
        insere("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
        // This row is what makes group 2 the one that counts for customer 1 at branch 1, over the
        // branch's own group 1 set above.
        insere("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 1}, {"CODCLIENTEFILIAL", 1}, {"CODGRUPOPRECO", 2}});
        insere("CATEGORIA", {{"CODCATEGORIA", 1}});
        insere("LABORATORIO", {{"CODLABORATORIO", 1}});
        // SIMILAR is a reserved word in the database's SQL, so the table name carries its own
        // quotes.
        insere("\"SIMILAR\"", {{"CODSIMILAR", 0}});
        const struct { int produto; const char *peso, *grupo1, *grupo2; } produtos[] = {
            {1, "0.35", "99.99", "12.34"}, {2, "1.00", "50.00", "4.35"}, {3, "0", "1.00", "0.99"}};
        for (const auto &p : produtos) {
            insere("PRODUTO", {{"CODPRODUTO", p.produto}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}, {"PESO", p.peso},
                               {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(p.produto)}});
            // Pricing each product in both groups makes a wrong choice of group show up as a wrong
            // amount. The key 10 * g + product stays unique while product codes are below 10:
            // product 1 gets 11 and 21.
            for (int g : {1, 2})
                insere("PRECO", {{"CODPRECO", 10 * g + p.produto}, {"CODPRECOFORNEC", QStringLiteral("PR%1").arg(10 * g + p.produto)},
                                 {"CODGRUPOPRECO", g}, {"CODPRODUTO", p.produto}, {"PRECOVENDA", g == 1 ? p.grupo1 : p.grupo2},
                                 {"PRECOCUSTO", "1.00"}, {"PISCOFINS", 0}});
        }
        // Several values differ on purpose from what a new order must carry: status 4 against 2,
        // number 3 against 7, total 500.00 against 0.00. A field copied where it should be set
        // anew therefore fails the header test.
        insere("PEDIDO", {{"CODPEDIDO", CodPedido}, {"CODSTATUSPEDIDO", 4}, {"NUMPEDIDO", 3}, {"CODCLIENTE", 1},
                          {"CODFILIAL", 1}, {"CODUSUARIO", Usuario}, {"CODLICENCA", 1}, {"CODFORMACOMPRA", 5},
                          {"CODTIPOFATURAMENTO", 8}, {"CODFORMADECOMPRAFORNEC", "FC5"}, {"FORMADECOMPRA", "COND 5"},
                          {"TIPOFATURAMENTO", "TF 8"}, {"CODLAYOUT", 3}, {"VALORTOTAL", "500.00"},
                          {"IMP_CODPEDIDO", "IMP-3"}});
        // The price is that of 10 units at 99.99. A new item that took its price from here, and
        // not from the price table for group 2, would not match the expected amounts.
        insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 40}, {"CODPEDIDO", CodPedido}, {"CODPRODUTO", 1}, {"QUANTIDADE", 10},
                              {"PRECO", "999.90"}});
        insere("TIPORETORNO", {{"CODTIPORETORNO", 1}, {"DESCRICAO", "FALTAS"}});
        insere("RETORNO", {{"CODRETORNO", Retorno}, {"CODPEDIDO", CodPedido}, {"CODTIPORETORNO", 1}});
    }

    // Undoes the set-up in reverse. The sink is a member of this fixture, so the global pointer to
    // it must be cleared before the fixture is destroyed, or later messages would go to a dead
    // object.
    void TearDown() override
    {
        configuracao.reset();
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    void insere(const char *tabela, const QVariantMap &valores)
    {
        testsupport::insert(banco(), QString::fromLatin1(tabela), valores);
    }

    // Keys start at 61 on each call and rise with the list, which gives the lines their response
    // order. A second call needs ITEMRETORNO emptied first, or the keys would repeat.
    void resposta(const std::vector<Linha> &linhas)
    {
        int cod = 60;
        for (const Linha &l : linhas)
            insere("ITEMRETORNO", {{"CODITEMRETORNO", ++cod}, {"CODRETORNO", Retorno}, {"CODPRODUTO", l.produto},
                                   {"QUANTIDADE", l.quantidade}, {"QUANTIDADEATENDIDA", l.atendida},
                                   {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(l.produto)}});
    }

    // Every row of both order tables and the user's next number, as text.
    QStringList estado()
    {
        // Selecting whole rows means that a change in any column of either table shows when two
        // results are compared, not just a change in the number of rows.
        QStringList linhas;
        for (const QVariantList &r : testsupport::rows(banco(), QStringLiteral("SELECT * FROM PEDIDO ORDER BY CODPEDIDO")))
            linhas << texto(r);
        for (const QVariantList &r :
             testsupport::rows(banco(), QStringLiteral("SELECT * FROM ITEMPEDIDO ORDER BY CODITEMPEDIDO")))
            linhas << texto(r);
        linhas << QStringLiteral("NUMPROXPEDIDO %1").arg(proximoNumero());
        return linhas;
    }

    // The answered order's row and its items' rows, as estado() gives them.
    QStringList respondido()
    {
        QStringList linhas;
        for (const char *sql : {"SELECT * FROM PEDIDO WHERE CODPEDIDO = 10",
                                "SELECT * FROM ITEMPEDIDO WHERE CODPEDIDO = 10 ORDER BY CODITEMPEDIDO"})
            for (const QVariantList &r : testsupport::rows(banco(), QString::fromLatin1(sql)))
                linhas << texto(r);
        return linhas;
    }

    // Money is written with two decimals, a dot and no group sign, which gives the expected
    // strings a fixed form such as 66.60. Other values use the text of QVariant, where NULL and
    // empty text look the same.
    static QString texto(const QVariantList &r)
    {
        QStringList campos;
        for (const QVariant &v : r)
            campos << (v.metaType() == QMetaType::fromType<core::Money>() ? v.value<core::Money>().toString(2, u'.', QChar())
                                                                          : v.toString());
        return campos.join(u'|');
    }

    int proximoNumero()
    {
        return testsupport::scalar(banco(), QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO")).toInt();
    }

    // A missing order gives an empty list, so the caller's comparison fails with a readable
    // message and first() is not called on an empty result.
    QVariantList pedido(int cod, const char *colunas)
    {
        const auto r = testsupport::rows(banco(), QStringLiteral("SELECT %1 FROM PEDIDO WHERE CODPEDIDO = %2")
                                                      .arg(QLatin1String(colunas))
                                                      .arg(cod));
        return r.isEmpty() ? QVariantList() : r.first();
    }

    Mensagens mensagens;
    std::unique_ptr<Configuracao::Ref> configuracao;
};

TEST_F(ControladorRetornoTest, PackageVersion)
{
    EXPECT_EQ(model::retornaVersao(QStringLiteral("_ResponseController")), QStringLiteral("z8VERSAO=1.29.2.11"));
}

struct Caso
{
    const char *nome;
    int codRetorno;
    std::vector<Linha> linhas;
    std::vector<Esperado> itens;   // empty: nothing is made
};

// The missing quantities at the sale price of the valid group 2 (the branch's
// group 1 would give 99.99 and 50.00).
TEST_F(ControladorRetornoTest, MissingQuantitiesBecomeTheNewOrder)
{
    // In the last case product 1 was served in full and drops out. Product 2 lacks 5 - 2 = 3
    // units, 3 x 4.35 = 13.05, and product 3 lacks all 30, 30 x 0.99 = 29.70, with no weight.
    const Caso casos[] = {
        {"no such response", 99, {{1, 10, 4}}, {}},
        {"every item served", Retorno, {{1, 10, 10}, {2, 3, 3}}, {}},
        {"10 requested, 4 served", Retorno, {{1, 10, 4}}, {{1, 6, "2.10", "74.04"}}},
        {"only the short items, in response order", Retorno, {{2, 5, 2}, {1, 2, 2}, {3, 30, 0}},
         {{2, 3, "3.00", "13.05"}, {3, 30, "0.00", "29.70"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the tables back as seeded. An order left by the case before would make the next key
        // differ from 11, and the advanced number would no longer be 7.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMRETORNO"));
        testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMPEDIDO WHERE CODPEDIDO <> %1").arg(CodPedido));
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO WHERE CODPEDIDO <> %1").arg(CodPedido));
        testsupport::exec(banco(), QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = %1").arg(NumProxPedido));
        resposta(c.linhas);
        const QStringList antes = estado();

        controladorRetorno controlador;
        const int cod = controlador.gerarPedidoDasFaltas(c.codRetorno);

        // With nothing to order the result is 0 and no number is used up: estado() includes
        // NUMPROXPEDIDO, so a number taken without an order would fail here.
        if (c.itens.empty()) {
            EXPECT_EQ(cod, 0);
            EXPECT_EQ(estado(), antes);
            continue;
        }
        // Stops the test on a wrong key, as the queries below look for the items by it.
        ASSERT_EQ(cod, CodPedido + 1);
        EXPECT_EQ(proximoNumero(), NumProxPedido + 1);
        // The first two entries of antes are exactly the rows respondido() reads, because the
        // clean-up left one order with one item.
        EXPECT_EQ(respondido(), antes.mid(0, 2));   // the answered order and its item
        // The update stamp is cast to a date because the expected value is just the current day.
        const auto itens = testsupport::rows(
            banco(), QStringLiteral("SELECT CODPRODUTO, QUANTIDADE, PESO, PRECO, DESCONTO, CODPRODUTOFORNEC, CODPEDIDO,"
                                    " CAST(DATAATUALIZACAO AS DATE) FROM ITEMPEDIDO WHERE CODPEDIDO = %1"
                                    " ORDER BY CODITEMPEDIDO").arg(cod));
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(itens.size(), qsizetype(c.itens.size()));
        for (size_t i = 0; i < c.itens.size(); ++i) {
            const Esperado &e = c.itens[i];
            const QVariantList &r = itens[qsizetype(i)];
            EXPECT_EQ(r[0].toInt(), e.produto);
            EXPECT_EQ(r[1].toInt(), e.quantidade);
            EXPECT_EQ(r[2].value<core::Money>(), dinheiro(e.peso));
            EXPECT_EQ(r[3].value<core::Money>(), dinheiro(e.preco));
            // No discount rule is seeded for this test, so the items carry a zero discount and the
            // full price.
            EXPECT_EQ(r[4].value<core::Money>(), core::Money());
            EXPECT_EQ(r[5].toString(), QStringLiteral("F%1").arg(e.produto));
            EXPECT_EQ(r[7].toDate(), QDate::currentDate());
        }
    }
}

struct Condicao
{
    const char *nome;
    int filial;              // branch of the answered order (9 does not exist)
    // Given to the controller as its tipoFaturamento; an empty text means that no condition was
    // typed.
    const char *tipoFaturamento;
    const char *esperado;    // CODTIPOFATURAMENTO|CODFORMACOMPRA|CODTIPOFATURAMENTOFORNEC|CODFORMADECOMPRAFORNEC|TIPOFATURAMENTO
};

// The header: a copy of the answered order with the new key, number, status
// and billing type; a billing-type text on an existing branch makes the
// condition a typed one, keeping the answered order's purchase mode.
TEST_F(ControladorRetornoTest, HeaderAndTypedCondition)
{
    // Typed text on an existing branch turns the type and both supplier codes into -1, but mode 5
    // stays. Without text the controller's type 2 and the copied FC5 remain. With branch 9 the
    // type is 2 as well, and the text also lands in CODTIPOFATURAMENTOFORNEC.
    const Condicao casos[] = {
        {"billing-type text on the branch", 1, "CLASSE X", "-1|5|-1|-1|CLASSE X"},
        {"no text", 1, "", "2|5||FC5|"},
        {"text, branch gone", 9, "CLASSE X", "2|5|CLASSE X|FC5|CLASSE X"},
    };
    // One response serves all three cases, since the loop leaves ITEMRETORNO alone.
    resposta({{1, 10, 4}});
    for (const Condicao &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO WHERE CODPEDIDO <> %1").arg(CodPedido));
        // No WHERE is needed: the delete just above left the answered order as the only row.
        testsupport::exec(banco(), QStringLiteral("UPDATE PEDIDO SET CODFILIAL = %1").arg(c.filial));
        testsupport::exec(banco(), QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = %1").arg(NumProxPedido));
        controladorRetorno controlador;
        // Unlike the 8 on the answered order, so a 2 in the result can only have come from the
        // controller.
        controlador.codTipoFaturamento = 2;
        controlador.tipoFaturamento = QString::fromLatin1(c.tipoFaturamento);
        const int cod = controlador.gerarPedidoDasFaltas(Retorno);
        ASSERT_EQ(cod, CodPedido + 1);
        EXPECT_EQ(texto(pedido(cod, "CODTIPOFATURAMENTO, CODFORMACOMPRA, COALESCE(CODTIPOFATURAMENTOFORNEC, ''),"
                                    " CODFORMADECOMPRAFORNEC, COALESCE(TIPOFATURAMENTO, '')")),
                  QString::fromLatin1(c.esperado));
        // The totals stay at 0.00 in the new header: the 500.00 of the answered order is not
        // copied. Number 7 is the user's next number before it is advanced.
        EXPECT_EQ(texto(pedido(cod, "CODSTATUSPEDIDO, NUMPEDIDO, DATA, VALORTOTAL, PESOTOTAL, DESCONTOTOTAL, INTERESTADUAL,"
                                    " CODCLIENTE, CODFILIAL, CODUSUARIO, CODLICENCA, CODLAYOUT, FORMADECOMPRA,"
                                    " IMP_CODPEDIDO")),
                  QStringLiteral("2|%1|%2|0.00|0.00|0.00|0|1|%3|1|1|3|COND 5|IMP-3")
                      .arg(NumProxPedido)
                      .arg(QDate::currentDate().toString(Qt::ISODate))
                      .arg(c.filial));
    }
}

// A write that fails after the header went in (the last item, or the
// advance of the number) leaves no new order, no new item and the user's
// next number as it was.
TEST_F(ControladorRetornoTest, FailureLeavesNothing)
{
    // Has to exist before the triggers below can name it.
    testsupport::immediate(banco(), QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha no teste'"));
    // The first trigger lets products 1 and 2 through and fails on 3, the last response line, so a
    // header and earlier items have to be rolled back. The second lets the items in and fails on
    // the update of USUARIO.
    const struct { const char *nome, *gatilho; } casos[] = {
        {"item write", "CREATE TRIGGER FALHA FOR ITEMPEDIDO ACTIVE BEFORE INSERT AS BEGIN"
                       " IF (NEW.CODPRODUTO = 3) THEN EXCEPTION FALHA_TESTE; END"},
        {"number advance", "CREATE TRIGGER FALHA FOR USUARIO ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION FALHA_TESTE; END"},
    };
    resposta({{1, 10, 4}, {2, 5, 0}, {3, 30, 0}});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::immediate(banco(), QString::fromLatin1(c.gatilho));
        const QStringList antes = estado();
        controladorRetorno controlador;
        EXPECT_EQ(controlador.gerarPedidoDasFaltas(Retorno), 0);
        EXPECT_EQ(estado(), antes);
        // Both triggers share one name, so the first must go before the second is created, and the
        // run after the loop needs neither.
        testsupport::immediate(banco(), QStringLiteral("DROP TRIGGER FALHA"));
    }
    // Without the fault the same response makes its order.
    controladorRetorno controlador;
    // Key 11 and the step from 7 to 8 show that the two failed attempts used up neither a key nor
    // a number.
    EXPECT_EQ(controlador.gerarPedidoDasFaltas(Retorno), CodPedido + 1);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 11")), 3);
    EXPECT_EQ(proximoNumero(), NumProxPedido + 1);
}

// The discount rules of the new order's condition (billing type 2, mode 5)
// reach its items: 10 % on 12.34 is 11.10 per unit.
TEST_F(ControladorRetornoTest, DiscountsOfTheConditionApply)
{
    insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}, {"DESCRICAO", "CLASSE 2"}});
    // The discount is expected to apply with both dates at 1 January 1900, so this pair does not
    // shut the mode out.
    insere("FORMADECOMPRA", {{"CODFORMADECOMPRA", 5}, {"TIPODESCONTO", 1}, {"CODTIPOFORMADECOMPRA", 3},
                             {"DATAINICIAL", QDate(1900, 1, 1)}, {"DATAFINAL", QDate(1900, 1, 1)}});
    insere("FORMADECOMPRATIPOFATURAMENTO", {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 5}, {"CODTIPOFATURAMENTO", 2}});
    // Both minimums are zero, so lines of 6 and 3 units qualify.
    insere("DESCONTO", {{"CODDESCONTO", 1}, {"PRIORIDADE", 1}, {"GRANULARIDADE", 1}, {"DESCONTO", "10.00"},
                        {"VALORMINIMO", "0"}, {"QUANTIDADEMINIMA", 0}});
    // Ties the discount to the pair the new order will have: type 2 from the controller and mode 5
    // from the answered order.
    insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODTIPOFATURAMENTO", 2}, {"CODFORMADECOMPRA", 5},
                                {"CODDESCONTO", 1}});
    resposta({{1, 10, 4}, {2, 3, 0}});
    controladorRetorno controlador;
    // The billing-type text is not set, so the type stays 2; a typed condition would turn it into
    // -1 and miss the rule.
    controlador.codTipoFaturamento = 2;
    const int cod = controlador.gerarPedidoDasFaltas(Retorno);
    ASSERT_EQ(cod, CodPedido + 1);
    QStringList itens;
    for (const QVariantList &r : testsupport::rows(banco(), QStringLiteral("SELECT CODPRODUTO, QUANTIDADE, PRECO, DESCONTO"
                                                                          " FROM ITEMPEDIDO WHERE CODPEDIDO = %1"
                                                                          " ORDER BY CODITEMPEDIDO").arg(cod)))
        itens << texto(r);
    // The cut comes before the quantity: 6 x 11.10 = 66.60, where 6 x 11.106 would give 66.63.
    // Likewise 3 x 3.91 = 11.73 and not 11.74.
    EXPECT_EQ(itens, (QStringList{"1|6|66.60|10.00", "2|3|11.73|10.00"}));   // 4.35 less 10 % = 3.915 -> 3.91, x 3
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

} // namespace
