#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ESTOQUE. The stock list is one data set, ordered by
// CODESTOQUE; each look-up runs the branch it enables as a statement of its
// own, so a look-up by key reads its index, not every stock row.
class TdmEstoques : public model::ModuloDados
{
public:
    enum class Ramo {
        Codigo,          // CODESTOQUE = P_CODESTOQUE
        GrupoProduto,    // CODGRUPOESTOQUE = P1_CODGRUPOESTOQUE and CODPRODUTO = P1_CODPRODUTO
        Produto,         // CODPRODUTO = P_CODPRODUTO
        Grupo,           // CODGRUPOESTOQUE = P_CODGRUPOESTOQUE
        Todos,           // P_TODOS_ESTOQUES, P_TODOS_PRODUTOS or P_TODAS_FILIAIS = 'T'
    };

    TdmEstoques();

    // The stock list with the statement of that branch.
    const model::Triplo &estoques(Ramo ramo);

    model::Triplo sqlEstoque;             // the stock list
    model::Triplo qryEstoqueImportacao;   // TMP_ESTOQUE
};

TdmEstoques &CriaDmEstoques();
