#pragma once

#include "model/common/ModuloDados.h"

// Statements of table LAYOUTCOMPANY, the layouts of each company.
class TdmLayoutCompany : public model::ModuloDados
{
public:
    TdmLayoutCompany();

    model::Triplo sqlLayoutCompany;      // every row, no order
    model::Triplo qryLayoutImportacao;   // TMP_LAYOUTCOMPANY
};

TdmLayoutCompany &CriaDmLayoutCompany();
