#pragma once

#include "model/common/ModuloDados.h"

// Statements of table CATEGORIAPRAZO.
class TdmCategoriaPrazo : public model::ModuloDados
{
public:
    TdmCategoriaPrazo();

    // The rows of term P_CODPRAZO or the row of key P_CODCATEGORIAPRAZO; by key.
    model::Triplo sqlCategoriaPrazo;
    model::Triplo qryCategoriaPrazoImportacao;  // TMP_CATEGORIAPRAZO
    model::Comando qryDescricaoCategoria;       // DESCRICAO of category P_CODCATEGORIA
};

TdmCategoriaPrazo &CriaDmCategoriaPrazos();
