// The report picker and the order view presenters.
#include "screens/orderreport/OrderFixture.h"
#include "screens/orderview/presenter/OrderPickerPresenter.h"
#include "screens/orderview/presenter/OrderViewPresenter.h"

#include <Qt>

namespace {

using screens::OrderPickerPresenter;
using screens::OrderViewPresenter;
using Botao = OrderViewPresenter::Botao;
using Acao = OrderViewPresenter::Acao;

// Tests the presenters behind the picker and the order list without a window. The picker's choice
// leaves through a callback as the argument text of the report. The order view is built with a
// mode and two ports, loads its rows with carregar, takes marks by row index through alternar and
// then acts on the marked rows. Results are read from the presenter, the database and the sink,
// whose yes field answers the questions.
class OrderView : public ordertest::OrderTest
{
protected:
    void usuario(int numProxPedido)
    {
        testsupport::insert(banco(), QStringLiteral("USUARIO"),
                            {{"CODUSUARIO", 1}, {"NOMEUSUARIO", "Ana"}, {"TIPOUSUARIO", 1}, {"CODLICENCA", 5},
                             {"NUMPROXPEDIDO", numProxPedido}, {"REMOVIDO", 0},
                             {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    }

    int numProxPedido()
    {
        // Without a user the column is empty and value(0) gives an empty text, which reads as 0.
        return testsupport::column(banco(), QStringLiteral("SELECT NUMPROXPEDIDO FROM USUARIO")).value(0).toInt();
    }

    static QList<int> codigos(const OrderViewPresenter &p)
    {
        QList<int> r;
        for (const auto &l : p.linhas())
            r << l.codPedido;
        return r;
    }

    // Ports that record what the screen hands over.
    OrderViewPresenter::Portas portas(int tipoPrograma = 1)
    {
        // The first port counts requests for a new order in novos; the second copies tipoPrograma,
        // since the parameter is gone when the port is called. The ports hold this, so a presenter
        // must not outlive the fixture.
        return {[this] { ++novos; }, [tipoPrograma] { return tipoPrograma; }};
    }
    int novos = 0;
};

TEST_F(OrderView, PickerListsBilledOrdersAndBuildsTheArgument)
{
    // The codes run against the numbers, so sorting by code would also put order 3 first only by
    // its number 10; order 8 is not billed and must be left out.
    pedido(57, 4, {{"NUMPEDIDO", 30}});
    pedido(3, 4, {{"NUMPEDIDO", 10}});
    pedido(8, 1);
    QStringList abertos;
    OrderPickerPresenter p([&](const QString &a) { abertos << a; });
    p.carregar();
    ASSERT_EQ(p.pedidos().size(), 2u);
    EXPECT_EQ(p.pedidos()[0].numPedido, 10) << "the lowest number comes first and is chosen";
    EXPECT_EQ(p.pedidoAtual(), 0);
    EXPECT_TRUE(p.pedidoHabilitado());
    EXPECT_EQ(p.status(), QStringLiteral("Total de pedidos encontrados: 2"));
    const struct
    {
        int pedido, ordem;
        // The argument carries the code of the order, not its number, and the sort is the index
        // plus one. With no sort selected, index -1, it falls back to 1.
        const char *argumento;
    } casos[] = {{0, 0, "3 | 1"}, {1, 1, "57 | 2"}, {1, -1, "57 | 1"}};
    for (const auto &c : casos) {
        p.setPedidoAtual(c.pedido);
        p.setOrdem(c.ordem);
        p.visualizar();
        EXPECT_EQ(abertos.takeLast(), QString::fromUtf8(c.argumento));
    }

    testsupport::exec(banco(), QStringLiteral("UPDATE PEDIDO SET CODSTATUSPEDIDO = 1"));
    p.carregar();
    EXPECT_FALSE(p.pedidoHabilitado());
    EXPECT_EQ(p.status(), QStringLiteral("Total de pedidos encontrados: 0"));
    p.visualizar();
    // With an empty list the code is left blank, an argument that the report refuses.
    EXPECT_EQ(abertos.takeLast(), QStringLiteral(" | 1"));
}

TEST_F(OrderView, ModesChooseTheStatusesCaptionAndButtons)
{
    int cod = 1;
    for (int s : {0, 1, 2, 3, 4, 6, 7, 101})
        pedido(cod++, s);
    // Order 8 now has a status without a description. It must still be listed, and is shown as
    // "Não identificado".
    testsupport::exec(banco(), QStringLiteral("DELETE FROM STATUSPEDIDO WHERE CODSTATUSPEDIDO = 101"));
    const struct
    {
        int modo;
        const char *titulo;
        // Modes 1 and 5 leave out statuses 3 and 6, modes 2 and 3 leave out 0 and 3. So order 6,
        // with status 6, can be deleted or copied but not edited.
        QList<int> pedidos;   // codes 1..8 are statuses 0, 1, 2, 3, 4, 6, 7, 101
        bool copiar, editar, grade;
    } casos[] = {
        {1, "Editar Pedidos", {1, 2, 3, 5, 7, 8}, false, true, true},
        {2, "Excluir Pedidos", {2, 3, 5, 6, 7, 8}, false, false, true},
        {3, "Copiar Pedidos", {2, 3, 5, 6, 7, 8}, true, false, true},
        {5, "Relatório de Pedidos", {1, 2, 3, 5, 7, 8}, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        OrderViewPresenter p(c.modo, portas());
        p.carregar();
        EXPECT_EQ(p.titulo(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(codigos(p), c.pedidos);
        EXPECT_EQ(p.visivel(Botao::Copiar), c.copiar);
        EXPECT_EQ(p.visivel(Botao::Editar), c.editar);
        EXPECT_TRUE(p.visivel(Botao::Excluir));
        EXPECT_EQ(p.gradeHabilitada(), c.grade);
    }
    OrderViewPresenter p(2, portas());
    p.carregar();
    EXPECT_EQ(p.linhas().front().situacao, QStringLiteral("S1"));
    EXPECT_EQ(p.linhas().back().situacao, QStringLiteral("Não identificado"));
    // Row 4 of the delete list is order 7, because orders 1 and 4 are left out.
    EXPECT_TRUE(OrderViewPresenter::emVermelho(p.linhas()[4])) << "status 7";
    EXPECT_FALSE(OrderViewPresenter::emVermelho(p.linhas()[0]));
}

TEST_F(OrderView, MarksDriveTheButtonsAndKeys)
{
    pedido(1, 1);
    pedido(2, 1);
    const struct
    {
        QList<int> cliques;
        int marcados;
        bool copiar, excluir;
        Acao f8, f9;
    } casos[] = {
        {{}, 0, false, false, Acao::Nenhuma, Acao::Nenhuma},
        {{0}, 1, true, true, Acao::Copiar, Acao::Excluir},
        {{0, 1}, 2, false, true, Acao::Nenhuma, Acao::Excluir},
        {{0, 1, 1}, 1, true, true, Acao::Copiar, Acao::Excluir},
        {{0, 0}, 0, false, false, Acao::Nenhuma, Acao::Nenhuma},
        {{5}, 0, false, false, Acao::Nenhuma, Acao::Nenhuma},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cliques.size());
        OrderViewPresenter p(3, portas());
        p.carregar();
        for (int i : c.cliques)
            p.alternar(i);
        EXPECT_EQ(p.marcados(), c.marcados);
        EXPECT_EQ(p.habilitado(Botao::Copiar), c.copiar);
        EXPECT_EQ(p.habilitado(Botao::Excluir), c.excluir);
        EXPECT_EQ(p.tecla(Qt::Key_F8), c.f8);
        EXPECT_EQ(p.tecla(Qt::Key_F9), c.f9);
        // F7, F10 and Esc do not depend on the marks.
        EXPECT_EQ(p.tecla(Qt::Key_F7), Acao::Novo);
        EXPECT_EQ(p.tecla(Qt::Key_F10), Acao::Fechar);
        EXPECT_EQ(p.tecla(Qt::Key_Escape), Acao::Fechar);
    }
    OrderViewPresenter edicao(1, portas());
    edicao.carregar();
    edicao.alternar(1);
    // F8 follows the mode: it copies in mode 3 and edits in mode 1.
    EXPECT_EQ(edicao.tecla(Qt::Key_F8), Acao::Editar);
}

TEST_F(OrderView, DeletingMarksStatusThreeAfterTheQuestion)
{
    for (int c : {1, 2, 3, 4})
        pedido(c, 1);
    OrderViewPresenter p(2, portas());
    p.carregar();
    for (int i : {0, 2, 3})
        p.alternar(i);
    // Answering no must leave the statuses alone, but it still reloads the list and drops the
    // marks, so the rows are marked again for the second round.
    sink.yes = false;
    p.excluir();
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODSTATUSPEDIDO = 3")), 0);
    EXPECT_EQ(p.marcados(), 0) << "the list is read again";
    for (int i : {0, 2, 3})
        p.alternar(i);
    sink.yes = true;
    p.excluir();
    ASSERT_EQ(sink.asked.size(), 2);
    // The sink keeps both questions; index 1 is the one answered yes.
    EXPECT_EQ(sink.asked[1].text, QStringLiteral("O Pedido selecionado será apagado!\rDeseja continuar?"));
    EXPECT_EQ(sink.asked[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO WHERE CODSTATUSPEDIDO = 3 ORDER BY 1")),
              (QStringList{"1", "3", "4"}));
    // Deleted orders leave the list at once, as status 3 is not shown in this mode.
    EXPECT_EQ(codigos(p), QList<int>{2});
}

TEST_F(OrderView, CopyStoresHeaderAndItemsWithTheUsersNextNumber)
{
    usuario(41);
    pedido(1, 4, {{"CODFORMACOMPRA", -1}, {"FORMADECOMPRA", "7"}});
    item(1, 1, 1);
    item(2, 1, 2);
    OrderViewPresenter p(3, portas());
    p.carregar();
    p.alternar(0);
    p.copiar();
    EXPECT_TRUE(sink.shown.isEmpty());
    // The copy gets the next code, status 1 and the user's number 41, and its FORMADECOMPRA turns
    // from 7 into Z007. The source row keeps its values.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO || ' ' || CODSTATUSPEDIDO || ' ' || NUMPEDIDO"
                                                          " || ' ' || FORMADECOMPRA FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{"1 4 10 7", "2 1 41 Z007"}));
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 2")), 2);
    EXPECT_EQ(numProxPedido(), 42);
    EXPECT_EQ(codigos(p), (QList<int>{1, 2}));
    EXPECT_EQ(p.marcados(), 0);

    // Items refused: nothing of the copy stays, and the number still moves on.
    testsupport::immediate(banco(), QStringLiteral("CREATE TRIGGER T_FALHA FOR ITEMPEDIDO BEFORE INSERT AS BEGIN"
                                                   " IF (NEW.CODPEDIDO > 2) THEN NEW.CODPRODUTO = -5; END"));
    p.alternar(0);
    p.copiar();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não foi possível copiar o pedido!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Pedido"));
    // The header goes away with the refused items: still two orders and 2 + 2 items. The number 42
    // is used up all the same, so the counter stands at 43.
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 2);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO")), 4);
    EXPECT_EQ(numProxPedido(), 43);
    testsupport::immediate(banco(), QStringLiteral("DROP TRIGGER T_FALHA"));
}

TEST_F(OrderView, WithoutAUserNothingIsCopiedNorOpened)
{
    pedido(1, 4);
    OrderViewPresenter p(3, portas());
    p.carregar();
    p.alternar(0);
    // Both calls need the user row, and each gives its own warning: nothing is copied and the port
    // for a new order is not called.
    p.copiar();
    p.novo();
    EXPECT_EQ(novos, 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    ASSERT_EQ(sink.shown.size(), 2);
    for (const auto &m : sink.shown) {
        EXPECT_EQ(m.kind, QStringLiteral("AVIS"));
        EXPECT_EQ(m.text, QStringLiteral("Usuário não está cadastrado no banco de dados!\r\nEntre em contato com o suporte técnico."));
        EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    }
    usuario(5);
    // The same presenter now succeeds, so the user is looked up at the time of the call and not
    // kept from before.
    p.novo();
    EXPECT_EQ(novos, 1);
}

TEST_F(OrderView, EditOffersACopyOfABilledOrderAndRefusesTheEdit)
{
    usuario(41);
    pedido(1, 4);
    item(1, 1, 1);
    pedido(2, 1);
    const struct
    {
        int tipoPrograma, linha;
        int perguntas, avisos, pedidos;
    } casos[] = {{3, 0, 0, 0, 2}, {1, 1, 0, 1, 2}, {2, 0, 1, 1, 3}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipoPrograma);
        // Emptied for each case, so the counts below belong to that case alone.
        sink.shown.clear();
        sink.asked.clear();
        OrderViewPresenter p(1, portas(c.tipoPrograma));
        p.carregar();
        p.alternar(c.linha);
        p.editar();
        EXPECT_EQ(sink.asked.size(), c.perguntas);
        EXPECT_EQ(sink.shown.size(), c.avisos);
        if (c.avisos) {
            EXPECT_EQ(sink.shown[0].text, QStringLiteral("Este pedido não pode ser editado!"));
        }
        EXPECT_EQ(contar(QStringLiteral("PEDIDO")), c.pedidos);
    }
    // The copy made by editar has status 1 and number 10, not the user's next number 41 that
    // copiar would give it.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT NUMPEDIDO || ' ' || CODSTATUSPEDIDO FROM PEDIDO"
                                                          " WHERE CODPEDIDO = 3")),
              QStringList{"10 1"});
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 3")), 1);
}

} // namespace
