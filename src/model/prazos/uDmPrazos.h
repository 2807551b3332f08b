#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PRAZO.
class TdmPrazos : public model::ModuloDados
{
public:
    TdmPrazos();

    // Terms by P_CODPRAZO, or one row per search row of billing type
    // P_CODTIPOFATURAMENTO, or of the pair P2_CODTIPOFATURAMENTO and
    // P_CODFORMADECOMPRA; by TOTALPARCELAS.
    model::Triplo sqlPrazo;
    model::Triplo qryPrazoImportacao;  // TMP_PRAZO
};

TdmPrazos &criaDmPrazos();
