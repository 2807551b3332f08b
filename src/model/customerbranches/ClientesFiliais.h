#pragma once

#include "model/customerbranches/uDmClientesFiliais.h"

// The columns of CLIENTEFILIAL that the entity holds.
#define Q_CLIENTEFILIAL_COLUMNS(X)                 \
    X(CODCLIENTEFILIAL, CodClienteFilial, Inteiro) \
    X(CODCLIENTE, CodCliente, Inteiro)             \
    X(CODFILIAL, CodFilial, Inteiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A customer linked to a branch it may order from (FILIALPADRAO 1: its
// default branch). Loaded from the distributor; the adders do nothing.
class ClienteFilial : public model::TabelaLigacao<ClienteFilial, CriaDmClientesFiliais>
{
    Q_MODEL_COLUMNS(ClienteFilial, "CLIENTEFILIAL", Q_CLIENTEFILIAL_COLUMNS)

public:
    ClienteFilial();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarClienteFilial(int cod) { return porChave(cod); }
    // The rows of that pair. 0.
    int recuperarClienteFilial(int filial, int cliente)
    {
        return procura({{"P1_CODFILIAL", filial}, {"P1_CODCLIENTE", cliente}});
    }
    // The rows of the branch, every row for 0. 0.
    int recuperarListaFilial(int filial) { return porSegundo(filial); }
    // The rows of the customer, every row for 0: the count, the first row
    // copied; -1 on an error.
    int recuperarListaCliente(int cliente) { return porPrimeiroContando(cliente); }
    // The current row into the object.
    void setAtributos() { copiaLinha(); }
    int adicionarClienteFilial() { return 0; }
    int atualizarClienteFilial() { return 0; }
};
