/*
 * Ties the columns of STATUSITEMRETORNO to an object and leaves its handling to
 * model::TabelaCodigo. The base receives the data module's accessor and pointers to its two
 * statements, the list and the import.
 */
#pragma once

#include "model/responseitemstatus/uDmStatusItemRetorno.h"

// The columns of STATUSITEMRETORNO.
#define Q_STATUSITEMRETORNO_COLUMNS(X)                      \
    X(CODSTATUSITEMRETORNO, CodStatusItemRetorno, Inteiro)  \
    X(DESCRICAO, Descricao, Texto)                          \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A status of response items (ITEMRETORNO.CODSTATUSITEMRETORNO).
class StatusItemRetorno
    : public model::TabelaCodigo<StatusItemRetorno, CriaDmStatusItemRetorno, &TdmStatusItemRetorno::sqlStatusItemRetorno,
                                 &TdmStatusItemRetorno::sqlStatusItemRetornoImportacao>
{
    // The column macro feeds this mapping, so a new column is added there.
    Q_MODEL_COLUMNS(StatusItemRetorno, "STATUSITEMRETORNO", Q_STATUSITEMRETORNO_COLUMNS)
    Q_MODEL_TABELA_CODIGO(StatusItemRetorno)

public:
    StatusItemRetorno();   // key -1
};
