#pragma once

#include "model/common/ModuloDados.h"

// Statements of table CATEGORIA.
class TdmCategorias : public model::ModuloDados
{
public:
    TdmCategorias();

    // By code; four branches: live ones whose name is not P_NOMECATEGORIA
    // (P_TODOS), live ones of P_CODCATEGORIA (P_TODOS_COD), live ones whose
    // name begins with P_LIKECATEGORIA (P_TODOS_LIKE), and the one of
    // P_CODCATEGORIA, live or removed.
    model::Triplo sqlQryCategoria;
    model::Triplo qryCategoriaImportacao;   // TMP_CATEGORIA
};

TdmCategorias &CriaDmCategorias();
