#pragma once

#include "model/common/ModuloDados.h"

#include <memory>

// The order-file controller's sets: the import log, the orders and items read
// (in memory only, never written to the database by the controller), the
// commercial-condition fields of a layout and the condition read from a file.
class TdmControladoraImportarPedidos : public model::ModuloDados
{
public:
    TdmControladoraImportarPedidos();

    ds::DataSet cdsLog;
    ds::DataSet cdsPedido;
    ds::DataSet cdsItemPedido;
    // The condition fields (IGNORADO 0) of the layout P_CODLAYOUT (with
    // P_LAYOUT), or of every layout (P_TODOS), with their records, files and
    // relationships.
    model::Triplo qryCondicaoComercial;
    ds::DataSet cdsRetornoCondicaoComercial;
};

TdmControladoraImportarPedidos &criaDmControladoraImportarPedidos();
