#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PESQUISAPRAZO.
class TdmPesquisaPrazos : public model::ModuloDados
{
public:
    TdmPesquisaPrazos();

    // By P_CODPESQUISAPRAZO (P_PESQPRAZO); billing type P_CODTIPO with
    // purchase mode -1 (P_TODOS_TIPO); purchase mode P_CODFORMA with billing
    // type -1 (P_TODOS_FORMA); the exact pair P_CODTIPO_MAIOR and
    // P_CODFORMA_MAIOR; every row (P_TODOS). By CODPRAZO.
    model::Triplo sqlPesquisaPrazo;
    model::Triplo qryPesquisaPrazoImportacao;  // TMP_PESQUISAPRAZO
};

TdmPesquisaPrazos &criaDmPesquisaPrazos();
