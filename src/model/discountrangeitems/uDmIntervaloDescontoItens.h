#pragma once

#include "model/common/ModuloDados.h"

// Statements of the quantity bands of the discount rows (INTERVALODESCONTOITEM).
class TdmIntervaloDescontoItens : public model::ModuloDados
{
public:
    TdmIntervaloDescontoItens();

    // QUANTIDADEMINIMA descending; unflagged branches: the bands of
    // P_CODITEMDESCONTO that begin at or below P_QUANTIDADEMINIMA, and every
    // band of P2_CODITEMDESCONTO.
    model::Triplo sqlQryIntervaloDescontoItem;
    model::Triplo qryIntervaloDescontoItemImportacao;   // TMP_INTERVALODESCONTOITEM
    // The smallest QUANTIDADEMINIMA of the bands of P_CODITEMDESCONTO, as QTD.
    model::Comando sqlQryIntervaloDescontoItem2;
};

TdmIntervaloDescontoItens &CriaDmIntervaloDescontoItens();
