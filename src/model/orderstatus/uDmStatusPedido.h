#pragma once

#include "model/common/ModuloDados.h"

// Statements of table STATUSPEDIDO.
class TdmStatusPedido : public model::ModuloDados
{
public:
    TdmStatusPedido();

    model::Triplo sqlStatusPedido;             // the status P_CODSTATUSPEDIDO (data source DSStatusPedido)
    model::Triplo qryTodosStatusPedido;        // every status, by code
    model::Triplo qryDefault;                  // every status: the write buffer of criaStatusDefault (dsDefault)
    model::Triplo sqlStatusPedidoImportacao;   // TMP_STATUSPEDIDO
};

TdmStatusPedido &CriaDmStatusPedido();
