#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/estoques/uDmEstoques.h"

// The columns of ESTOQUE. SITUACAOESTOQUE 'N': not available.
#define Q_ESTOQUE_COLUMNS(X)                                \
    X(CODESTOQUE, CodEstoque, Inteiro)                      \
    X(CODPRODUTO, CodProduto, Inteiro)                      \
    X(CODGRUPOESTOQUE, CodGrupoEstoque, Inteiro)            \
    X(ESTOQUE, Estoque, Inteiro)                            \
    X(CODESTOQUEFORNEC, CodEstoqueFornec, Texto)            \
    X(SITUACAOESTOQUE, SituacaoEstoque, Texto)              \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The stock of one product in one stock group. Only the load writes stock.
// The look-ups leave the list open for the navigation, which copies the
// current row into the object.
class Estoque : public model::Entidade<Estoque, CriaDmEstoques>
{
    Q_MODEL_COLUMNS(Estoque, "ESTOQUE", Q_ESTOQUE_COLUMNS)

public:
    Estoque();

    // The look-ups give 0, also on error (the list is then closed).
    // That row; every row when the code is 0.
    int recuperarEstoque(int codEstoque);
    // The product's row in the stock group.
    int recuperarEstoque(int codGrupoEstoque, int codProduto);
    // The stock group's rows; every row when 0.
    int recuperarListaEstoqueFilial(int codGrupoEstoque);
    // The product's rows; every row when 0.
    int recuperarListaEstoqueProduto(int codProduto);
    // Every row: the count; -1 when none.
    int quantidade();

    // While the list holds rows: move and copy the row. 0.
    int primeiro();
    int proximo();
    int anterior();
    int ultimo();

    // Stock is written only by the load: nothing is done. 0.
    int adicionarEstoque();
    int atualizarEstoque();

private:
    int lista(TdmEstoques::Ramo ramo, const model::Parametros &parametros);
};
