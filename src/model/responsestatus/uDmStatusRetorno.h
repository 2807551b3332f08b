#pragma once

#include "model/common/TabelaCodigo.h"

// Statements of table STATUSRETORNO.
class TdmStatusRetorno : public model::ModuloTabelaCodigo
{
public:
    TdmStatusRetorno();

    model::Triplo sqlStatusRetorno2;   // by P_CODSTATUSRETORNO or every row (P_TODOS)
    model::Triplo sqlStatusRetornoImportacao;   // TMP_STATUSRETORNO
};

TdmStatusRetorno &CriaDmStatusRetorno();
