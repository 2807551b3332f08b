#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PRODUTO. The product list is one data set; each
// look-up runs the one branch it enables as a statement of its own, so a
// look-up by key reads its index and never the whole catalogue (a branch
// enabled only by a flag would make the engine scan every row).
class TdmProdutos : public model::ModuloDados
{
public:
    enum class Ramo {
        Original,     // CODPRODUTO = P_CODPRODUTO_ORIGINAL and P_ORIGINAL = 'T', whatever its state
        Codigo,       // CODPRODUTO = P_CODPRODUTO, available
        Prefixo,      // CODPRODUTOFORNEC starting with P_LIKEPRODUTO, available
        Fornecedor,   // CODPRODUTOFORNEC = P_CODFORNEC, available
        Cadastro,     // DATACADASTRO from P_DATAINICIAL to P_DATAFINAL, available
        Todos,        // P_TODOS_LIKE = 'T': every available product
    };

    TdmProdutos();

    // The product list with the statement of that branch.
    const model::Triplo &produtos(Ramo ramo);
    // The product list with the statement of the available products whose
    // code is one of n parameters P_LISTA_0 .. P_LISTA_n-1.
    const model::Triplo &produtosDaLista(int n);

    model::Triplo sqlProduto;             // the product list (all 17 loaded columns)
    model::Triplo qryProdutoImportacao;   // TMP_PRODUTO
    model::Comando spSetEstadoAtivacao;   // SETESTADOATIVACAO
};

TdmProdutos &CriaDmProdutos();
