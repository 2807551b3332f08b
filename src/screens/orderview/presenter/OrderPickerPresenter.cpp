/*
 * Turns the billed orders and two chosen indexes into the report's text argument and passes it to
 * the stored callback. carregar() comes first, since it fills the list and resets both choices;
 * visualizar() then uses whatever the setters left.
 */
#include "screens/orderview/presenter/OrderPickerPresenter.h"

#include "screens/common/Pacote.h"
#include "model/pedidos/Pedidos.h"

#include <utility>

namespace screens {

void abreRelatorioPedido(const QString &argumento)
{
    abrePacote(QStringLiteral("_OrderReportScreen"), argumento);
}

OrderPickerPresenter::OrderPickerPresenter(AbreRelatorio abre)
    : m_abre(std::move(abre))
{
}

void OrderPickerPresenter::carregar()
{
    m_pedidos.clear();
    ::Pedido pedido;
    if (pedido.recuperaPedidosStatus(4, -1) > 0) {
        const ds::DataSet &lista = *pedido.getCurrentCds();
        for (int i = 0; i < lista.recordCount(); ++i) {
            const ds::Row r = lista.rowAt(i);
            m_pedidos.push_back({r.asInteger(QStringLiteral("CODPEDIDO")), r.asInteger(QStringLiteral("NUMPEDIDO"))});
        }
        // The reference above points into this dataset, so it is closed only once the rows are
        // copied.
        pedido.getCurrentCds()->close();
    }
    m_atual = m_pedidos.empty() ? -1 : 0;
    m_ordem = 0;
}

QString OrderPickerPresenter::status() const
{
    return QStringLiteral("Total de pedidos encontrados: %1").arg(m_pedidos.size());
}

QString OrderPickerPresenter::argumento() const
{
    const QString codigo = m_atual >= 0 && m_atual < int(m_pedidos.size())
                               ? QString::number(m_pedidos[size_t(m_atual)].codPedido)
                               : QString();
    // Order code 57 with sort index 1 gives "57 | 2"; a sort index of -1 is raised to 0 and sent
    // as 1.
    return codigo + QStringLiteral(" | ") + QString::number((m_ordem < 0 ? 0 : m_ordem) + 1);
}

void OrderPickerPresenter::visualizar()
{
    m_abre(argumento());
}

} // namespace screens
