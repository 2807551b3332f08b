#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of table CLIENTEFILIAL, the branches a customer may order from.
class TdmClientesFiliais : public model::ModuloLigacao
{
public:
    TdmClientesFiliais();
};

TdmClientesFiliais &CriaDmClientesFiliais();
