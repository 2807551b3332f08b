#pragma once

#include "model/common/ModuloDados.h"

// Statements of the per-product rows of the discount rules (ITEMDESCONTO).
class TdmItemDescontos : public model::ModuloDados
{
public:
    TdmItemDescontos();

    // By CODITEMDESCONTO; flags "T": by key (P_TODOS, P_CODITEMDESCONTO), by
    // rule and product (P_TODOS_PRODUTO, P_CODDESCONTO, P_CODPRODUTO) and by
    // rule (P_TODOS_DESCONTO, P_CODDESCONTO2).
    model::Triplo qryItemDesconto;
    model::Triplo qryItemDescontoImportacao;   // TMP_ITEMDESCONTO
    // QUANTIDADEMINIMA of the first row of P_CODPRODUTO whose rule a search
    // row attaches to P_CODFORMADECOMPRA.
    model::Comando qryItemDesconto2;
};

TdmItemDescontos &CriaDmItemDescontos();
