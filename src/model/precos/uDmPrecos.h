#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PRECO. The price list is one data set, ordered by
// CODPRECO; each look-up runs the branch it enables as a statement of its
// own, so the price of one product reads the key indexes, not every price.
class TdmPrecos : public model::ModuloDados
{
public:
    enum class Ramo {
        Grupo,          // CODGRUPOPRECO = P_CODGRUPOPRECO, or every price (P_TODOS_FILIAL = 'T')
        ProdutoGrupo,   // CODGRUPOPRECO = P1_CODGRUPOPRECO and CODPRODUTO = P_CODPRODUTO
        Codigo,         // CODPRECO = P_CODPRECO
    };

    TdmPrecos();

    // The price list with the statement of that branch.
    const model::Triplo &precos(Ramo ramo);

    model::Triplo sqlPreco;             // the price list (every column but CODPRECOFORNEC)
    model::Triplo qryPrecoImportacao;   // TMP_PRECO
};

TdmPrecos &CriaDmPrecos();
