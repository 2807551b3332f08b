#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of link table FILIALFORMADECOMPRA.
class TdmFiliaisFormasdeCompras : public model::ModuloLigacao
{
public:
    TdmFiliaisFormasdeCompras();
};

TdmFiliaisFormasdeCompras &CriaDmFiliaisFormasdeCompras();
