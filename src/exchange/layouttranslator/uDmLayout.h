#pragma once

#include "model/common/ModuloDados.h"

// Statements of table LAYOUT.
class TdmLayout : public model::ModuloDados
{
public:
    TdmLayout();

    model::Triplo sqlLayout;            // by P_CODLAYOUT or every row (P_TODOS), by NOME
    model::Triplo sqlLayoutImportacao;  // TMP_LAYOUT
};

TdmLayout &CriaDmLayout();
