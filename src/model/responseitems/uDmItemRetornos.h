#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ITEMRETORNO.
class TdmItemRetornos : public model::ModuloDados
{
public:
    TdmItemRetornos();

    model::Triplo qryProdutoItemRetorno;       // items with product, laboratory and response, by branch
    model::Triplo qryItemRetorno;              // one item (P_CODITEMRETORNO) or every one (P_TODOS); the writers' buffer
    model::Triplo qryItemRetornoTemp;          // every item, or the served ones (P_QUANTIDADE), in P_ORDEM
    model::Triplo qryItemRetornoNotaFiscal;    // items of invoice responses
    model::Comando qryItemRetornoProximoCodigo;   // MAX(CODITEMRETORNO)
    model::Triplo qryItemRetornoImportacao;    // TMP_ITEMRETORNO
};

TdmItemRetornos &CriaDmItemRetornos();
