#pragma once

#include "model/common/ModuloDados.h"

// Statements of table LINHAPRAZO.
class TdmLinhaPrazo : public model::ModuloDados
{
public:
    TdmLinhaPrazo();

    model::Triplo sqlLinhaPrazo;             // rows of P_CODPRAZO or every one (P_TODOS); by key
    model::Triplo qryLinhaPrazoImportacao;   // TMP_LINHAPRAZO
};

TdmLinhaPrazo &criaDmLinhaPrazos();
