#pragma once

#include "model/common/TabelaCodigo.h"

// Statements of table TIPORETORNO.
class TdmTipoRetorno : public model::ModuloTabelaCodigo
{
public:
    TdmTipoRetorno();

    model::Triplo qryTipoRetorno;   // by P_CODTIPORETORNO or every row (P_TODOS)
    model::Triplo sqlTipoRetornoImportacao;   // TMP_TIPORETORNO
};

TdmTipoRetorno &CriaDmTipoRetorno();
