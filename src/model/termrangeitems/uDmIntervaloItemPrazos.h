#pragma once

#include "model/common/ModuloDados.h"

// Statements of table INTERVALOITEMPRAZO.
class TdmIntervaloItemPrazos : public model::ModuloDados
{
public:
    TdmIntervaloItemPrazos();

    // Bands of term item P_CODITEMPRAZO (P_UM), of it from at most
    // P_QUANTIDADE units (P_QUANT), of every item of term P_CODPRAZO
    // (P_DO_PRAZO), or every band (P_TODOS); largest QUANTIDADEMINIMA first.
    model::Triplo sqlIntervaloItemPrazo;
    model::Triplo qryIntervaloItemPrazoImportacao;  // TMP_INTERVALOITEMPRAZO
};

TdmIntervaloItemPrazos &criaDMIntervaloItemPrazos();
