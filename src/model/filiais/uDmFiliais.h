#pragma once

#include "model/common/ModuloDados.h"

// Statements of table FILIAL, the distributor's branches, and of the
// branches of a customer.
class TdmFiliais : public model::ModuloDados
{
public:
    TdmFiliais();

    // 1 branches by code: P_CODFILIAL, every one (P_TODOS) or every one but P_DIFERENTE
    model::Triplo sqlFilial;
    // 2 the branches of a customer, the -1 row first when asked (P_SENTINELA)
    model::Triplo sqlFiliaisCliente;
    // 3 one customer-branch pair
    model::Triplo sqlClienteFilial;
    model::Triplo sqlFilialPadrao;       // FILIALPADRAO and ICMS of a customer
    model::Triplo qryFilialImportacao;   // TMP_FILIAL
    model::Comando qryRetornaSeEFilialPadrao;
};

TdmFiliais &CriaDmFiliais();
