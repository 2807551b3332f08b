#pragma once

#include "model/common/ModuloDados.h"

// Statements of table KIT.
class TdmKits : public model::ModuloDados
{
public:
    TdmKits();

    // Kit rows with their component's CODPRODUTOFORNEC and DESCRICAO (read
    // only: the provider writes KIT), by
    // CODKIT: the kits holding P_CODPRODUTO (P_PRODUTO), the components of
    // P_CODPRODUTOKIT (P_PRODUTOKIT), or the row P_CODKIT.
    model::Triplo sqlQryKit;
    model::Triplo sqlQryKitImportacao;   // TMP_KIT
};

TdmKits &criaDmKits();
