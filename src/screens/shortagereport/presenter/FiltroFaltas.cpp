/*
 * Fills the shared report filter with the customers, orders and responses that suit one report
 * kind. The kind is fixed at construction and steers the caption, the order query and the response
 * query, while the customer list does not depend on it. carregar() gathers the three lists, hands
 * them to the base class and only then asks it for a preselection, whose outcome becomes the
 * return value.
 */
#include "screens/shortagereport/presenter/FiltroFaltas.h"

#include "foundation/dataset/DataSet.h"
#include "model/clientes/Clientes.h"
#include "model/pedidos/Pedidos.h"
#include "model/retornos/Retornos.h"

namespace screens {

// Kind 1 gives the text "1|", the leading field of the report's argument.
FiltroFaltas::FiltroFaltas(int tipo, filtro::AbreRelatorio abre)
    : FiltroRelatorio(QStringLiteral("_ShortageReportScreen"), QStringLiteral("%1|").arg(tipo), true, std::move(abre))
    , m_tipo(tipo)
{
}

QString FiltroFaltas::titulo() const
{
    if (m_tipo == 1)
        return QStringLiteral("Relatório de Faltas");
    if (m_tipo == 0)
        return QStringLiteral("Relatório de Retorno");
    return QStringLiteral("Relatório de Faturados");
}

bool FiltroFaltas::carregar()
{
    std::vector<filtro::Opcao> clientes, pedidos, notas;
    Cliente cliente;
    if (cliente.recuperarListaClientes(false) > 0) {
        clientes = filtro::opcoes(*cliente.getCurrentCds(), QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"));
        cliente.getCurrentCds()->close();
    }
    ::Pedido pedido;
    const int achados = m_tipo == 1   ? pedido.buscarPedidosComFaltas()
                        : m_tipo == 0 ? pedido.BuscaPedidosComRetorno()
                                      : pedido.buscarPedidosFaturados();
    // A count of zero or less leaves this list empty, and the data set is then neither read nor
    // closed.
    if (achados > 0) {
        pedidos = filtro::opcoes(*pedido.getCurrentCds(), QStringLiteral("CODPEDIDO"), QStringLiteral("NUMPEDIDO"),
                                 QStringLiteral("DATAATUALIZACAO"));
        pedido.getCurrentCds()->close();
    }
    Retorno retorno;
    if (retorno.recuperarRetornoOuFaltas(m_tipo, 2) > 0) {
        notas = filtro::opcoes(retorno.getClientDataSetRetorno(), QStringLiteral("CODRETORNO"),
                               QStringLiteral("NUMERONOTA"), QStringLiteral("DATAATUALIZACAO"));
        retorno.getClientDataSetRetorno().close();
    }
    setListas(std::move(pedidos), std::move(notas), std::move(clientes));
    setData(QDate::currentDate());
    setOrdem(0);
    return preseleciona() != Nenhuma;
}

} // namespace screens
