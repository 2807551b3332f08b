#pragma once

#include "model/common/ModuloDados.h"

// Statements of table COMPANY, the distributor account rows.
class TdmCompany : public model::ModuloDados
{
public:
    TdmCompany();

    model::Triplo sqlCompany;             // by P_CODCOMPANY or every row (P_TODOS)
    model::Triplo sqlCompanyImportacao;   // TMP_COMPANY
    model::Triplo sqlCampos;              // every column of CAMPO
};

TdmCompany &CriaDmCompany();
