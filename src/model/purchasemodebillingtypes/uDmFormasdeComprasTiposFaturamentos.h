/*
 * Declares the link table's data module and the function that hands it out by reference.
 */
#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of link table FORMADECOMPRATIPOFATURAMENTO.
class TdmFormasdeComprasTiposFaturamentos : public model::ModuloLigacao
{
public:
    TdmFormasdeComprasTiposFaturamentos();
};

TdmFormasdeComprasTiposFaturamentos &CriaDmFormasdeComprasTiposFaturamentos();
