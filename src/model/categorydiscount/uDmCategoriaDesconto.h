#pragma once

#include "model/common/ModuloDados.h"

// Statements of the category rows of the discount rules (CATEGORIADESCONTO).
class TdmCategoriaDesconto : public model::ModuloDados
{
public:
    TdmCategoriaDesconto();

    model::Triplo sqlCategoriaDesconto;             // the rows of the rule P_CODDESCONTO
    model::Triplo qryCategoriaDescontoImportacao;   // TMP_CATEGORIADESCONTO
};

TdmCategoriaDesconto &CriaDmCategoriaDesconto();
