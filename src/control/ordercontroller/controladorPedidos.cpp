#include "control/ordercontroller/controladorPedidos.h"

#include "control/ordercontroller/uDmControladorPedidos.h"
#include "control/productprices/PrecoProdutos.h"
#include "foundation/dataset/DataPacket.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/common/Pacotes.h"
#include "model/desconto/Descontos.h"
#include "model/orderitems/ItemPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/produtos/Produtos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"

Q_MODEL_PACKAGE("_OrderController", "z8VERSAO=1.29.2.13")

namespace {

// The set reloaded from the source's packet; without a source it stays
// closed, or is created empty when asked.
void copia(ds::DataSet &destino, ds::DataSet *origem, bool criarVazio)
{
    destino.close();
    destino.clearFilter();
    if (origem && origem->isActive()) {
        destino.setData(origem->data());
        return;
    }
    if (criarVazio) {
        if (origem)
            destino.setFieldDefs(origem->fieldDefs());
        destino.open();
    }
}

} // namespace

controladorPedido::controladorPedido()
    : m_dm(CriaDmControladorPedidos())
{
}

controladorPedido::controladorPedido(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                                     ds::DataSet *itensPedidoProduto)
    : m_dm(CriaDmControladorPedidos())
    , m_pedido(std::make_unique<Pedido>())
    , m_itemPedido(std::make_unique<ItemPedido>())
    , m_desconto(std::make_unique<Desconto>())
    , m_usuario(std::make_unique<Usuario>())
    , m_precoProduto(std::make_unique<PrecoProduto>())
    , m_produto(std::make_unique<Produto>())
    , m_formadeCompra(std::make_unique<FormadeCompra>())
    , m_tipoFaturamento(std::make_unique<TipoFaturamento>())
{
    setClientDataSets(pedido, itens, itensPromocao, itensPedidoProduto);
}

controladorPedido::~controladorPedido() = default;

void controladorPedido::setClientDataSets(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensPromocao,
                                          ds::DataSet *itensPedidoProduto)
{
    copia(m_dm.cdsPedido, pedido, false);
    copia(m_dm.cdsItemPedido, itens, false);
    copia(m_dm.cdsItemPromocao, itensPromocao, true);
    copia(m_dm.cdsItemPedidoProduto, itensPedidoProduto, true);
}

void controladorPedido::getPedidoData(QVariant &pacote)
{
    pacote = QVariant::fromValue(m_dm.cdsPedido.data());
}

void controladorPedido::getItemPedidoData(QVariant &pacote)
{
    pacote = QVariant::fromValue(m_dm.cdsItemPedido.data());
}

void controladorPedido::limparRetorno()
{
    mensagensRetorno.clear();
    produtosRetorno.clear();
}
