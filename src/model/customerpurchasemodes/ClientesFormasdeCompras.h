#pragma once

#include "model/customerpurchasemodes/uDmClientesFormasdeCompras.h"

// The columns of CLIENTEFORMADECOMPRA.
#define Q_CLIENTEFORMADECOMPRA_COLUMNS(X)                        \
    X(CODCLIENTEFORMADECOMPRA, CodClienteFormadeCompra, Inteiro) \
    X(CODCLIENTE, CodCliente, Inteiro)                           \
    X(CODFORMADECOMPRA, CodFormadeCompra, Inteiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A row of CLIENTEFORMADECOMPRA: CODCLIENTE linked to
// CODFORMADECOMPRA. Loaded from the distributor; the adders do nothing.
class ClienteFormadeCompra : public model::TabelaLigacao<ClienteFormadeCompra, CriaDmClientesFormasdeCompras>
{
    Q_MODEL_COLUMNS(ClienteFormadeCompra, "CLIENTEFORMADECOMPRA", Q_CLIENTEFORMADECOMPRA_COLUMNS)

public:
    ClienteFormadeCompra();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarClienteFormadeCompra(int cod) { return porChave(cod); }
    // The rows of the exact pair when both codes are other than 0; else
    // nothing is done. 0.
    int recuperarClienteFormadeCompra(int codFormadeCompra, int codCliente) { return porPar(codFormadeCompra, codCliente); }
    // The rows of that first code, every row for 0. 0.
    int recuperarListaCliente(int codCliente) { return porPrimeiro(codCliente); }
    // The rows of that second code, every row for 0. 0.
    int recuperarListaFormadeCompra(int codFormadeCompra) { return porSegundo(codFormadeCompra); }
    // Row to object: the current row of the list into the object (the
    // base's record-copy slot, in the other direction).
    using TabelaLigacao::setAtributo;
    void setAtributo() override { copiaLinha(); }
    int adicionarClienteFormadeCompra() { return 0; }
    int atualizarClienteFormadeCompra() { return 0; }
};
