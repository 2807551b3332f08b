#pragma once

#include "model/common/ModuloDados.h"

// Statements of table TIPOFORMADECOMPRA, the kinds of purchase mode.
class TdmTipoFormasdeCompras : public model::ModuloDados
{
public:
    TdmTipoFormasdeCompras();

    model::Triplo sqlTipoFormaCompra;            // by P_CODTIPOFORMADECOMPRA or every row (P_TODOS), by code
    model::Triplo qryTipoFormaCompraImportacao;  // TMP_TIPOFORMADECOMPRA
    model::Comando qryQuantidade;                // rows of the table
};

TdmTipoFormasdeCompras &CriaDmTipoFormasdeCompras();
