#pragma once

#include "model/common/ModuloDados.h"

// Statements of the discounts of a product line for a customer level (LINHADESCONTO).
class TdmLinhaDesconto : public model::ModuloDados
{
public:
    TdmLinhaDesconto();

    model::Triplo sqlLinhaDesconto;             // by P_CODDESCONTO or every row (P_TODOS)
    model::Triplo qryLinhaDescontoImportacao;   // TMP_LINHADESCONTO
};

TdmLinhaDesconto &CriaDmLinhaDesconto();
