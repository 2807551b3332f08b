#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ITEMPRAZO.
class TdmItemPrazos : public model::ModuloDados
{
public:
    TdmItemPrazos();

    // Items of P_CODPRAZO (P_TODOS), of P_CODPRAZO2 and P_CODPRODUTO
    // (P_TODOS_PRODUTO), or every one (P_TODOSITEM); by PRAZO.
    model::Triplo sqlItemPrazo;
    model::Triplo qryItemPrazoImportacao;  // TMP_ITEMPRAZO
};

TdmItemPrazos &criaDmItemPrazos();
