/*
 * Fills the filter of the invoice report with orders, invoices and customers from the database.
 * Each query that finds rows is copied into a list of options and its data set is closed; one that
 * finds nothing or fails leaves its list empty. The lists go to the base class before
 * preseleciona() is called, since the preselection depends on them.
 */
#include "screens/invoicereport/presenter/FiltroNotaFiscal.h"

#include "foundation/dataset/DataSet.h"
#include "model/clientes/Clientes.h"
#include "model/pedidos/Pedidos.h"
#include "model/retornos/Retornos.h"

#include <algorithm>

namespace screens {

FiltroNotaFiscal::FiltroNotaFiscal(filtro::AbreRelatorio abre)
    : FiltroRelatorio(QStringLiteral("_InvoiceReportScreen"), QString(), false, std::move(abre))
{
}

bool FiltroNotaFiscal::carregar()
{
    std::vector<filtro::Opcao> pedidos, notas, clientes;
    ::Pedido pedido;
    pedido.getPreenchimentoLookup(2);   // the order entity's look-up list, opened as the screen always did
    if (pedido.buscarPedidosPorTipoRetorno(2) > 0) {
        pedidos = filtro::opcoes(*pedido.getCurrentCds(), QStringLiteral("CODPEDIDO"), QStringLiteral("NUMPEDIDO"));
        pedido.getCurrentCds()->close();
        // Sorted by numeric value, so "99" comes before "100", which a text comparison would
        // reverse. Text that is no number counts as 0 and comes first.
        std::stable_sort(pedidos.begin(), pedidos.end(), [](const filtro::Opcao &a, const filtro::Opcao &b) {
            return a.texto.toLongLong() < b.texto.toLongLong();
        });
    }
    Retorno retorno;
    if (retorno.recuperarRetornoOuFaltas(0, 2) > 0) {
        notas = filtro::opcoes(retorno.getClientDataSetRetorno(), QStringLiteral("CODRETORNO"), QStringLiteral("NUMERONOTA"));
        retorno.getClientDataSetRetorno().close();
    }
    Cliente cliente;
    if (cliente.recuperarListaClientes(false) > 0) {
        clientes = filtro::opcoes(*cliente.getCurrentCds(), QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"));
        cliente.getCurrentCds()->close();
    }
    setListas(std::move(pedidos), std::move(notas), std::move(clientes));
    setData(QDate::currentDate());
    setOrdem(0);
    // Nenhuma means that nothing could be preselected.
    return preseleciona() != Nenhuma;
}

} // namespace screens
