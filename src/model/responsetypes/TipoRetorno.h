/*
 * Ties the columns of TIPORETORNO to an object, with model::TabelaCodigo working on the list and
 * import statements passed as member pointers.
 */
#pragma once

#include "model/responsetypes/uDmTipoRetorno.h"

// The columns of TIPORETORNO.
#define Q_TIPORETORNO_COLUMNS(X)                   \
    X(CODTIPORETORNO, CodTipoRetorno, Inteiro)     \
    X(DESCRICAO, Descricao, Texto)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A response type (RETORNO.CODTIPORETORNO): 1 shortages, 2 invoice.
class TipoRetorno
    : public model::TabelaCodigo<TipoRetorno, CriaDmTipoRetorno, &TdmTipoRetorno::qryTipoRetorno,
                                 &TdmTipoRetorno::sqlTipoRetornoImportacao>
{
    // The table name and column macro must agree with the database table.
    Q_MODEL_COLUMNS(TipoRetorno, "TIPORETORNO", Q_TIPORETORNO_COLUMNS)
    Q_MODEL_TABELA_CODIGO(TipoRetorno)

public:
    TipoRetorno();   // key -1
};
