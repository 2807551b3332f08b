#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/customerbranchpricegroup/uDmClienteFilialGrupoPreco.h"

// The columns of CLIENTEFILIALGRUPOPRECO.
#define Q_CLIENTEFILIALGRUPOPRECO_COLUMNS(X)                           \
    X(CODCLIENTEFILIALGRUPOPRECO, CodClienteFilialGrupoPreco, Inteiro) \
    X(CODCLIENTEFILIAL, CodClienteFilial, Inteiro)                     \
    X(CODGRUPOPRECO, CodGrupoPreco, Inteiro)                           \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The price group of a customer-branch pair. Loaded from the distributor.
class ClienteFilialGrupoPrecos : public model::Entidade<ClienteFilialGrupoPrecos, CriaDmClienteFilialGrupoPreco>
{
    Q_MODEL_COLUMNS(ClienteFilialGrupoPrecos, "CLIENTEFILIALGRUPOPRECO", Q_CLIENTEFILIALGRUPOPRECO_COLUMNS)

public:
    ClienteFilialGrupoPrecos();   // as Default()

    // Reopen the whole table and copy its first row: the count, -1 when it
    // is empty or on an error. The argument is not used.
    int dadosClienteFilialGrupoPreco(int cod);
    int listarClienteFilialGrupoPreco();
    // The current row into the object: the count, -1 on an error.
    int dadosClienteFilialGrupoPreco();
    // Numbers 0, DATAATUALIZACAO today.
    void Default();
};
