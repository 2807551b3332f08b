#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PROGRAMA, the external pharmacy programs.
class TdmProgramas : public model::ModuloDados
{
public:
    TdmProgramas();

    model::Triplo sqlPrograma;              // by C_CODPROGRAMA or every row (C_TODOS)
    model::Triplo sqlProgramasImportacao;   // TMP_PROGRAMA
};

TdmProgramas &CriaDmProgramas();
