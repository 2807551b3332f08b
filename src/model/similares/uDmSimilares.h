#pragma once

#include "model/common/ModuloDados.h"

// Statements of table SIMILAR (a reserved word: always written "SIMILAR").
class TdmSimilares : public model::ModuloDados
{
public:
    TdmSimilares();

    model::Triplo sqlQrySimilar;              // by P_CODSIMILAR or every group (P_TODOS), by code
    model::Triplo sqlQrySimilarImportacao;    // TMP_SIMILAR
};

TdmSimilares &CriaDmSimilares();
