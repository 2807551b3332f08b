#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ARQUIVO, the files (file kinds) of a layout.
class TdmArquivo : public model::ModuloDados
{
public:
    TdmArquivo();

    // The files matching any of P_TIPOARQUIVO, P_CODARQUIVO, P_CODLAYOUT; a
    // cleared parameter disables its branch. No order.
    model::Triplo qryArquivo;
    model::Triplo qryArquivoImportacao;   // TMP_ARQUIVO
};

TdmArquivo &criaDmArquivo();
