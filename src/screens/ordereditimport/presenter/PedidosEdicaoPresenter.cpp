/*
 * Holds two in-memory sets, the orders and their removed products, and ties them together with a
 * filter on CODPEDIDO. The shared step is temProdutos(): it filters the products to the current
 * order, sees whether any remain, then keeps, restores or drops the filter. The form reads the F8
 * and panel flags after its calls, and fechar() ends the use of both sets.
 */
#include "screens/ordereditimport/presenter/PedidosEdicaoPresenter.h"

namespace screens {

namespace {

// A Null value, or one that holds no data packet, leaves the set with just the columns defined
// before.
void carrega(ds::DataSet &cds, const QVariant &pacote)
{
    if (!pacote.isNull() && pacote.canConvert<ds::DataPacket>())
        cds.setData(pacote.value<ds::DataPacket>());
}

// A closed set counts as empty, so callers can stop before asking it for a current record.
bool vazio(const ds::DataSet &cds) { return !cds.isActive() || cds.isEmpty(); }

} // namespace

PedidosEdicaoPresenter::PedidosEdicaoPresenter(const QVariant &pedidos, const QVariant &produtos)
{
    // The grids' columns exist without packets too.
    using T = ds::FieldType;
    m_cdsErros.setFieldDefs({{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                             {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                             {QStringLiteral("MAIS"), T::Text, 128}});
    m_cdsErros2.setFieldDefs({{QStringLiteral("CODPEDIDO"), T::Integer},
                              {QStringLiteral("CODPRODUTOFORNEC"), T::Text, 255},
                              {QStringLiteral("DESCRICAO"), T::Text, 255}});
    carrega(m_cdsErros, pedidos);
    carrega(m_cdsErros2, produtos);
}

// A NULL code, or a set without the CODPEDIDO column, matches no product. The cursor then goes to
// the first match, as the former record may be hidden by the filter.
void PedidosEdicaoPresenter::filtrar(qint64 codPedido)
{
    const int campo = m_cdsErros2.fieldIndex(QStringLiteral("CODPEDIDO"));
    m_cdsErros2.setFilter([campo, codPedido](const ds::Row &r) {
        return campo >= 0 && !r.isNull(campo) && r.asInteger(campo) == codPedido;
    });
    m_cdsErros2.first();
}

// Filters first and counts what is left. For example, with the panel on order 12 and the current
// order 15, a check without manterFiltro filters to 15, notes the answer and filters back to 12.
bool PedidosEdicaoPresenter::temProdutos(bool manterFiltro)
{
    if (vazio(m_cdsErros) || !m_cdsErros2.isActive())
        return false;
    const int campoPedido = m_cdsErros.fieldIndex(QStringLiteral("CODPEDIDO"));
    const ds::Row atual = m_cdsErros.current();
    if (campoPedido < 0 || atual.isNull(campoPedido))
        return false;
    const qint64 codPedido = atual.asInteger(campoPedido);
    filtrar(codPedido);
    const bool tem = !m_cdsErros2.isEmpty();
    if (manterFiltro) {
        m_codPedidoPainel = codPedido;
    } else if (m_painel) {
        // A check while the panel shows leaves the panel's products in view.
        filtrar(m_codPedidoPainel);
    } else {
        m_cdsErros2.clearFilter();
    }
    return tem;
}

bool PedidosEdicaoPresenter::aoMostrar()
{
    if (vazio(m_cdsErros))
        return false;
    m_cdsErros.first();
    m_f8 = temProdutos(false);
    return true;
}

void PedidosEdicaoPresenter::linhaAlterada()
{
    m_f8 = temProdutos(false);
}

// Here the "!" in MAIS decides whether the panel opens; temProdutos(true) is called for its filter
// and its answer is not used. A row without the mark turns F8 off.
void PedidosEdicaoPresenter::cliqueCelula()
{
    if (vazio(m_cdsErros))
        return;
    const int mais = m_cdsErros.fieldIndex(QStringLiteral("MAIS"));
    const ds::Row atual = m_cdsErros.current();
    if (mais < 0 || atual.isNull(mais) || atual.asString(mais) != u"!") {
        m_f8 = false;
        return;
    }
    temProdutos(true);
    m_painel = true;
}

// Unlike a click, this opens the panel only when products were found; otherwise the filter just
// set is removed again.
void PedidosEdicaoPresenter::f8()
{
    if (temProdutos(true))
        m_painel = true;
    else if (m_cdsErros2.isActive())
        m_cdsErros2.clearFilter();
}

void PedidosEdicaoPresenter::f9()
{
    m_painel = false;
    if (m_cdsErros2.isActive())
        m_cdsErros2.clearFilter();
}

bool PedidosEdicaoPresenter::esc()
{
    if (!m_painel)
        return true;
    f9();
    return false;
}

// Clears the panel flag too, so a later f10() or esc() would let the form close.
void PedidosEdicaoPresenter::fechar()
{
    m_painel = false;
    m_cdsErros.close();
    m_cdsErros2.close();
}

} // namespace screens
