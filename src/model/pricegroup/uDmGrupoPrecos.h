#pragma once

#include "model/common/ModuloDados.h"

// Statements of table GRUPOPRECO.
class TdmGrupoPrecos : public model::ModuloDados
{
public:
    TdmGrupoPrecos();

    model::Triplo sqlGrupoPreco;             // by P_CODGRUPOPRECO or every group (P_TODOS)
    model::Triplo qryGrupoPrecoImportacao;   // TMP_GRUPOPRECO
};

TdmGrupoPrecos &CriaDmGrupoPrecos();
