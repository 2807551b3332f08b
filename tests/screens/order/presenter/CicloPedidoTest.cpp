#include "TelaFixture.h"

using namespace telatest;

namespace {

using CicloPedidoTest = TelaTest;

const QString kPerguntaSair = QStringLiteral("O pedido será cancelado!\r\r\n") + QString(42, u' ')
                              + QStringLiteral("Deseja realmente sair?") + QString(42, u' ');

QStringList perguntas(const pedidotela::VisaoFalsa &v)
{
    QStringList r;
    for (const auto &m : v.mensagens)
        if (m.tipo == QLatin1String("PERG"))
            r << m.texto;
    return r;
}

} // namespace

// A new order: one row with the defaults, the number label, and the
// customer list loaded; nothing is written to PEDIDO.
TEST_F(CicloPedidoTest, NewOrderRowAndLabel)
{
    insere("PEDIDO", {{"CODPEDIDO", 41}, {"NUMPEDIDO", 3}, {"CODSTATUSPEDIDO", 4}, {"CODCLIENTE", 1}, {"CODFILIAL", 1},
                      {"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMACOMPRA", -1}});
    TelaGravando &t = abre();
    EXPECT_TRUE(perguntas(visao).isEmpty()); // an invoiced order is not offered
    ASSERT_EQ(t.cdsPedido.recordCount(), 1);
    const auto v = [&](const char *n) { return t.cdsPedido.fieldByName(QString::fromLatin1(n)); };
    struct Caso { const char *campo; QString valor; };
    const Caso casos[] = {
        {"CODPEDIDO", "42"}, {"NUMPEDIDO", "10"}, {"CODUSUARIO", "1"}, {"CODLICENCA", "5"},
        {"CODSTATUSPEDIDO", "1"}, {"CODTIPOFATURAMENTO", "-1"}, {"CODFORMACOMPRA", "-1"}, {"CODCLIENTE", "-1"},
        {"CODFILIAL", "-1"}, {"TIPOFATURAMENTO", " "}, {"FORMADECOMPRA", " "}, {"PRAZOESTIMADO", " "},
        {"IMP_CODPEDIDO", " "}, {"CODPEDIDOFORNEC", " "}, {"CODLAYOUT", "0"}, {"INTERESTADUAL", "0"},
        {"IMP_NUMITENS", "0"}, {"TIPODESCONTO", "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(v(c.campo).asString(), c.valor) << c.campo;
    for (const char *n : {"VALORTOTAL", "PESOTOTAL", "DESCONTOTOTAL", "IMP_UNIDADESPEDIDA"})
        EXPECT_EQ(v(n).asMoney(), core::Money()) << n;
    for (const char *n : {"CODCLIENTEFORNEC", "CODFILIALFORNEC", "CODTIPOFATURAMENTOFORNEC", "CODFORMADECOMPRAFORNEC"})
        EXPECT_TRUE(v(n).isNull()) << n;
    EXPECT_EQ(v("DATA").asDate(), QDate::currentDate());
    EXPECT_EQ(v("HORAINICIAL").asTime(), v("HORAFINAL").asTime());
    EXPECT_LE(qAbs(v("DATAATUALIZACAO").asDateTime().secsTo(QDateTime::currentDateTime())), 60);
    // Widths of the texts as in PEDIDO.
    EXPECT_EQ(t.cdsPedido.fieldDefs().at(t.cdsPedido.fieldIndex("PRAZOESTIMADO")).size, 64);
    EXPECT_EQ(t.cdsPedido.fieldDefs().at(t.cdsPedido.fieldIndex("CODCLIENTEFORNEC")).size, 32);

    EXPECT_EQ(visao.texto(Controle::NumeroPedido), QStringLiteral("  Nº do pedido: 10"));
    EXPECT_TRUE(t.cdsCliente.isActive());
    EXPECT_TRUE(t.pedidoNovoNestaTela && t.pedidoNaoGravado && t.trabalhandoNoPedido && t.aguardandoPrimeiroItem);
    for (Controle c : {Controle::GradeCesta, Controle::F9, Controle::BuscaEAN13})
        EXPECT_FALSE(visao.habilitado(c));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 1);
    EXPECT_EQ(numeroProximoPedido(), 10);
}

// No valid user: the warning, and the form closes without the close
// question (there is no order to cancel).
TEST_F(CicloPedidoTest, NewOrderWithoutUserCloses)
{
    exec("UPDATE USUARIO SET REMOVIDO = 1");
    TelaGravando &t = abre();
    ASSERT_EQ(visao.mensagens.size(), 1);
    EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("AVIS"));
    EXPECT_EQ(visao.mensagens[0].texto, QStringLiteral("Usuário não encontrado no banco de dados.\r\nEfetue uma nova "
                                                       "conexão com o servidor de faturamento para atualizar a base de "
                                                       "dados!"));
    EXPECT_EQ(visao.mensagens[0].legenda, QStringLiteral("Atenção"));
    EXPECT_EQ(visao.pedidosFechar, 1);
    EXPECT_TRUE(t.podeFechar());
    EXPECT_EQ(visao.mensagens.size(), 1);
    EXPECT_EQ(t.flagEnviarPedido, 0);
}

// F10 on a new order before any item: the question; "N" keeps the screen,
// any other answer lets it close, deleting nothing and giving no number back.
TEST_F(CicloPedidoTest, CloseNewOrderBeforeItems)
{
    pedidoGravado(7, 9, -1, " ", {}, 3); // another order, deleted by the user: not offered
    struct Caso { const char *resposta; bool fecha; };
    for (const Caso c : {Caso{"N", false}, Caso{"S", true}}) {
        visao = {};
        visao.respostas = {QString::fromLatin1(c.resposta)};
        TelaGravando &t = abre();
        t.F10();
        EXPECT_EQ(visao.pedidosFechar, 1);
        EXPECT_FALSE(visao.habilitado(Controle::F12));
        EXPECT_FALSE(visao.timerPesquisaAtivo());
        EXPECT_EQ(t.cacheSalvo, 2); // closing the result saves it, then F10 itself
        EXPECT_EQ(t.podeFechar(), c.fecha) << c.resposta;
        EXPECT_EQ(perguntas(visao), QStringList{kPerguntaSair});
        EXPECT_EQ(visao.mensagens.last().legenda, visao.legenda());
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 1);
        EXPECT_EQ(numeroProximoPedido(), 10);
        EXPECT_EQ(t.flagEnviarPedido, 0);
    }
}

// A new order that was stored with its first item (taking the number) and
// then emptied: confirming deletes the row and gives the number back.
TEST_F(CicloPedidoTest, CloseStoredNewOrderWhoseItemsWereRemoved)
{
    TelaGravando &t = abre();
    const int cod = t.cdsPedido.fieldByName("CODPEDIDO").asInteger();
    pedidoGravado(cod, 10, -1, " ", {});
    exec("UPDATE USUARIO SET NUMPROXPEDIDO = 11");
    t.pedidoNaoGravado = false;
    t.numeroAvancado = true;
    t.trabalhandoNoPedido = true; // the search box was entered again
    visao.respostas = {QStringLiteral("S")};
    EXPECT_TRUE(t.podeFechar());
    EXPECT_EQ(perguntas(visao), QStringList{kPerguntaSair});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 0);
    EXPECT_EQ(numeroProximoPedido(), 10);
}

// Closing with items, or after finishing: no question, the order stays.
TEST_F(CicloPedidoTest, CloseWithItemsOrFinishedAsksNothing)
{
    produto(5, "DIPIRONA");
    struct Caso { bool comItem; int enviado; };
    for (const Caso c : {Caso{true, 0}, Caso{false, 1}}) {
        visao = {};
        TelaGravando &t = abre();
        if (c.comItem)
            t.cdsItemPedido.appendRecord({ds::Value(qint64(1)), {}, ds::Value(core::Money::fromInteger(10))});
        t.flagEnviarPedido = c.enviado;
        t.numeroAvancado = true;
        EXPECT_TRUE(t.podeFechar());
        EXPECT_TRUE(perguntas(visao).isEmpty());
        EXPECT_EQ(numeroProximoPedido(), 10);
    }
}

// The last order in edition is offered only for a new order; "S" edits it.
TEST_F(CicloPedidoTest, OfferToContinueTheLastOrderInEdition)
{
    produto(5, "DIPIRONA");
    const QDateTime antes = QDateTime::currentDateTime().addDays(-2);
    pedidoGravado(20, 31, -1, " ", {{5, 2}}, 1, antes);
    pedidoGravado(21, 32, -1, " ", {{5, 3}}, 102, antes.addDays(1)); // most recent in edition
    pedidoGravado(22, 33, -1, " ", {{5, 4}}, 4, antes.addDays(1).addSecs(60));
    struct Caso { const char *resposta; int codPedido; int perguntas; const char *rotulo; };
    const Caso casos[] = {
        {"S", 0, 1, "  Nº do pedido: 32"},
        {"N", 0, 1, "  Nº do pedido: 10"},
        {"S", 20, 0, "  Nº do pedido: 31"},
    };
    for (const Caso &c : casos) {
        visao = {};
        visao.respostas = {QString::fromLatin1(c.resposta)};
        TelaGravando &t = abre(c.codPedido);
        const QStringList p = perguntas(visao);
        ASSERT_EQ(p.size(), c.perguntas) << c.resposta << c.codPedido;
        if (c.perguntas) {
            EXPECT_EQ(p[0], QStringLiteral("Deseja continuar editando o último pedido?"));
            EXPECT_EQ(visao.mensagens[0].legenda, visao.legenda());
        }
        EXPECT_EQ(visao.texto(Controle::NumeroPedido), QString::fromUtf8(c.rotulo));
        const bool edita = c.codPedido > 0 || QLatin1String(c.resposta) == QLatin1String("S");
        EXPECT_EQ(t.pedidoNovoNestaTela, !edita);
        EXPECT_EQ(t.trabalhandoNoPedido, !edita);
        EXPECT_EQ(t.pedidoNaoGravado, !edita);
    }
}

// Edition: the basket newest first, every row into the quantity cache, the
// cache saved, and the stored conditions chosen again down the cascade.
TEST_F(CicloPedidoTest, EditOrderLoadsBasketCacheAndConditions)
{
    produto(5, "DIPIRONA");
    produto(6, "AAS");
    condicaoDoCliente(7, "Z007", "PRAZO 30");
    condicaoDoCliente(8, "Z008", "PRAZO 60");
    pedidoGravado(123, 77, 8, " ", {{5, 2}, {6, 3}});
    TelaGravando &t = abre(123);
    EXPECT_TRUE(perguntas(visao).isEmpty());
    EXPECT_EQ(visao.texto(Controle::NumeroPedido), QStringLiteral("  Nº do pedido: 77"));
    EXPECT_EQ(t.cache, QStringList({"6:3:2,50", "5:2:2,50"})); // in the basket's order, newest first
    EXPECT_EQ(t.cacheSalvo, 1);
    ASSERT_EQ(t.cdsItemPedidoProduto.recordCount(), 2);
    EXPECT_EQ(t.cdsItemPedidoProduto.rowAt(0).asInteger(QStringLiteral("CODPRODUTO")), 6);
    EXPECT_EQ(t.cdsItemPedido.recordCount(), 2);
    EXPECT_EQ(t.totalUnidades(), 5);
    EXPECT_EQ(t.valorTotalItens(), core::Money::fromInteger(20));
    EXPECT_EQ(visao.arranjos, 1);
    EXPECT_EQ(t.clienteSel, 1);
    EXPECT_EQ(t.destinoSel, 1);
    EXPECT_EQ(t.filialSel, 1);
    EXPECT_EQ(t.classeSel, 1);
    EXPECT_EQ(t.condicaoSel, 8);
    EXPECT_EQ(t.buscas, QList<int>{5});
    EXPECT_FALSE(t.marcaCondicoesAplicadas); // the first search preparation re-checks the stored items
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PEDIDO"), 1);
}

// Edition of an order whose condition was typed: the stored code goes back
// into the box and is taken.
TEST_F(CicloPedidoTest, EditOrderWithTypedCondition)
{
    produto(5, "DIPIRONA");
    pedidoGravado(123, 77, -1, "Z005", {{5, 1}});
    TelaGravando &t = abre(123);
    EXPECT_EQ(t.condicaoSel, -2);
    EXPECT_TRUE(visao.visivel(Controle::CondicaoDigitada));
    EXPECT_EQ(visao.texto(Controle::CondicaoDigitada), QStringLiteral("Z005"));
    EXPECT_EQ(t.ultimaCondicaoDigitada, QStringLiteral("Z005"));
    EXPECT_TRUE(visao.habilitado(Controle::Pesquisa));
    EXPECT_EQ(t.reverificacoes, 1); // prepared at once: an order in edition not yet worked on
    EXPECT_EQ(t.cdsPedido.fieldByName("FORMADECOMPRA").asString(), QStringLiteral("Z005"));
}

// The order to edit is missing, or has no items: the error texts.
TEST_F(CicloPedidoTest, EditOrderErrors)
{
    pedidoGravado(50, 60, -1, " ", {});
    struct Caso { int codPedido; const char *texto; const char *legenda; };
    const Caso casos[] = {
        {99, "Não foi possível abrir o pedido as ser editado, pois ele não foi recuperado da base de dados!\r\nEntre "
             "em contato com o resposável pelo suporte técnico!", "Pedido"},
        {50, "Nenhum item encontrado ou ocorreu algum problema interno!\r\nFavor entrar em contato com o responsável "
             "pelo suporte técnico", "Atenção"},
    };
    for (const Caso &c : casos) {
        visao = {};
        abre(c.codPedido);
        ASSERT_FALSE(visao.mensagens.isEmpty()) << c.codPedido;
        EXPECT_EQ(visao.mensagens[0].tipo, QStringLiteral("ERRO"));
        EXPECT_EQ(visao.mensagens[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(visao.mensagens[0].legenda, QString::fromUtf8(c.legenda));
    }
}

// The quantity cache table is emptied when the screen is made and when it
// closes.
TEST_F(CicloPedidoTest, QuantityCacheTableEmptiedOnCreateAndClose)
{
    produto(5, "DIPIRONA");
    insere("PACOTES_ITEMPEDIDO", {{"CODPRODUTO", 5}, {"QUANTIDADE", 3}});
    TelaGravando &t = abre();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PACOTES_ITEMPEDIDO"), 0);
    insere("PACOTES_ITEMPEDIDO", {{"CODPRODUTO", 5}, {"QUANTIDADE", 3}});
    t.aoFechar();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PACOTES_ITEMPEDIDO"), 0);
    EXPECT_FALSE(t.cdsPedido.isActive());
    EXPECT_FALSE(t.cdsCliente.isActive());
    EXPECT_EQ(t.buscador, nullptr);
}
