#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of link table CLIENTEFORMADECOMPRA.
class TdmClientesFormasdeCompras : public model::ModuloLigacao
{
public:
    TdmClientesFormasdeCompras();
};

TdmClientesFormasdeCompras &CriaDmClientesFormasdeCompras();
