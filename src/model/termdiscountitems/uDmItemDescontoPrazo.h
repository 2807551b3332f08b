#pragma once

#include "model/common/ModuloDados.h"

// Statements of the product rows of the discount-term rules (ITEMDESCONTOPRAZO).
class TdmItemDescontoPrazo : public model::ModuloDados
{
public:
    TdmItemDescontoPrazo();

    model::Triplo qryItemDescontoPrazo;             // the rows of the rule P_CODDESCONTOPRAZO
    model::Triplo qryItemDescontoPrazoImportacao;   // TMP_ITEMDESCONTOPRAZO
};

TdmItemDescontoPrazo &CriaDmItemDescontoPrazo();
