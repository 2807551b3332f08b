// The order list presenter: the list, marks, panel texts and buttons, and
// what each button hands to the other packages.
#include "screens/orderlist/OrderListFixture.h"
#include "screens/orderlist/presenter/OrderListPresenter.h"

#include "foundation/utils/Erro.h"

#include <Qt>

namespace {

using screens::OrderListPresenter;
using Tela = OrderListPresenter::Tela;
using Botao = OrderListPresenter::Botao;
using Acao = OrderListPresenter::Acao;

// Drives the presenter without widgets. The ports from portas() write what they are asked to do
// into the fields below, and the flags there choose the answers and failures, so a test can follow
// the order of the calls.
class OrderList : public orderlisttest::OrderListTest
{
protected:
    // A client that records what FERROLO.INI and the upload folder hold
    // while it runs.
    struct ClienteFalso : ComServer
    {
        // Keeps a reference to the test, where the records must stay: the presenter receives the
        // client as a unique_ptr, so a test has no client object left to look at afterwards.
        ClienteFalso(const QString &pasta, OrderList &t) : ComServer(pasta), teste(t) {}
        // Reads the INI and the upload file at the moment a real client would, then reports a
        // finished run with exit code 0 without starting a process.
        void Start() override
        {
            teste.opcoes = core::IniFile(arquivoIni).readString(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"));
            teste.arquivoEnviado = testsupport::readFile(teste.envio() + QStringLiteral("Pedido.ped"));
            ++teste.execucoes;
            codigoSaida = 0;
            concluido = true;
        }
        OrderList &teste;
    };

    // The functions capture the test and read its flags when called, so a test can change resposta
    // or falhaRelatorio after the presenter has been built.
    OrderListPresenter::Portas portas()
    {
        OrderListPresenter::Portas p;
        // Receives the number of marked orders as text, such as "2", and answers "S" to send or
        // "N" to stop.
        p.confirmarEnvio = [this](const QString &q) {
            confirmacoes << q;
            return resposta;
        };
        p.criaComServer = [this](const QString &pasta) { return std::make_unique<ClienteFalso>(pasta, *this); };
        p.abrirPedido = [this](const QString &c) { chamadas << QStringLiteral("pedido ") + c; };
        p.abrirRelatorio = [this](const QString &a) {
            // The call is logged before the throw, so a failed attempt shows up in chamadas too.
            // The export port does the same.
            chamadas << QStringLiteral("relatorio ") + a;
            if (falhaRelatorio)
                throw Utils::Erro(QStringLiteral("Sem impressora."));
        };
        p.exportarXml = [this](const QStringList &c, const QString &arquivo) {
            chamadas << QStringLiteral("xml ") + c.join(u',') + u' ' + arquivo;
            if (falhaExportacao)
                throw Utils::Erro(QStringLiteral("Somente leitura"));
            return gravou;
        };
        p.mostrarTela = [this](bool v) { chamadas << (v ? QStringLiteral("mostra") : QStringLiteral("esconde")); };
        return p;
    }

    // The codes in row order, which lets a test check the content and the sorting of the list in
    // one comparison.
    static QList<int> codigos(const OrderListPresenter &p)
    {
        QList<int> r;
        for (const auto &l : p.linhas())
            r << l.codPedido;
        return r;
    }

    // Marks the rows of the orders.
    static void marcar(OrderListPresenter &p, const QList<int> &cods)
    {
        // alternar flips a mark, so naming an order that is already marked unmarks it. The row is
        // looked up by code because rows follow the order number.
        for (int c : cods)
            p.alternar(int(codigos(p).indexOf(c)));
    }

    // The default condition is true for all rows, so without an argument the result covers the
    // whole table. The sort is on the numeric code, not on the text.
    QStringList status(const QString &onde = QStringLiteral("1 = 1"))
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO || ':' || CODSTATUSPEDIDO FROM PEDIDO WHERE ")
                                                + onde + QStringLiteral(" ORDER BY CODPEDIDO"));
    }

    // chamadas is one log shared by several ports, so it also proves their sequence, such as
    // "esconde", "pedido 1", "mostra".
    QStringList confirmacoes, chamadas;
    QString resposta = QStringLiteral("S");
    // gravou is what the export port returns; it has no effect when falhaExportacao makes the port
    // throw first.
    bool falhaRelatorio = false, falhaExportacao = false, gravou = true;
    QString opcoes;
    QByteArray arquivoEnviado;
    int execucoes = 0;
};

TEST_F(OrderList, OneQueryFillsTheGroupByOrderNumber)
{
    testsupport::insert(banco(), QStringLiteral("FORMADECOMPRA"),
                        {{"CODFORMADECOMPRA", 5}, {"CODFORMADECOMPRAFORNEC", "Z5"}, {"DESCRICAO", "Boleto 28 dias"},
                         {"CODTIPOFORMADECOMPRA", 2}});
    // Code -1 stands for a condition typed by hand: no purchase mode is looked up and the order's
    // own text is shown.
    pedido(1, 1, {{"NUMPEDIDO", 30}, {"CODFORMACOMPRA", -1}, {"FORMADECOMPRA", "DIGITADA"}});
    pedido(2, 7, {{"NUMPEDIDO", 10}, {"CODFORMACOMPRA", 5}, {"VALORTOTAL", ordertest::dinheiro(123456)}});
    pedido(3, 4, {{"NUMPEDIDO", 40}});
    pedido(4, 0, {{"NUMPEDIDO", 50}});
    // Orders 5 and 6, with status 3 and 6, belong to neither screen.
    pedido(5, 3);
    pedido(6, 6);
    pedido(7, 104, {{"NUMPEDIDO", 20}});
    pedido(8, 2, {{"NUMPEDIDO", 5}});
    // Order 1 gets two items with 3 + 4 = 7 units and order 2 one item with 1 unit. Order 8 gets
    // none and must still be listed, with zero totals.
    item(1, 1, 1, {{"QUANTIDADE", 3}});
    item(2, 1, 2, {{"QUANTIDADE", 4}});
    item(3, 2, 3, {{"QUANTIDADE", 1}});
    // Leaves status 104 without a description. Order 7 must stay in the list all the same and show
    // the fallback text.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM STATUSPEDIDO WHERE CODSTATUSPEDIDO = 104"));

    const struct
    {
        // The list screen takes status 1, 2, 7 and 104 here; the export screen adds 4 and 0.
        // Sorted by number, 5, 10, 20 and 30 are orders 8, 2, 7 and 1, followed by 40 and 50 for
        // orders 3 and 4.
        Tela tela;
        QList<int> codigos;
    } grupos[] = {{Tela::Listar, {8, 2, 7, 1}}, {Tela::Exportar, {8, 2, 7, 1, 3, 4}}};
    for (const auto &g : grupos) {
        OrderListPresenter p(g.tela, {}, portas());
        p.carregar();
        EXPECT_EQ(codigos(p), g.codigos);
    }

    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    const auto &l = p.linhas();
    // Stops the test on a wrong size, since the rows are indexed below: 0 is order 8, 1 is order
    // 2, 2 is order 7 and 3 is order 1.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].numPedido, 10);
    EXPECT_EQ(l[1].formaDeCompra, QStringLiteral("Boleto 28 dias")) << "the purchase mode's description";
    EXPECT_EQ(l[1].valorTotal, core::Money::fromCents(123456));
    EXPECT_EQ(l[1].situacao, QStringLiteral("S7"));
    // Red marks an order awaiting invoicing, here status 7; order 8 with status 2 is not red.
    EXPECT_TRUE(OrderListPresenter::emVermelho(l[1]));
    EXPECT_EQ(l[1].totalItens, 1);
    EXPECT_EQ(l[1].totalUnidades, 1);
    EXPECT_EQ(l[3].formaDeCompra, QStringLiteral("DIGITADA")) << "the order's own text for a typed condition";
    EXPECT_EQ(l[3].totalItens, 2);
    EXPECT_EQ(l[3].totalUnidades, 7);
    EXPECT_EQ(l[3].data, QDate(2024, 3, 1));
    EXPECT_EQ(l[3].horaInicial, QTime(9, 0));
    EXPECT_EQ(l[2].situacao, QStringLiteral("Não identificado"));
    EXPECT_EQ(l[0].totalItens, 0);
    EXPECT_EQ(l[0].totalUnidades, 0);
    EXPECT_FALSE(OrderListPresenter::emVermelho(l[0]));
}

// The value 1, as a number or as text, selects the edit caption. Other values give the send
// caption, and the export screen ignores the argument.
TEST_F(OrderList, CaptionFollowsTheArgumentAndTheScreen)
{
    const struct
    {
        Tela tela;
        QVariant argumento;
        const char *titulo;
    } casos[] = {
        {Tela::Listar, QVariant(), "Enviar Pedidos"},     {Tela::Listar, QVariant(1), "Editar Pedidos"},
        {Tela::Listar, QVariant(QStringLiteral("1")), "Editar Pedidos"},
        {Tela::Listar, QVariant(2), "Enviar Pedidos"},    {Tela::Listar, QVariant(0), "Enviar Pedidos"},
        {Tela::Listar, QVariant(QString()), "Enviar Pedidos"}, {Tela::Exportar, QVariant(1), "Exportar XML"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        EXPECT_EQ(OrderListPresenter(c.tela, c.argumento, portas()).titulo(), QString::fromUtf8(c.titulo));
    }
    // Shown under the main window: its caption first, once.
    Utils::pFormPrincipalCaption = QStringLiteral("Quillotra");
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.mostrar();
    p.mostrar();
    // The caption is global and would prefix the titles in later tests. The check below still
    // finds the prefix, so the title took it when the screen was shown.
    Utils::pFormPrincipalCaption.clear();
    EXPECT_EQ(p.titulo(), QStringLiteral("Quillotra - Enviar Pedidos"));
    EXPECT_EQ(p.painel(), QStringLiteral("Nenhum pedido selecionado"));
    OrderListPresenter e(Tela::Exportar, {}, portas());
    e.mostrar();
    EXPECT_EQ(e.painel(), QStringLiteral("Está prestes a exportar 0 pedido(s)."));
}

// Editing and the report need exactly one mark, sending and deleting at least one. New and close
// are always possible on this screen.
TEST_F(OrderList, MarksCountPanelAndButtons)
{
    for (int c : {1, 2, 3})
        pedido(c, 1);
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    struct Estado
    {
        int linha;   // toggled; -1: the initial state
        int marcados;
        const char *painel;
        bool enviar, editar, relatorio, excluir;
    };
    // The steps build on each other: toggling rows 0, 2 and 1 marks all three, then 2, 0 and 1
    // again clear them one by one. A row that does not exist changes nothing.
    const Estado passos[] = {
        {-1, 0, "Nenhum pedido selecionado", false, false, false, false},
        {0, 1, "1 pedido selecionado", true, true, true, true},
        {2, 2, "2 pedidos selecionados", true, false, false, true},
        {1, 3, "3 pedidos selecionados", true, false, false, true},
        {2, 2, "2 pedidos selecionados", true, false, false, true},
        {0, 1, "1 pedido selecionado", true, true, true, true},
        {1, 0, "Nenhum pedido selecionado", false, false, false, false},
        {7, 0, "Nenhum pedido selecionado", false, false, false, false},   // no such row
    };
    for (const Estado &e : passos) {
        SCOPED_TRACE(e.linha);
        if (e.linha >= 0)
            p.alternar(e.linha);
        EXPECT_EQ(p.marcados(), e.marcados);
        EXPECT_EQ(p.painel(), QString::fromUtf8(e.painel));
        EXPECT_EQ(p.habilitado(Botao::Enviar), e.enviar);
        EXPECT_EQ(p.habilitado(Botao::Editar), e.editar);
        EXPECT_EQ(p.habilitado(Botao::Relatorio), e.relatorio);
        EXPECT_EQ(p.habilitado(Botao::Excluir), e.excluir);
        EXPECT_TRUE(p.habilitado(Botao::Novo));
        EXPECT_TRUE(p.habilitado(Botao::Fechar));
        // A key obeys the same rule as its button, so a disabled button makes its key yield
        // Nenhuma.
        EXPECT_EQ(p.tecla(Qt::Key_F5), e.enviar ? Acao::Enviar : Acao::Nenhuma);
        EXPECT_EQ(p.tecla(Qt::Key_F7), e.editar ? Acao::Editar : Acao::Nenhuma);
        EXPECT_EQ(p.tecla(Qt::Key_F8), e.relatorio ? Acao::Relatorio : Acao::Nenhuma);
        EXPECT_EQ(p.tecla(Qt::Key_F9), e.excluir ? Acao::Excluir : Acao::Nenhuma);
        EXPECT_EQ(p.tecla(Qt::Key_F6), Acao::Novo);
        EXPECT_EQ(p.tecla(Qt::Key_Escape), Acao::Fechar);
    }

    // The export screen: one button for export and close.
    OrderListPresenter e(Tela::Exportar, {}, portas());
    // All three orders have status 1, which this screen lists too, so row 0 exists for the toggle
    // below.
    e.carregar();
    EXPECT_EQ(e.tecla(Qt::Key_F9), Acao::Nenhuma);
    e.alternar(0);
    for (int k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        EXPECT_EQ(e.tecla(k), Acao::Nenhuma);
    // The same key deletes on the list screen, so what F9 means depends on the screen.
    EXPECT_EQ(e.tecla(Qt::Key_F9), Acao::Exportar);
    EXPECT_EQ(e.tecla(Qt::Key_F10), Acao::Fechar);
    for (Botao b : {Botao::Novo, Botao::Editar, Botao::Relatorio, Botao::Excluir})
        EXPECT_FALSE(e.visivel(b));
    EXPECT_TRUE(e.visivel(Botao::Enviar));
    EXPECT_TRUE(e.visivel(Botao::Fechar));
}

// Orders awaiting invoicing are refused before the confirmation; a refused
// or unconfirmed send writes nothing and keeps the marks.
TEST_F(OrderList, SendRefusalsComeBeforeAnyFile)
{
    instalar(envio());
    pedido(1, 1);
    pedido(2, 7);
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    marcar(p, {1, 2});
    // One order awaiting invoicing blocks the whole send, although order 1 alone could go.
    p.enviar();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("AVIS"));
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não é possível enviar pedidos que estão aguardando o faturamento!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Enviar Pedidos"));
    EXPECT_TRUE(confirmacoes.isEmpty());

    // The refusal kept both marks, so this toggle unmarks order 2 and leaves order 1, hence the
    // count "1" in the confirmation.
    marcar(p, {2});
    resposta = QStringLiteral("N");
    p.enviar();
    EXPECT_EQ(confirmacoes, QStringList{"1"});
    EXPECT_EQ(execucoes, 0);
    // Not even the folder may exist: it is created after the confirmation, not before.
    EXPECT_FALSE(QFileInfo::exists(envio()));
    EXPECT_FALSE(p.encerrar());
    EXPECT_EQ(p.marcados(), 1);
    EXPECT_EQ(sink.shown.size(), 1);
}

// The marked orders replace an earlier Pedido.ped, by order number, and the
// client runs the order operation.
TEST_F(OrderList, SendWritesPedidoPedAndRunsTheClient)
{
    usuario(15);
    instalar(envio());
    pedido(1, 1, {{"NUMPEDIDO", 30}});
    pedido(2, 101, {{"NUMPEDIDO", 10}});
    // Never marked, so it must be missing from the file although its number 20 lies between the
    // two that are sent.
    pedido(3, 1, {{"NUMPEDIDO", 20}});
    item(1, 1, 1);
    item(2, 2, 2, {{"QUANTIDADE", 5}});
    item(3, 3, 3);
    // The folder is made here so that an older file can lie in it. On a case-sensitive file system
    // PEDIDO.PED and Pedido.ped are two files, and the old one has to be removed, not just
    // overwritten.
    QDir().mkpath(envio());
    testsupport::writeFile(envio() + QStringLiteral("PEDIDO.PED"), "velho\r\n");

    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    marcar(p, {1, 2});
    p.enviar();
    EXPECT_EQ(confirmacoes, QStringList{"2"});
    EXPECT_EQ(execucoes, 1);
    EXPECT_TRUE(p.encerrar());
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(envio() + QStringLiteral("PEDIDO.PED")));
    // The last two values come from DIR3 and DIR4 of the INI. In DIR4 each space arrives as two
    // backslashes and an underscore.
    EXPECT_EQ(opcoes, QStringLiteral("OPERACAO=pedido;NUMPROXPEDIDO=15;DESCONTOPRAZOUNICO=0;EXTRA_CARGAFDB=1;"
                                     "EXTRA_APAGARDB=0;DIRETORIODICIONARIO=")
                          + dir.path() + QStringLiteral("/carga2;DIRETORIOCOMPLETODICIONARIO=C:\\Arquivos\\\\_de\\\\_Programas\\X"));

    // The file: the two name lines, then each marked order with its items,
    // by order number (10, then 30); status 101 leaves as 1.
    const QStringList linhas = QString::fromLatin1(arquivoEnviado).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two name lines plus two orders with one item each make 2 + 2 * 2 = 6. SkipEmptyParts drops
    // the empty piece after a final line break.
    ASSERT_EQ(linhas.size(), 6) << arquivoEnviado.toStdString();
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("interestadual,imp_unidadesPedida,codFormaCompra,numPedido,")));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("codPedido,codProduto,")));
    // value() gives an empty string for a missing field, so a short line fails a comparison
    // instead of stopping the test.
    const auto campo = [](const QString &linha, int i) { return linha.split(u',').value(i); };
    EXPECT_EQ(campo(linhas[2], 0), QStringLiteral("PEDIDO_D"));
    EXPECT_EQ(campo(linhas[2], 4), QStringLiteral("'10'"));
    EXPECT_EQ(campo(linhas[2], 6), QStringLiteral("'1'"));
    // An item line has the order code right after the record name. Order 2 comes first because its
    // number is 10.
    EXPECT_EQ(campo(linhas[3], 0) + campo(linhas[3], 1), QStringLiteral("ITEMPEDIDO_D'2'"));
    EXPECT_EQ(campo(linhas[4], 4), QStringLiteral("'30'"));
    EXPECT_EQ(campo(linhas[5], 0) + campo(linhas[5], 1), QStringLiteral("ITEMPEDIDO_D'1'"));
    // The same bytes as the order export of the two codes.
    Pedido().exportaPedidoTxt(dir.file(QStringLiteral("referencia.ped")), {QStringLiteral("1"), QStringLiteral("2")});
    // The reference was asked for codes 1 and 2 in that order and still matches, so the export
    // itself sorts by order number.
    EXPECT_EQ(arquivoEnviado, testsupport::readFile(dir.file(QStringLiteral("referencia.ped"))));
}

TEST_F(OrderList, SendStopsWhenTheUploadFolderFails)
{
    pedido(1, 1);
    // A plain file in the place of a parent folder: no folder can be created below it, which
    // forces the second case to fail.
    testsupport::writeFile(dir.file(QStringLiteral("arquivo")), "x");
    const struct
    {
        QString dir1;
        QString texto;
    } casos[] = {
        {QString(), QStringLiteral("O diretório de envio de pedidos não foi configurado!\r\nO envio de pedidos foi cancelado.")},
        {dir.file(QStringLiteral("arquivo/envio")),
         QStringLiteral("O diretório de envio de pedidos não pode ser criado!\r\nO envio de pedidos foi cancelado.\r\n")
             + dir.file(QStringLiteral("arquivo/envio"))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // The old reference goes before the next installation. Plain assignment in instalar would
        // build the new one while the old one was still alive.
        cfg.reset();
        instalar(c.dir1);
        sink.shown.clear();
        OrderListPresenter p(Tela::Listar, {}, portas());
        p.carregar();
        p.alternar(0);
        p.enviar();
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].kind, QStringLiteral("AVIS"));
        EXPECT_EQ(sink.shown[0].text, c.texto);
        EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(execucoes, 0);
        // A failed send keeps the screen open, so the user can try again once the folder is
        // corrected.
        EXPECT_FALSE(p.encerrar());
    }
}

TEST_F(OrderList, NewAndEditOpenTheOrderScreenHidden)
{
    usuario(1);
    pedido(1, 1, {{"NUMPEDIDO", 10}});
    pedido(2, 7, {{"NUMPEDIDO", 20}});
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();

    marcar(p, {1});
    p.editar();
    p.novo();
    // The screen is hidden while the order screen is open and shown again afterwards. Code 0 asks
    // for a new order.
    EXPECT_EQ(chamadas, (QStringList{"esconde", "pedido 1", "mostra", "esconde", "pedido 0", "mostra"}));
    // Marks do not survive a visit to the order screen.
    EXPECT_EQ(p.marcados(), 0);
    EXPECT_EQ(p.painel(), QStringLiteral("Nenhum pedido selecionado"));
    EXPECT_TRUE(sink.shown.isEmpty());

    // Awaiting invoicing: refused, its mark cleared.
    chamadas.clear();
    marcar(p, {2});
    p.editar();
    // The refusal comes before the list is hidden, so the log stays empty.
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(p.marcados(), 0);
    EXPECT_FALSE(p.linhas()[1].marcado);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Não é possível editar pedidos que estão aguardando o faturamento!"));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Enviar Pedidos"));

    // Without a valid user the order screen is not opened.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM USUARIO"));
    p.novo();
    // The user is checked before the screen is hidden, so not even "esconde" is logged.
    EXPECT_TRUE(chamadas.isEmpty());
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[1].text,
              QStringLiteral("Usuário não está cadastrado no banco de dados!\r\nEntre em contato com o suporte técnico."));
    EXPECT_EQ(sink.shown[1].caption, QStringLiteral("Atenção"));
}

TEST_F(OrderList, PreviewAndItsPrinterMessage)
{
    pedido(41, 1);
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    p.alternar(0);
    p.relatorio();
    falhaRelatorio = true;
    p.relatorio();
    // "mostra" follows the failed report as well: the screen comes back even when the port throws.
    EXPECT_EQ(chamadas, (QStringList{"esconde", "relatorio 41 | 1", "mostra", "esconde", "relatorio 41 | 1", "mostra"}));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QString());
    // The message is the text of the exception, a space and a fixed hint about the printer.
    EXPECT_EQ(sink.shown[0].text, QStringLiteral("Sem impressora. Verifique as permissões da sua impressora."));
    // The report keeps the mark, which is why the second call works without marking again.
    EXPECT_EQ(p.marcados(), 1);
}

// Deleted orders (status 3, those awaiting invoicing too) leave the list.
TEST_F(OrderList, DeleteAfterTheQuestion)
{
    for (int c : {1, 2, 3})
        pedido(c, c == 2 ? 7 : 1);
    OrderListPresenter p(Tela::Listar, {}, portas());
    p.carregar();
    marcar(p, {1, 2});
    // Answering no must leave both the statuses and the marks as they were, so the second attempt
    // needs no new marks.
    sink.yes = false;
    p.excluir();
    EXPECT_EQ(status(), (QStringList{"1:1", "2:7", "3:1"}));
    EXPECT_EQ(p.marcados(), 2);

    sink.yes = true;
    p.excluir();
    // One question per attempt, not per order: two marked orders still give a single question,
    // with its text in the singular.
    ASSERT_EQ(sink.asked.size(), 2);
    EXPECT_EQ(sink.asked[1].text, QStringLiteral("O Pedido selecionado será apagado!\rDeseja continuar?"));
    EXPECT_EQ(sink.asked[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(status(), (QStringList{"1:3", "2:3", "3:1"}));
    EXPECT_EQ(codigos(p), QList<int>{3});
    EXPECT_EQ(p.marcados(), 0);
    EXPECT_EQ(p.painel(), QStringLiteral("Nenhum pedido selecionado"));
}

TEST_F(OrderList, ExportHandsTheCodesByOrderNumberAndReportsTheOutcome)
{
    pedido(1, 4, {{"NUMPEDIDO", 30}});
    pedido(2, 0, {{"NUMPEDIDO", 10}});
    pedido(3, 1, {{"NUMPEDIDO", 20}});
    OrderListPresenter p(Tela::Exportar, {}, portas());
    // mostrar also loads the list, so no separate carregar is needed before marking.
    p.mostrar();
    const struct
    {
        bool gravou, falha;
        const char *tipo, *texto;
    } casos[] = {
        {true, false, "INFO", "Pedido(s) exportado(s) com sucesso!"},
        {false, false, "AVIS", "Nenhum pedido foi exportado!"},
        {true, true, "ERRO",
         "Não foi possível exportar o(s) pedido(s)!\rVerifique se o arquivo \"/tmp/x.xml\" foi aberto por outro programa, "
         "ou está definido como \"Somente leitura\"!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        gravou = c.gravou;
        falhaExportacao = c.falha;
        chamadas.clear();
        sink.shown.clear();
        // The marks are cleared after all three outcomes, the failed one included. Otherwise this
        // call would unmark the orders in the next round.
        marcar(p, {1, 2, 3});
        EXPECT_EQ(p.painel(), QStringLiteral("3 pedidos selecionados"));
        p.exportar(QStringLiteral("/tmp/x.xml"));
        // Numbers 10, 20 and 30 belong to orders 2, 3 and 1, so the codes are passed as 2,3,1.
        EXPECT_EQ(chamadas, QStringList{"xml 2,3,1 /tmp/x.xml"});
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown[0].kind, QString::fromLatin1(c.tipo));
        EXPECT_EQ(sink.shown[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Pedidos"));
        EXPECT_EQ(p.marcados(), 0);
        EXPECT_EQ(p.painel(), QStringLiteral("Nenhum pedido selecionado"));
        EXPECT_FALSE(p.habilitado(Botao::Enviar));
        EXPECT_EQ(codigos(p), (QList<int>{2, 3, 1})) << "the orders stay";
    }
}

// The real export: one document of the marked orders; a code list whose
// orders are gone writes nothing and says so.
TEST_F(OrderList, ExportWritesTheOrderXml)
{
    pedido(1, 4, {{"NUMPEDIDO", 30}});
    pedido(2, 0, {{"NUMPEDIDO", 10}});
    item(1, 1, 1);
    item(2, 2, 2);
    const QString arquivo = dir.file(QStringLiteral("pedidos.xml"));
    OrderListPresenter::Portas real = portas();
    // The real export replaces the recording one, while the other ports stay fakes.
    real.exportarXml = OrderListPresenter::portasPadrao().exportarXml;
    OrderListPresenter p(Tela::Exportar, {}, real);
    p.mostrar();
    marcar(p, {1, 2});
    p.exportar(arquivo);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].kind, QStringLiteral("INFO"));
    const QString xml = QString::fromUtf8(testsupport::readFile(arquivo));
    const qsizetype dez = xml.indexOf(QStringLiteral("NUMPEDIDO=\"10\"")), trinta = xml.indexOf(QStringLiteral("NUMPEDIDO=\"30\""));
    EXPECT_GE(dez, 0) << xml.toStdString();
    EXPECT_GT(trinta, dez) << "by order number";

    // The items go first, since they refer to the orders. The presenter is not reloaded, so its
    // list still holds both rows and order 1 can be marked although it is gone from the database.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM ITEMPEDIDO"));
    testsupport::exec(banco(), QStringLiteral("DELETE FROM PEDIDO"));
    marcar(p, {1});
    p.exportar(dir.file(QStringLiteral("vazio.xml")));
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[1].text, QStringLiteral("Nenhum pedido foi exportado!"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("vazio.xml"))));
}

// The layout functions are static and work on numbers alone, so this test needs no fixture,
// database or INI file.
TEST(OrderListLayout, FontsSizesAndPositionsByTheFormSize)
{
    // The fonts and the button width change at different sizes: 851 already has group font 10 but
    // still buttons of 95, and 1145 has group font 11 but buttons of 142.
    const struct
    {
        int largura, altura;
        int grupo, form, painel, botao, larguraBotao;
        bool negrito;
    } casos[] = {
        {640, 480, 8, 8, 20, 8, 95, false},        {800, 600, 8, 8, 20, 8, 95, false},
        {1024, 768, 10, 11, 25, 8, 142, false},    {1280, 1024, 11, 13, 30, 11, 191, true},
        {1145, 700, 11, 13, 30, 8, 142, false},    {851, 700, 10, 11, 25, 8, 95, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.largura);
        const OrderListPresenter::Leiaute l = OrderListPresenter::leiaute(c.largura, c.altura);
        EXPECT_EQ(l.fonteGrupo, c.grupo);
        EXPECT_EQ(l.fonteForm, c.form);
        EXPECT_EQ(l.alturaPainel, c.painel);
        // The panel text is bold in the two larger steps, with heights 25 and 30, and normal at
        // 20.
        EXPECT_EQ(l.painelNegrito, c.painel > 20);
        EXPECT_EQ(l.fonteBotao, c.botao);
        EXPECT_EQ(l.larguraBotao, c.larguraBotao);
        EXPECT_EQ(l.botaoNegrito, c.negrito);
    }
    // (1000 - 6 * 142) / 7 = 21.14 -> 21; (500 - 95 - 145) / 3 = 86.67 -> 87.
    EXPECT_EQ(OrderListPresenter::posicoesBotoes(1000, std::vector<int>(6, 142)),
              (std::vector<int>{21, 184, 347, 510, 673, 836}));
    // With unequal widths each position adds the previous button and a gap: 87 + 95 + 87 = 269.
    EXPECT_EQ(OrderListPresenter::posicoesBotoes(500, {95, 145}), (std::vector<int>{87, 269}));
    // w = (935 - 35) / 9 = 100.
    EXPECT_EQ(OrderListPresenter::largurasColunas(935), (std::vector<int>{90, 100, 90, 200, 85, 90, 115, 130, 25}));
}

} // namespace
