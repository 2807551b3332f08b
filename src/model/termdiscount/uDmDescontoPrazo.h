#pragma once

#include "model/common/ModuloDados.h"

// Statements of the discount-term rules (DESCONTOPRAZO).
class TdmDescontoPrazo : public model::ModuloDados
{
public:
    TdmDescontoPrazo();

    // The rule list, PRIORIDADE descending: by P_CODDESCONTOPRAZO or every
    // rule (P_TODOS); a look-up of a pair replaces its rows.
    model::Triplo qryDescontoPrazo;
    // The rules linked to exactly the pair P_CODTIPOFATURAMENTO,
    // P_CODFORMADECOMPRA through PESQUISADESCONTOPRAZO, PRIORIDADE descending.
    model::Triplo qryDescontoPrazoUnico;
    model::Triplo qryDescontoPrazoImportacao;   // TMP_DESCONTOPRAZO
};

TdmDescontoPrazo &CriaDmDescontoPrazo();
