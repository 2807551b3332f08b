#pragma once

#include "core/Money.h"
#include "model/pedidos/Pedidos.h"

#include <QString>

#include <memory>
#include <vector>

// A small facade over the order list: the orders of a status selector as
// filled objects, the current one as plain fields, and a status change
// that is saved.
class Servico
{
public:
    Servico();
    ~Servico();

    // The orders of the selector (Pedido::recuperaPedidosStatus), one filled
    // object per order in list order; empty when there is none or on error.
    // The facade's own order stands on the first one.
    std::vector<std::unique_ptr<Pedido>> recuperaPedidosStatus(int selector);
    // The current order of the list into the fields below: its record
    // number, 0 when there is no list or it is empty.
    int dadoPedido();
    int pedProximo();    // -1 without a list
    int pedAnterior();   // -1 without a list
    // Sets and saves the status of that order when recuperaStatus allows it:
    // 0; -1 when it does not, the order does not exist or the save fails.
    int setaEstado(int codPedido, int codStatus);
    // The status itself when this system may set it on an order (1, 2, 3,
    // 7 and 101 to 104) and STATUSPEDIDO has it; 0 for any other status
    // (the distributor's 0, 4 and 6, an unknown code); -1 on error.
    int recuperaStatus(int codStatus);

    int codPedido = -1;
    int codStatusPedido = -1;
    int codTipoFaturamento = -1;
    int codFormaCompra = -1;
    int codCliente = -1;
    int codFilial = -1;
    int codUsuario = -1;
    QString data;
    QString horaInicial;
    QString horaFinal;
    core::Money valorTotal;   // fixed-point, as every value of money
    core::Money pesoTotal;
    int interestadual = 0;

private:
    std::unique_ptr<Pedido> m_pedido;
};
