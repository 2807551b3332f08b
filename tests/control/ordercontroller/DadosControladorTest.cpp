/*
 * Checks what the order controller does with the data sets handed to its constructor and to
 * setClientDataSets, as seen through the data module that dm() returns. The source sets hold one
 * row with different codes (7, 8, 9), so a value read back tells which source it came from. Two
 * short tests cover the version marker and the clearing of the return lists.
 */
#include "PedidoFixture.h"

#include "model/common/Pacotes.h"

using namespace pedidotest;

namespace {

void umaLinha(ds::DataSet &set, int valor)
{
    set.close();
    set.setFieldDefs({{QStringLiteral("CODIGO"), ds::FieldType::Integer}});
    set.open();
    set.appendRecord({ds::Value(qint64(valor))});
}

} // namespace

using DadosControladorTest = PedidoTest;

TEST_F(DadosControladorTest, VersionMarker)
{
    EXPECT_EQ(model::retornaVersao(QStringLiteral("_OrderController")), QStringLiteral("z8VERSAO=1.29.2.13"));
}

// Order and items copied when given, left closed when not; the allocation
// and item-product sets copied or created empty.
TEST_F(DadosControladorTest, SetsAreCopiedOrLeftAsTheCallerGaveThem)
{
    ds::DataSet pedido, itens, promocao, produtos;
    umaLinha(pedido, 7);
    umaLinha(itens, 8);
    umaLinha(promocao, 9);
    {
        controladorPedido c(&pedido, &itens, &promocao, nullptr);
        EXPECT_EQ(dm().cdsPedido.fieldByName(QStringLiteral("CODIGO")).asInteger(), 7);
        EXPECT_EQ(dm().cdsItemPedido.fieldByName(QStringLiteral("CODIGO")).asInteger(), 8);
        EXPECT_EQ(dm().cdsItemPromocao.fieldByName(QStringLiteral("CODIGO")).asInteger(), 9);
        EXPECT_TRUE(dm().cdsItemPedidoProduto.isActive());
        EXPECT_TRUE(dm().cdsItemPedidoProduto.isEmpty());
        EXPECT_FALSE(c.gerarItensProdutoSAP);

        // The copies are the controller's: the caller's set is untouched.
        dm().cdsPedido.edit();
        dm().cdsPedido.fieldByName(QStringLiteral("CODIGO")).setInteger(70);
        dm().cdsPedido.post();
        EXPECT_EQ(pedido.fieldByName(QStringLiteral("CODIGO")).asInteger(), 7);
        // getPedidoData wraps the controller's order set in a packet. Loaded into a fresh set it
        // must show the edited 70, while the caller's set still has 7.
        QVariant pacote;
        c.getPedidoData(pacote);
        ds::DataSet lido;
        lido.setData(pacote.value<ds::DataPacket>());
        EXPECT_EQ(lido.fieldByName(QStringLiteral("CODIGO")).asInteger(), 70);

        // Nulls given to a live controller replace what it held: the copies of 7 and 8 are closed,
        // and the promotion set stays open but loses its row 9.
        c.setClientDataSets(nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(dm().cdsPedido.isActive());
        EXPECT_FALSE(dm().cdsItemPedido.isActive());
        EXPECT_TRUE(dm().cdsItemPromocao.isActive());
        EXPECT_TRUE(dm().cdsItemPromocao.isEmpty());
    }
}

TEST_F(DadosControladorTest, LimparRetornoEmptiesBothLists)
{
    controladorPedido c;
    c.mensagensRetorno << QStringLiteral("a");
    c.produtosRetorno << QStringLiteral("1");
    c.limparRetorno();
    EXPECT_TRUE(c.mensagensRetorno.isEmpty());
    EXPECT_TRUE(c.produtosRetorno.isEmpty());
}
