#pragma once

#include "model/common/TabelaCodigo.h"

// Statements of table STATUSITEMRETORNO.
class TdmStatusItemRetorno : public model::ModuloTabelaCodigo
{
public:
    TdmStatusItemRetorno();

    model::Triplo sqlStatusItemRetorno;   // by P_CODSTATUSITEMRETORNO or every row (P_TODOS)
    model::Triplo sqlStatusItemRetornoImportacao;   // TMP_STATUSITEMRETORNO
};

TdmStatusItemRetorno &CriaDmStatusItemRetorno();
