#pragma once

#include "model/common/ModuloDados.h"

// Statements of table REGISTRO, the records (line kinds) of a layout's files.
class TdmRegistro : public model::ModuloDados
{
public:
    TdmRegistro();

    // The records of the files of layout P_CODLAYOUT and type P_TIPOARQUIVO
    // (a cleared P_CODLAYOUT: of every layout), in CODREGISTRO order, with
    // MINIMO and the file's CODLAYOUT, QUANTREGISTROS and TIPOARQUIVO.
    model::Triplo qryRegistroArquivo;
    model::Triplo qryRegistroImportacao;   // TMP_REGISTRO
};

TdmRegistro &criaDmRegistro();
