/*
 * Declares a data module whose statements come from its base, together with its accessor.
 */
#pragma once

#include "model/common/TabelaLigacao.h"

// Statements of link table CLIENTETIPOFATURAMENTO.
class TdmClientesTiposFaturamentos : public model::ModuloLigacao
{
public:
    TdmClientesTiposFaturamentos();
};

TdmClientesTiposFaturamentos &CriaDmClientesTiposFaturamentos();
