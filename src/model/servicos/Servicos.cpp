/*
 * Loads orders by status, steps through them and changes an order's status. recuperaPedidosStatus
 * fills m_pedido, which dadoPedido, pedProximo and pedAnterior then share, so it has to run first;
 * until then they return 0 or -1. setaEstado works on an order object of its own and leaves that
 * list alone.
 */
#include "model/servicos/Servicos.h"

#include "core/RegionalFormat.h"
#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"
#include "model/orderstatus/StatusPedido.h"

#include <algorithm>

Q_MODEL_PACKAGE("_Servicos", "z8VERSAO=1.29.2.11")

Servico::Servico() = default;
Servico::~Servico() = default;

std::vector<std::unique_ptr<Pedido>> Servico::recuperaPedidosStatus(int selector)
{
    std::vector<std::unique_ptr<Pedido>> lista;
    // A new object replaces the earlier list even when the search then finds nothing or fails.
    m_pedido = std::make_unique<Pedido>();
    if (m_pedido->recuperaPedidosStatus(selector, -1) <= 0)
        return lista;
    // Each row straight from the list: a look-up per order would replace it.
    const ds::DataSet &pedidos = *m_pedido->getCurrentCds();
    for (int i = 0; i < pedidos.recordCount(); ++i) {
        auto p = std::make_unique<Pedido>();
        model::lerColunas(*p, pedidos.rowAt(i));
        lista.push_back(std::move(p));
    }
    m_pedido->primeiro();
    return lista;
}

int Servico::dadoPedido()
{
    if (!m_pedido)
        return 0;
    // Without a current row the fields keep the values of the previous order, so callers must
    // check the result.
    const int registro = m_pedido->dadoPedido();
    if (registro <= 0)
        return 0;
    const Pedido &p = *m_pedido;
    const core::RegionalFormat &f = core::RegionalFormat::current();
    codPedido = p.getCodPedido();
    codStatusPedido = p.getCodStatusPedido();
    codTipoFaturamento = p.getCodTipoFaturamento();
    codFormaCompra = p.getCodFormaCompra();
    codCliente = p.getCodCliente();
    codFilial = p.getCodFilial();
    codUsuario = p.getCodUsuario();
    data = f.formatDate(p.getData());
    horaInicial = f.formatTime(p.getHoraInicial());
    horaFinal = f.formatTime(p.getHoraFinal());
    valorTotal = p.getValorTotal();
    pesoTotal = p.getPesoTotal();
    interestadual = p.getInterestadual();
    return registro;
}

int Servico::pedProximo()
{
    return m_pedido ? m_pedido->pedProximo() : -1;
}

int Servico::pedAnterior()
{
    return m_pedido ? m_pedido->pedAnterior() : -1;
}

int Servico::recuperaStatus(int codStatus)
{
    static const int permitidos[] = {1, 2, 3, 7, 101, 102, 103, 104};
    // A code outside the list, such as 4, gives 0 without a look-up; -1 is kept for a failed
    // look-up.
    if (std::find(std::begin(permitidos), std::end(permitidos), codStatus) == std::end(permitidos))
        return 0;
    StatusPedido status;
    const int achado = status.recuperaCodigoStatus(codStatus);
    if (achado < 0)
        return -1;
    return achado > 0 ? codStatus : 0;
}

int Servico::setaEstado(int codPedido, int codStatus)
{
    Pedido p;
    if (p.dadoPedido(codPedido) <= 0)
        return -1;
    const int permitido = recuperaStatus(codStatus);
    if (permitido < 1 || permitido == 8)
        return -1;
    // Here 0 means success, unlike the look-ups above, where a positive result does.
    if (p.setaEstadoPedido(codStatus) != 0)
        return -1;
    // The change is saved before the order object goes.
    return entity::capturando("Servico::setaEstado", [&] {
        p.applyUpdate();
        return 0;
    });
}
