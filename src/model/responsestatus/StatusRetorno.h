#pragma once

#include "model/responsestatus/uDmStatusRetorno.h"

// The columns of STATUSRETORNO.
#define Q_STATUSRETORNO_COLUMNS(X)                  \
    X(CODSTATUSRETORNO, CodStatusRetorno, Inteiro)  \
    X(DESCRICAO, Descricao, Texto)                  \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A response status; no other table refers to it.
class StatusRetorno
    : public model::TabelaCodigo<StatusRetorno, CriaDmStatusRetorno, &TdmStatusRetorno::sqlStatusRetorno2,
                                 &TdmStatusRetorno::sqlStatusRetornoImportacao>
{
    Q_MODEL_COLUMNS(StatusRetorno, "STATUSRETORNO", Q_STATUSRETORNO_COLUMNS)
    Q_MODEL_TABELA_CODIGO(StatusRetorno)

public:
    StatusRetorno();   // key -1

    // Object -> current row of the list while it is inserted or edited
    // (this table's own name for setAtributo).
    void setAtributos() { setAtributo(); }
};
