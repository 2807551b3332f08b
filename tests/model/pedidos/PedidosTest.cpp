// Orders: the status selectors, the look-ups, the writers (posting and
// applying), copy and removal, the full report and the load slot.
#include "PedidosFixture.h"
#include "model/servicos/Servicos.h"

#include "foundation/connection/Erro.h"

#include <QSet>

#include <algorithm>

namespace {

using pedidostest::Pedidos;

// Stores one order per status, so the row count and the statuses read back show which set a
// selector stands for. The same object runs the selectors in turn, and each call replaces the list
// of the one before.
TEST_F(Pedidos, StatusSelectorsListTheirSetsOrderedByNumber)
{
    const QList<int> todos{0, 1, 2, 3, 4, 6, 7, 101, 102, 103, 104};
    int cod = 1;
    // Status 4 alone goes to licence 6 and the rest to licence 5, which lets the second half of
    // the test tell own orders from foreign ones.
    for (int s : todos)
        pedido(cod++, s, {{"CODLICENCA", s == 4 ? 6 : 5}});
    // Expected statuses are written in ascending order because the ones read are sorted before the
    // comparison. Selector 9 is 8 without status 4, and 111 is 9 with 101 to 104 added.
    const struct
    {
        int selector;
        QList<int> status;
    } casos[] = {
        {0, todos},
        {1, {1}},
        {2, {2}},
        {4, {4}},
        {8, {1, 2, 4, 7}},
        {9, {1, 2, 7}},
        {10, {1, 2, 4, 6, 7}},
        {111, {1, 2, 7, 101, 102, 103, 104}},
        {112, {1, 2, 4, 6, 7, 101, 102, 103, 104}},
        {113, {0, 1, 2, 4, 7, 101, 102, 103, 104}},
        {3, {3}},      // outside the table: the status of that code
        {555, {}},     // not a status: nothing
    };
    Pedido p;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(p.recuperaPedidosStatus(c.selector, 0), c.status.size());
        QList<int> lidos = coluna("CODSTATUSPEDIDO");
        const QList<int> numeros = coluna("NUMPEDIDO");
        EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
        std::sort(lidos.begin(), lidos.end());
        EXPECT_EQ(lidos, c.status);
    }
    EXPECT_EQ(p.getCodPedido(), -1) << "the list does not fill the object";

    // The installation variant: own orders only, selector 10 included.
    Utils::codLicenca = 5;
    // These sets are not simply the ones above filtered by licence: selector 8 falls from {1, 2,
    // 4, 7} to {1}, although the orders with statuses 2 and 7 also belong to licence 5. Selector 9
    // loses status 7 but keeps 2.
    const struct
    {
        int selector;
        QList<int> status;
    } proprios[] = {{1, {1}}, {3, {3}}, {8, {1}}, {9, {1, 2}}, {10, {1, 6}}, {7, {7}}};
    for (const auto &c : proprios) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(p.recuperaPedidosStatus(c.selector, 0, 0), c.status.size());
        QList<int> lidos = coluna("CODSTATUSPEDIDO");
        std::sort(lidos.begin(), lidos.end());
        EXPECT_EQ(lidos, c.status);
    }
}

TEST_F(Pedidos, LookUpsCountAndCopyTheFirstRow)
{
    // The next code is the highest one plus one, so an empty table gives 1. With codes 1, 2, 3 and
    // 7 stored it gives 8 and leaves the gap from 4 to 6 unused.
    Pedido vazio;
    EXPECT_EQ(vazio.proximoCodPedido(), 1);
    pedido(1, 1, {{"IMP_CODPEDIDO", "X1"}, {"HORAINICIAL", QTime(8, 0)}, {"HORAFINAL", QTime(9, 0)}});
    pedido(2, 4, {{"IMP_CODPEDIDO", "X1"}, {"NUMPEDIDO", 10}});
    pedido(3, 2, {{"IMP_CODPEDIDO", "X1"}});
    pedido(7, 3);
    Pedido p;
    EXPECT_EQ(p.proximoCodPedido(), 8);

    EXPECT_EQ(p.dadoPedido(3), 1);
    EXPECT_EQ(p.getCodStatusPedido(), 2);
    EXPECT_EQ(p.getCodClienteFornec(), QString()) << "the stored row replaces the defaults";
    EXPECT_EQ(p.dadoPedido(99), 0);
    EXPECT_EQ(p.dadoPedidoPorNumPedido(10), 2);   // orders 1 and 2 share the number
    EXPECT_EQ(p.dadoPedidoPorImpCodPedido(QStringLiteral("X1")), 2);   // statuses 1 and 4 only
    EXPECT_EQ(p.dadosPedido(), 2);
    EXPECT_EQ(p.BuscaPedidosFaturados(), 1);
    EXPECT_EQ(p.BuscaPedidosFaturados(1, 1), 1);

    // Opened before and closed after the time, both strictly.
    const QDateTime dia(QDate(2024, 3, 1), QTime());
    // At 8:30 only order 1 (8:00 to 9:00) is open, since the others start at 9:00. At 9:00 sharp
    // order 1 has just closed and the others have not yet opened, which gives 0; at 9:30 the three
    // others are open.
    EXPECT_EQ(p.recuperaPedidosPorData(dia, QDateTime(dia.date(), QTime(8, 30))), 1);
    EXPECT_EQ(p.getCodPedido(), 1);
    EXPECT_EQ(p.recuperaPedidosPorData(dia, QDateTime(dia.date(), QTime(9, 0))), 0);
    EXPECT_EQ(p.recuperaPedidosPorData(dia, QDateTime(dia.date(), QTime(9, 30))), 3);

    Pedido carregado(2);
    EXPECT_EQ(carregado.getCodStatusPedido(), 4);
    EXPECT_EQ(p.verificaCodigo(2), 1);
    EXPECT_EQ(p.verificaCodigo(5), 0);
    EXPECT_EQ(p.criarPedidosTemp(), 0);
}

// A new order carries -1 in the codes not chosen yet, but status 1, number 1 and licence 0. The
// getter getCodClienteFornec returns text, so its unset value is the string "-1".
TEST_F(Pedidos, NewObjectHasTheDefaults)
{
    Pedido p;
    EXPECT_EQ(p.getCodPedido(), -1);
    EXPECT_EQ(p.getCodStatusPedido(), 1);
    EXPECT_EQ(p.getCodTipoFaturamento(), -1);
    EXPECT_EQ(p.getCodFormaCompra(), -1);
    EXPECT_EQ(p.getCodCliente(), -1);
    EXPECT_EQ(p.getNumPedido(), 1);
    EXPECT_EQ(p.getCodlicenca(), 0);
    EXPECT_EQ(p.getCodClienteFornec(), QStringLiteral("-1"));
    EXPECT_EQ(p.getValorTotal(), core::Money());
    EXPECT_EQ(p.getData(), QDate::currentDate());
    EXPECT_NE(p.getStatPed(), nullptr);
}

// The list is checked before the search: -1 means that the text was refused, 0 that it was well
// formed but matched no order.
TEST_F(Pedidos, XmlCodeListTakesIntegersOnly)
{
    pedido(3, 1);
    pedido(1, 4);
    Pedido p;
    // An empty list is refused and does not mean every order. Blanks around a number are accepted,
    // while a letter, a bracket or a semicolon refuses the whole list: "1, x" gives -1 even though
    // order 1 exists.
    const struct
    {
        const char *codigos;
        int esperado;
    } casos[] = {
        {"", -1}, {"1, x", -1}, {"1) OR (1=1", -1}, {"1;2", -1}, {"8, 9", 0}, {"3,1", 2}, {" 1 ", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigos);
        EXPECT_EQ(p.buscaPedidosXML(QString::fromLatin1(c.codigos)), c.esperado);
    }
    EXPECT_EQ(p.buscaPedidosXML(QStringLiteral("3,1,77")), 2);
    // The result is ordered by code and not by place in the list, and 77, which is not stored, is
    // passed over without an error.
    EXPECT_EQ(coluna("CODPEDIDO", CriaDmPedidos().qryPedidoXML), (QList<int>{1, 3}));
    QVariant pacote;
    p.getDataCdsPedidoXML(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().rowCount(), 2);
    EXPECT_EQ(p.retornaCDSPedidoXML()->recordCount(), 2);

    // A list longer than one IN list of the engine.
    QStringList muitos;
    for (int i = 1; i <= 3200; ++i)
        muitos << QString::number(i);
    EXPECT_EQ(p.buscaPedidosXML(muitos.join(u',')), 2);
}

TEST_F(Pedidos, ResponseListsShortagesAndInvoiced)
{
    pedido(1, 4);   // short item
    pedido(2, 4);   // fully served
    pedido(3, 1);   // response, not invoiced
    pedido(4, 4);   // no response
    pedido(5, 4, {{"CODUSUARIO", 9}, {"CODLICENCA", 8}});
    const auto retorno = [&](int cod, int ped, int tipo) {
        testsupport::insert(banco(), QStringLiteral("RETORNO"),
                            {{"CODRETORNO", cod}, {"CODPEDIDO", ped}, {"CODTIPORETORNO", tipo}, {"CODCLIENTE", 1},
                             {"CODFILIAL", 1}});
    };
    // An item is short when QUANTIDADEATENDIDA is below QUANTIDADE: 3 of 5 is, while 5 of 5 and 4
    // of 4 are not.
    const auto itemRetorno = [&](int cod, int ret, int pedida, int atendida) {
        testsupport::insert(banco(), QStringLiteral("ITEMRETORNO"),
                            {{"CODITEMRETORNO", cod}, {"CODRETORNO", ret}, {"CODPRODUTO", 1}, {"QUANTIDADE", pedida},
                             {"QUANTIDADEATENDIDA", atendida}});
    };
    retorno(1, 1, 1);
    itemRetorno(1, 1, 5, 3);
    itemRetorno(2, 1, 5, 5);
    retorno(2, 2, 1);
    itemRetorno(3, 2, 4, 4);
    retorno(3, 3, 2);
    retorno(4, 5, 1);
    retorno(5, 1, 1);   // a second response of order 1

    Pedido p;
    // Orders 1, 2, 3 and 5 have a response; order 1 counts once in spite of its two. The call with
    // user 9 and licence 8 keeps order 5 alone.
    EXPECT_EQ(p.BuscaPedidosComRetorno(), 4);
    EXPECT_EQ(p.BuscaPedidosComRetorno(9, 8), 1);
    EXPECT_EQ(p.buscarPedidosComFaltas(), 1);
    QVariant pacote;
    p.getDataCdsPedido(pacote);   // the shortage list, not the last order list
    const ds::DataPacket faltas = pacote.value<ds::DataPacket>();
    ASSERT_EQ(faltas.rowCount(), 1);
    EXPECT_EQ(coluna("CODPEDIDO", CriaDmPedidos().qryPedidoFaltas), QList<int>{1});
    // Fills the same data set as the shortage search, so a caller who still needs the shortages
    // must take their packet first. Order 3 has a response but status 1, and order 4 has status 4
    // but no response; neither is listed.
    EXPECT_EQ(p.buscarPedidosFaturados(), 2);
    EXPECT_EQ(coluna("CODPEDIDO", CriaDmPedidos().qryPedidoFaltas), (QList<int>{1, 2}));
    EXPECT_EQ(p.buscarPedidosPorTipoRetorno(1), 4);   // one row per response
    EXPECT_EQ(p.buscarPedidosPorTipoRetorno(7), 0);

    // Orders 5, 2 and 1 have a response of type 1. Here order 1 comes once, unlike in the search
    // by response type, and the highest code comes first.
    EXPECT_EQ(p.getPreenchimentoLookup(1), 3);
    EXPECT_EQ(coluna("CODPEDIDO", CriaDmPedidos().qryPreencheLookup), (QList<int>{5, 2, 1}));
    Utils::CompanyStr = QStringLiteral("QUORVELDA");
    Utils::codLicenca = 8;
    EXPECT_EQ(p.getPreenchimentoLookup(1), 1);
}

// Follows an order through its two steps: adicionarPedido, atualizarPedido and updateFormadeCompra
// only post to a data set in memory, and applyUpdate sends the posted rows to the database.
// Reading back with a new Pedido shows what was really stored.
TEST_F(Pedidos, PostedOrderIsWrittenByApplyAndUpdated)
{
    Pedido p;
    p.setCodPedido(p.proximoCodPedido());
    p.setCodCliente(1);
    p.setCodFilial(1);
    p.setNumPedido(44);
    p.setValorTotal(core::Money::fromCents(12345));
    p.setTipoFaturamento(QStringLiteral("Boleto"));
    ASSERT_EQ(p.adicionarPedido(), 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 0) << "posting only";
    p.applyUpdate();
    ASSERT_EQ(contar(QStringLiteral("PEDIDO")), 1);

    EXPECT_EQ(p.updateFormadeCompra(QStringLiteral("À vista")), 0);
    p.applyUpdate();
    Pedido lido(1);
    EXPECT_EQ(lido.getValorTotal(), core::Money::fromCents(12345));
    EXPECT_EQ(lido.getFormadeCompra(), QStringLiteral("À vista"));
    EXPECT_EQ(lido.getNumPedido(), 44);

    // Update through the list's current row.
    lido.setPrazoEstimado(QStringLiteral("30/60"));
    ASSERT_EQ(lido.atualizarPedido(), 0);
    lido.applyUpdate();
    EXPECT_EQ(Pedido(1).getPrazoEstimado(), QStringLiteral("30/60"));

    // A refused change raises with the database's message; the packet
    // writers give -1.
    Pedido dup;
    dup.setCodPedido(1);
    dup.setCodCliente(1);
    dup.setCodFilial(1);
    // Code 1 is already stored, yet posting returns 0, since the data set in memory does not know
    // the keys of the table. The conflict surfaces only in applyUpdate, as an exception.
    ASSERT_EQ(dup.adicionarPedido(), 0);
    EXPECT_THROW(dup.applyUpdate(), std::exception);
    // The refused row is still in the data set, so its packet repeats the same conflict. This
    // overload writes at once and turns the failure into -1 where applyUpdate throws.
    QVariant pacote = QVariant::fromValue(CriaDmPedidos().qryPedidoADD.cds.data());
    EXPECT_EQ(dup.adicionarPedido(pacote), -1);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    dup.setCodPedido(2);
    ASSERT_EQ(dup.adicionarPedido(), 0);
    pacote = QVariant::fromValue(CriaDmPedidos().qryPedidoADD.cds.data());
    EXPECT_EQ(dup.adicionarPedido(pacote), 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 2);
    EXPECT_EQ(dup.adicionarPedido(QVariant(3)), -1);

    // Removal through the list: the current row goes.
    Pedido r;
    // The look-up makes order 2 the current row, and the removal acts on that row in the database
    // without a later applyUpdate.
    ASSERT_EQ(r.dadoPedido(2), 1);
    EXPECT_EQ(r.removerPedido(), 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 1")), 1);
}

// The status is checked before anything changes, so 555 leaves the object at 1. A known status is
// only posted and still needs applyUpdate.
TEST_F(Pedidos, StatusChangeNeedsAKnownStatus)
{
    pedido(1, 1);
    Pedido p(1);
    EXPECT_EQ(p.setaEstadoPedido(555), -1);
    EXPECT_EQ(p.getCodStatusPedido(), 1);
    EXPECT_EQ(p.setaEstadoPedido(7), 0);
    p.applyUpdate();
    EXPECT_EQ(Pedido(1).getCodStatusPedido(), 7);
}

// Covers three ways to delete: apagarPedido() on the loaded order only sets status 3, apagarPedido
// with a code removes the row and its items, and removerPedidosSemItens sweeps orders that have no
// items.
TEST_F(Pedidos, DeletesLogicalPhysicalAndItemless)
{
    for (int s : {1, 2, 4, 7, 101, 102, 103, 104})
        pedido(s, s);
    pedido(200, 1);
    item(1, 200, 1);
    pedido(300, 1);
    item(2, 300, 2);

    Pedido p(200);
    p.apagarPedido();
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 200 AND CODSTATUSPEDIDO = 3")), 1);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 200")), 1);
    EXPECT_EQ(p.recuperaPedidosStatus(0, 0), 10) << "only selector 0 lists status 3";
    Pedido inexistente;
    inexistente.setCodPedido(999);
    inexistente.apagarPedido();
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 10);

    EXPECT_EQ(p.apagarPedido(300), 0);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 300")), 0) << "its items go with it";

    // Nine orders are left: the eight without items and order 200. The sweep deletes 1 and 101 to
    // 104, but spares statuses 2, 4 and 7 although they have no items either. Order 200 still has
    // its item.
    p.removerPedidosSemItens();
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{"2", "4", "7", "200"}));
    EXPECT_FALSE(CriaDmPedidos().qryApagarPedidoSemItens.cds.isActive());
}

// With a number, copiarPedido writes the copy of the order and of its items at once and as one
// unit. Without one it only posts the order and leaves the items to copiarItens. The object then
// stands for the new order.
TEST_F(Pedidos, CopyWithItemsMakesANewOrderAndKeepsTheSource)
{
    pedido(5, 4, {{"VALORTOTAL", QVariant::fromValue(core::Money::fromCents(5000))}});
    item(10, 5, 1, {{"CODPRODUTOCLIENTE", "K1"}});
    item(11, 5, 2);
    // Order 8 and item 40 hold the highest codes, so the copy of order 5 must become order 9 with
    // items 41 and 42, not order 6 with items 12 and 13.
    pedido(8, 1);
    item(40, 8, 3);

    Pedido p(5);
    ASSERT_EQ(p.copiarPedido(77), 0);
    EXPECT_EQ(p.getCodPedido(), 9);
    const QList<QVariantList> novo = testsupport::rows(
        banco(), QStringLiteral("SELECT CODSTATUSPEDIDO, NUMPEDIDO, DATA, VALORTOTAL FROM PEDIDO WHERE CODPEDIDO = 9"));
    ASSERT_EQ(novo.size(), 1);
    EXPECT_EQ(novo[0][0].toInt(), 1);
    EXPECT_EQ(novo[0][1].toInt(), 77);
    EXPECT_EQ(novo[0][2].toDate(), QDate::currentDate());
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODITEMPEDIDO || ':' || CODPRODUTO || ':' ||"
                                                          " COALESCE(CODPRODUTOCLIENTE, '') FROM ITEMPEDIDO"
                                                          " WHERE CODPEDIDO = 9 ORDER BY 1")),
              (QStringList{"41:1:K1", "42:2:"}));
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 5")), 2);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 5 AND CODSTATUSPEDIDO = 4")), 1);

    // An item copy that fails leaves nothing of the copy and the object as it was.
    testsupport::immediate(banco(), QStringLiteral("CREATE TRIGGER T_FALHA FOR ITEMPEDIDO BEFORE INSERT AS BEGIN"
                                                   " IF (NEW.CODPEDIDO > 9) THEN NEW.CODPRODUTO = -5; END"));
    Pedido q(5);
    // The trigger spares orders up to 9, so the first copy stays valid and this one, which would
    // be order 10, is refused at its items. Code 10 is free again afterwards, and the posting copy
    // below takes it.
    EXPECT_EQ(q.copiarPedido(78), -1);
    EXPECT_EQ(q.getCodPedido(), 5);
    EXPECT_EQ(q.getNumPedido(), 50);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 3);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO")), 5);

    // The copy that only posts.
    Pedido r(8);
    ASSERT_EQ(r.copiarPedido(), 0);
    EXPECT_EQ(r.getCodPedido(), 10);
    EXPECT_EQ(r.getNumPedido(), 80);
    r.applyUpdate();
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 10 AND CODSTATUSPEDIDO = 1")), 1);
    EXPECT_EQ(r.copiarItens(8), -1) << "the failing trigger refuses the items";
    testsupport::immediate(banco(), QStringLiteral("DROP TRIGGER T_FALHA"));
    // The argument names the source, and the items go to the order the object stands for, here 10.
    // The new item is 43, right after 42, because the refused try left none behind.
    EXPECT_EQ(r.copiarItens(8), 0);
    EXPECT_EQ(contar(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODPEDIDO = 10 AND CODITEMPEDIDO = 43")), 1);
    EXPECT_EQ(r.copiarItens(555), 0) << "an order without items copies nothing";
}

// Two things are saved together by gravaPedidoConsulta: the rows of the caller's data set and the
// change already posted to the list. Either both reach the table or neither does.
TEST_F(Pedidos, CallersDataSetIsAppliedWholeOrNotAtAll)
{
    pedido(1, 1, {{"PRAZOESTIMADO", "antes"}});
    Pedido p(1);
    p.setPrazoEstimado(QStringLiteral("depois"));
    ASSERT_EQ(p.atualizarPedido(), 0);
    // Set after the post, so the waiting change still belongs to order 1 while the values copied
    // below describe order 2.
    p.setCodPedido(2);
    ds::DataSet origem;
    origem.setData(CriaDmPedidos().qryPedidoADD.cds.data());
    // A new order, then one that repeats the key of the first.
    for (int cod : {2, 2}) {
        origem.append();
        for (const model::Coluna<Pedido> &c : Pedido::colunas())
            origem.fieldByName(QLatin1String(c.nome)).setValue(c.valor(p));
        origem.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(cod);
        origem.post();
    }
    EXPECT_EQ(p.gravaPedidoConsulta(&origem), -1);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("PRAZOESTIMADO = 'antes'")), 1)
        << "the order that existed is never changed by a failed save";
    EXPECT_FALSE(DmQuillotra::instance().inTransaction());

    origem.last();
    // Taking out the repeated row leaves one new order. The waiting change survived the failed
    // save, so this one also brings order 1 to "depois".
    origem.remove();
    EXPECT_EQ(p.gravaPedidoConsulta(&origem), 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 2);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 1 AND PRAZOESTIMADO = 'depois'")), 1);
    EXPECT_EQ(p.gravaPedidoConsulta(nullptr), -1);
}

TEST_F(Pedidos, InsertFromColumnAndValueListsBindsEveryValue)
{
    Pedido p;
    const QString base = QStringLiteral("CODSTATUSPEDIDO, DATA, HORAINICIAL, HORAFINAL, VALORTOTAL, CODTIPOFATURAMENTO,"
                                        " CODFORMACOMPRA, CODCLIENTE, CODFILIAL, CODUSUARIO, NUMPEDIDO, CODLICENCA,"
                                        " DATAATUALIZACAO, ");
    const QString valores = QStringLiteral("1, '2024-03-01', '10:00:00', '11:00:00', 12.5, -1, -1, 1, 1, 1, 3, 5,"
                                           " '2024-03-01 10:00:00', ");
    // Accepted are lower-case column names, a comma inside quotes, a doubled quote for one quote,
    // and a bare NULL. Refused are an unknown or repeated column, anything beyond a plain name,
    // more values than columns, a subquery and a text without its closing quote.
    const struct
    {
        QString campos;
        QString valores;
        int esperado;
    } casos[] = {
        {base + QStringLiteral("codpedido, TIPOFATURAMENTO"), valores + QStringLiteral("1, 'a, ''b'''"), 0},
        {base + QStringLiteral("CODPEDIDO, TIPOFATURAMENTO"), valores + QStringLiteral("2, ''');DELETE FROM PEDIDO;--'"), 0},
        {base + QStringLiteral("CODPEDIDO, NAOEXISTE"), valores + QStringLiteral("3, 'x'"), -1},
        {base + QStringLiteral("CODPEDIDO, \"CODPEDIDO\" FROM"), valores + QStringLiteral("4, 5"), -1},
        {base + QStringLiteral("CODPEDIDO"), valores + QStringLiteral("5, 6"), -1},
        {base + QStringLiteral("CODPEDIDO"), valores + QStringLiteral("(SELECT 1 FROM RDB$DATABASE)"), -1},
        {base + QStringLiteral("CODPEDIDO, CODPEDIDO"), valores + QStringLiteral("6, 7"), -1},
        {base + QStringLiteral("CODPEDIDO, TIPOFATURAMENTO"), valores + QStringLiteral("8, 'sem fim"), -1},
        {base + QStringLiteral("CODPEDIDO, TIPOFATURAMENTO"), valores + QStringLiteral("9, NULL"), 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valores.toStdString());
        EXPECT_EQ(p.adicionarPedido(c.campos, c.valores), c.esperado);
    }
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO || '=' || COALESCE(TIPOFATURAMENTO, '<null>')"
                                                          " || '=' || VALORTOTAL FROM PEDIDO ORDER BY CODPEDIDO")),
              (QStringList{"1=a, 'b'=12.50", "2=');DELETE FROM PEDIDO;--=12.50", "9=<null>=12.50"}));
}

// The report has one row per item and works out unit prices: net is PRECO divided by the quantity,
// and cost is the net price before the discount percentage. An order without items gives -1.
TEST_F(Pedidos, FullReportPricesAndTexts)
{
    testsupport::insert(banco(), QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 3}, {"DESCRICAO", "Duplicata"}});
    pedido(1, 1, {{"CODTIPOFATURAMENTO", 3}, {"CODFORMACOMPRA", -1}, {"FORMADECOMPRA", "Digitada"},
                  {"VALORTOTAL", QVariant::fromValue(core::Money::fromCents(9900))}});
    const auto dinheiro = [](qint64 centavos) { return QVariant::fromValue(core::Money::fromCents(centavos)); };
    // PRECO 100.00 for 4 units gives 25.00 net. The discount field holds a percentage, 20, so the
    // cost is 25.00 / (1 - 0.20) = 31.25.
    item(1, 1, 1, {{"PRECO", dinheiro(10000)}, {"QUANTIDADE", 4}, {"DESCONTO", dinheiro(2000)}});
    // Here the divisor 1 - 1.00 is zero, so the cost is reported as 0 while the net price stays
    // 50.00 / 2 = 25.00. The next item has quantity 0, which makes both prices 0.
    item(2, 1, 2, {{"PRECO", dinheiro(5000)}, {"QUANTIDADE", 2}, {"DESCONTO", dinheiro(10000)}});   // 100 %
    item(3, 1, 3, {{"PRECO", dinheiro(5000)}, {"QUANTIDADE", 0}});
    pedido(2, 1);

    Pedido p;
    EXPECT_EQ(p.getRelatorioPedidoCompleto(2, 0), -1);
    ASSERT_EQ(p.getRelatorioPedidoCompleto(1, 0), 3);
    ds::DataSet &r = *p.getCurrentCds();
    EXPECT_EQ(&r, &CriaDmPedidos().qryRelatorioPedidoCompleto.cds);
    const struct
    {
        qint64 custo, liquido;
    } precos[] = {{3125, 2500}, {0, 2500}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ds::Row linha = r.rowAt(i);
        EXPECT_EQ(linha.asMoney(QStringLiteral("PRECOCUSTO")), core::Money::fromCents(precos[i].custo));
        EXPECT_EQ(linha.asMoney(QStringLiteral("PRECOLIQUIDO")), core::Money::fromCents(precos[i].liquido));
    }
    const ds::Row primeira = r.rowAt(0);
    EXPECT_EQ(primeira.asString(QStringLiteral("DESCRICAOTIPOFAT")), QStringLiteral("Duplicata"));
    EXPECT_EQ(primeira.asString(QStringLiteral("DESCRICAOFORMADECOMPRA")), QStringLiteral("Digitada"));
    EXPECT_EQ(primeira.asString(QStringLiteral("NOME_CLIENTE")), QStringLiteral("C1 - Drogaria"));
    EXPECT_EQ(primeira.asString(QStringLiteral("NOME_FILIAL")), QStringLiteral("Filial Um"));
    EXPECT_EQ(primeira.asString(QStringLiteral("NUMEROALVARA")), QStringLiteral("AV9"));
    EXPECT_EQ(primeira.asString(QStringLiteral("DESCRICAOPRODUTO")), QStringLiteral("Produto 1"));
    EXPECT_EQ(primeira.asString(QStringLiteral("DESCRICAOLABORATORIO")), QStringLiteral("Lab"));
    EXPECT_EQ(primeira.asMoney(QStringLiteral("PRECOTOTAL")), core::Money::fromCents(10000));
}

// Walks the list and shows which moves also fill the object. Positions count from 1, and the
// answers before a list is open differ: -1 for quantidade and pedProximo, 0 for primeiro.
TEST_F(Pedidos, NavigationAndListContent)
{
    for (int c : {1, 2, 3})
        pedido(c, 1);
    Pedido p;
    EXPECT_EQ(p.quantidade(), -1);
    EXPECT_EQ(p.pedProximo(), -1);
    EXPECT_EQ(p.primeiro(), 0);
    ASSERT_EQ(p.recuperaPedidosStatus(1, 0), 3);
    EXPECT_EQ(p.quantidade(), 3);
    EXPECT_EQ(p.getQtdePedidosCDS(), 3);
    EXPECT_EQ(p.primeiro(), 1);
    EXPECT_EQ(p.getCodPedido(), 1);
    EXPECT_EQ(p.proximo(), 2);
    EXPECT_EQ(p.pedProximo(), 3);
    EXPECT_EQ(p.getCodPedido(), 3);
    EXPECT_EQ(p.pedAnterior(), 2);
    EXPECT_EQ(p.getCodPedido(), 3) << "moving back does not fill the object";
    EXPECT_EQ(p.dadoPedido(), 2);
    EXPECT_EQ(p.getCodPedido(), 2);

    EXPECT_EQ(p.removerPedidoCds(), 0);
    EXPECT_EQ(p.quantidade(), 2);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 3) << "the list only";

    ds::DataSet copia;
    copia.setData(CriaDmPedidos().qryPedido.cds.data());
    p.limpaCDS();
    // An emptied list stays open and counts 0, unlike the -1 of a list that was never opened.
    EXPECT_EQ(p.quantidade(), 0);
    CriaDmPedidos().qryPedido.cds.close();
    EXPECT_EQ(p.setConteudoData(&copia), 0);
    EXPECT_EQ(coluna("CODPEDIDO"), (QList<int>{1, 3}));
}

// A text line is read into the import record whatever decimal separator is set for the process,
// and that setting is left as found, even when a field fails to convert.
TEST_F(Pedidos, LoadLineKeepsTheSeparator)
{
    Pedido p;
    p.getDataSetImportacao();
    ds::DataSet &imp = *p.getCurrentCds();
    EXPECT_EQ(&imp, &CriaDmPedidos().qryPedidoImportacao.cds);
    // The load table, as the data-load import makes it.
    testsupport::exec(banco(), QStringLiteral("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_PEDIDO', 'PEDIDO')"));
    model::abrir(CriaDmPedidos().qryPedidoImportacao);
    // Thirty fields, so 29 is the index of the last one. The amounts are written with a point,
    // whichever separator is in force.
    QStringList linha{"7", "F7", "4", "01/03/2024", "09:00:00", "10:00:00", "12.34", "-1", "TF", "1.5",
                      "0", "-1", "1", "1", "1", "0.5", "30", "IMP", "2", "3.25",
                      "01/03/2024 10:00:00", "0", "FF", "FC", "1", "CF", "Forma", "Tipo", "70", "5"};
    EXPECT_EQ(p.setAtributo(linha, 29), -1) << "the import record is not being inserted";
    for (const QChar separador : {QChar(u','), QChar(u'.')}) {
        SCOPED_TRACE(QString(separador).toStdString());
        core::RegionalFormat::current().decimalSeparator = separador;
        imp.append();
        EXPECT_EQ(p.setAtributo(linha, 29), 0);
        EXPECT_EQ(imp.fieldByName(QStringLiteral("VALORTOTAL")).asMoney(), core::Money::fromCents(1234));
        EXPECT_EQ(imp.fieldByName(QStringLiteral("NUMPEDIDO")).asInteger(), 70);
        imp.cancel();
        QStringList ruim = linha;
        ruim[3] = QStringLiteral("31/02/2024");
        imp.append();
        EXPECT_THROW(p.setAtributo(ruim, 29), std::exception);
        imp.cancel();
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, separador);
    }
}

TEST_F(Pedidos, ServiceListsFilledOrdersAndSavesAllowedStatuses)
{
    // Order 1 gets the higher number, 20 against 10, so a list ordered by code would show up at
    // once.
    pedido(1, 1, {{"NUMPEDIDO", 20}, {"VALORTOTAL", QVariant::fromValue(core::Money::fromCents(1999))}});
    pedido(2, 1, {{"NUMPEDIDO", 10}});
    pedido(3, 4);
    Servico s;
    EXPECT_EQ(s.dadoPedido(), 0);
    EXPECT_EQ(s.pedProximo(), -1);
    const auto lista = s.recuperaPedidosStatus(1);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0]->getCodPedido(), 2);   // by number
    EXPECT_EQ(lista[1]->getCodPedido(), 1);
    EXPECT_EQ(lista[1]->getValorTotal(), core::Money::fromCents(1999));
    EXPECT_EQ(s.dadoPedido(), 1);
    EXPECT_EQ(s.codPedido, 2);
    EXPECT_EQ(s.data, QStringLiteral("01/03/2024"));
    EXPECT_EQ(s.horaInicial, QStringLiteral("09:00:00"));
    EXPECT_EQ(s.pedProximo(), 2);
    EXPECT_EQ(s.dadoPedido(), 2);
    EXPECT_EQ(s.codPedido, 1);
    EXPECT_EQ(s.valorTotal, core::Money::fromCents(1999));
    EXPECT_TRUE(s.recuperaPedidosStatus(555).empty());

    // A status that may be set is given back by recuperaStatus, the rest become 0. Orders can have
    // status 4 or 6, but the service may not set them, so they give 0 like the unknown 555.
    const struct
    {
        int status, permitido;
    } casos[] = {{1, 1}, {3, 3}, {7, 7}, {103, 103}, {0, 0}, {4, 0}, {6, 0}, {8, 0}, {555, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(s.recuperaStatus(c.status), c.permitido);
    }
    EXPECT_EQ(s.setaEstado(1, 3), 0);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 1 AND CODSTATUSPEDIDO = 3")), 1);
    EXPECT_EQ(s.setaEstado(2, 4), -1);
    EXPECT_EQ(s.setaEstado(99, 1), -1);
    EXPECT_EQ(contar(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO = 2 AND CODSTATUSPEDIDO = 1")), 1);
}

} // namespace

// The items here live only in the object. They are kept sorted by the product description stored
// in PRODUTO, not in the order of insertion, and an item is matched by its product.
TEST_F(Pedidos, ItemListInMemoryKeepsProductDescriptionOrder)
{
    // Descriptions that differ only in letter case: upper case first.
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET DESCRICAO = 'dipirona' WHERE CODPRODUTO = 1"));
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET DESCRICAO = 'Dipirona' WHERE CODPRODUTO = 2"));
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET DESCRICAO = 'Aspirina' WHERE CODPRODUTO = 3"));

    Pedido pedido;
    EXPECT_EQ(pedido.toString(), QStringLiteral("Sem ítens no pedido."));
    EXPECT_EQ(pedido.buscaItem(1), nullptr);
    // The order takes over the pointer, so the test does not delete it; removeItem with an item
    // hands ownership back.
    const auto item = [](int produto, int quantidade) {
        auto *i = new ItemPedido;
        i->setCodProduto(produto);
        i->setQuantidade(quantidade);
        return i;
    };
    pedido.adicionaItem(item(1, 10));
    pedido.adicionaItem(item(2, 20));
    pedido.adicionaItem(item(3, 30));
    EXPECT_EQ(pedido.toString(), QStringLiteral("3 30 2 20 1 10 "));

    ItemPedido alterado;
    alterado.setCodProduto(2);
    alterado.setQuantidade(25);
    alterado.setPreco(core::Money::fromCents(1234));
    pedido.atualizaItem(&alterado);
    ASSERT_NE(pedido.buscaItem(2), nullptr);
    EXPECT_EQ(pedido.buscaItem(2)->getQuantidade(), 25);
    EXPECT_EQ(pedido.buscaItem(&alterado)->getPreco(), alterado.getPreco());

    std::unique_ptr<ItemPedido> fora = pedido.removeItem(&alterado);   // same product, handed back
    ASSERT_NE(fora, nullptr);
    EXPECT_EQ(fora->getQuantidade(), 25);
    EXPECT_EQ(pedido.removeItem(&alterado), nullptr);
    EXPECT_EQ(pedido.toString(), QStringLiteral("3 30 1 10 "));
    // An int given to removeItem is a position, while buscaItem takes a product code. Removing
    // position 0 twice takes out product 3 and then product 1.
    pedido.removeItem(5);   // outside the list: nothing
    pedido.removeItem(0);
    pedido.removeItem(0);
    EXPECT_EQ(pedido.toString(), QString());   // the list exists and is empty
}
