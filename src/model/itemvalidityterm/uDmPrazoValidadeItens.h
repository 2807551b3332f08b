#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PRAZOVALIDADEITEM.
class TdmPrazoValidadeItens : public model::ModuloDados
{
public:
    TdmPrazoValidadeItens();

    model::Triplo sqlPrazoValidadeItem;             // the whole table, by key
    model::Triplo qryPrazoValidadeItemImportacao;   // TMP_PRAZOVALIDADEITEM
};

TdmPrazoValidadeItens &CriaDmPrazoValidadeItens();
