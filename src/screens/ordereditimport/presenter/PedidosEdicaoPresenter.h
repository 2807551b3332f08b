#pragma once

#include "foundation/dataset/DataSet.h"

#include <QVariant>

namespace screens {

// The re-imported orders in edition (NUMPEDIDO, DESCRICAO, STATUS,
// CODPEDIDO, MAIS) and, per order, the products removed from it
// (CODPEDIDO, CODPRODUTOFORNEC, DESCRICAO). It only shows them.
class PedidosEdicaoPresenter
{
public:
    // Each packet that is not Null becomes the rows of its set.
    PedidosEdicaoPresenter(const QVariant &pedidos, const QVariant &produtos);

    ds::DataSet &cdsErros() { return m_cdsErros; }
    ds::DataSet &cdsErros2() { return m_cdsErros2; }

    bool f8Habilitado() const { return m_f8; }
    bool painelVisivel() const { return m_painel; }

    // Whether the current order has removed products; the products stay
    // filtered to it only with manterFiltro.
    bool temProdutos(bool manterFiltro);

    // The form shows: true when the orders grid takes the focus (there are
    // orders); F8 then follows the first order.
    bool aoMostrar();
    // The current order changed from the keyboard.
    void linhaAlterada();
    // A click on a cell of the orders grid.
    void cliqueCelula();
    // F8: the panel of the current order's products, when it has any.
    void f8();
    // F9: the panel hidden, the products unfiltered.
    void f9();
    // F10 (or F7): true when the form closes; nothing while the panel shows.
    bool f10() const { return !m_painel; }
    // Esc: hides the panel when it shows, else true (the form closes).
    bool esc();

    // Closing: both sets closed.
    void fechar();

private:
    void filtrar(qint64 codPedido);

    ds::DataSet m_cdsErros;
    ds::DataSet m_cdsErros2;
    bool m_f8 = false;
    bool m_painel = false;
    qint64 m_codPedidoPainel = -1;   // the order whose products the panel shows
};

} // namespace screens
