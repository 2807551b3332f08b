#pragma once

#include "model/common/ModuloDados.h"

// Statements of table REPRESENTANTE and the customer lists by representative.
class TdmRepresentantes : public model::ModuloDados
{
public:
    TdmRepresentantes();

    // By P_CODREPRESENTANTE or every one (P_TODOS), or every one but
    // P_CODREPRESENTANTEDIFERENTE.
    model::Triplo sqlRepresentante;
    model::Triplo qryRepresentanteImportacao;   // TMP_REPRESENTANTE
    // One row per representative and live customer it serves (not -1).
    model::Triplo sqlRepresentanteCliente;
    // The same rows, the name empty for codes not above 0, and SALDO.
    model::Triplo sqlRelatorioCliente;
};

TdmRepresentantes &CriaDmRepresentantes();
