#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace screens {

// Runs the order report package with its argument.
using AbreRelatorio = std::function<void(const QString &argumento)>;
// The real one: _OrderReportScreen from the package folder, unloaded afterwards.
void abreRelatorioPedido(const QString &argumento);

// The order report picker: the billed orders (status 4) by order number,
// the sort ("Laboratório" 0, "Produto" 1) and the report's argument.
class OrderPickerPresenter
{
public:
    struct Pedido
    {
        int codPedido = 0;
        int numPedido = 0;
    };

    explicit OrderPickerPresenter(AbreRelatorio abre = abreRelatorioPedido);

    // The list; the lowest order number is chosen, the sort is "Laboratório".
    void carregar();
    const std::vector<Pedido> &pedidos() const { return m_pedidos; }
    // The order box is enabled only when billed orders exist.
    bool pedidoHabilitado() const { return !m_pedidos.empty(); }
    QString status() const;

    void setPedidoAtual(int indice) { m_atual = indice; }
    int pedidoAtual() const { return m_atual; }
    void setOrdem(int indice) { m_ordem = indice; }
    int ordem() const { return m_ordem; }

    // "<CODPEDIDO> | <sort + 1>"; no sort counts as the first; no order
    // leaves the code empty.
    QString argumento() const;
    // F9: runs the report; its failure reaches the caller.
    void visualizar();

private:
    AbreRelatorio m_abre;
    std::vector<Pedido> m_pedidos;
    int m_atual = -1;
    int m_ordem = -1;
};

} // namespace screens
