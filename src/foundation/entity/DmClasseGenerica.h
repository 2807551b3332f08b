#pragma once

#include "foundation/connection/DataModule.h"

// The process-wide data module of the entity base: the column catalogue,
// the system parameter row and the schema version.
class TdmClasseGenerica : public entity::DataModule
{
public:
    TdmClasseGenerica();

    ds::Provider &dspDescricao;     // BUSCADESCRICAO(:P_TABELA)
    ds::DataSet &cdsDescricao;
    ds::Provider &dspVersaoBanco;   // VERSAOFDB
    ds::DataSet &cdsVersaoBanco;
    ds::Provider &dspSysParam;      // SYSPARAM
    ds::DataSet &cdsSysParam;
};

// The one instance, created by the first call; it lives until the process ends.
TdmClasseGenerica &dmClasseGenerica();
bool dmClasseGenericaExiste();
