#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ALVARA.
class TdmAlvaras : public model::ModuloDados
{
public:
    TdmAlvaras();

    // Permits of live customers: of P_CODCLIENTE, every one (P_TODOS), the
    // one of P_CODALVARA, or those expired before today (P_VENCIDOS).
    model::Triplo sqlAlvara;
    model::Triplo qryAlvaraImportacao;   // TMP_ALVARA
};

TdmAlvaras &CriaDmAlvaras();
