#pragma once

#include "model/common/ModuloDados.h"

// Statements of the discount-term search rows (PESQUISADESCONTOPRAZO).
class TdmPesquisaDescontoPrazo : public model::ModuloDados
{
public:
    TdmPesquisaDescontoPrazo();

    // The rows of exactly the pair P_CODTIPOFATURAMENTO, P_CODFORMADECOMPRA.
    model::Triplo qryPesquisaDescontoPrazo;
    model::Triplo qryPesquisaDescontoPrazoImportacao;   // TMP_PESQUISADESCONTOPRAZO
};

TdmPesquisaDescontoPrazo &CriaDmPesquisaDescontoPrazo();
