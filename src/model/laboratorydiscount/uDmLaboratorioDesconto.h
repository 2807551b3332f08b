#pragma once

#include "model/common/ModuloDados.h"

// Statements of the laboratory rows of the discount rules (LABORATORIODESCONTO).
class TdmLaboratorioDesconto : public model::ModuloDados
{
public:
    TdmLaboratorioDesconto();

    model::Triplo sqlLaboratorioDesconto;             // the rows of the rule P_CODDESCONTO
    model::Triplo qryLaboratorioDescontoImportacao;   // TMP_LABORATORIODESCONTO
};

TdmLaboratorioDesconto &CriaDmLaboratorioDesconto();
