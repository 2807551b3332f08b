#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/similares/uDmSimilares.h"

// The columns of SIMILAR.
#define Q_SIMILAR_COLUMNS(X)                         \
    X(CODSIMILAR, CodSimilar, Inteiro)               \
    X(DESCRICAO, Descricao, Texto)                   \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)    \
    X(CODSIMILARFORNEC, CodSimilarFornec, Texto)

// A group of interchangeable products (PRODUTO.CODSIMILAR); group 0 is the
// empty group "Nenhum".
class Similar : public model::Entidade<Similar, CriaDmSimilares>
{
    Q_MODEL_COLUMNS(Similar, "SIMILAR", Q_SIMILAR_COLUMNS)

public:
    using model::Entidade<Similar, CriaDmSimilares>::setAtributo;

    Similar();                          // key -1
    explicit Similar(int codSimilar);   // loads that group

    // The group of that code into the object: the count, -1 on error.
    int dadosSimilar(int codSimilar);
    // CODSIMILAR, DESCRICAO and CODSIMILARFORNEC of the current row into
    // the object: the record number (0 with no row).
    int dadosSimilar();
    // Every group: 0, -1 on error.
    int exibirSimilar();
    // Every group: the count, -1 on error.
    int quantidadeSimilar();
    // Inserts the object with DATAATUALIZACAO now: 0, also while the list
    // is being inserted or edited (nothing done); -1 on error or refusal.
    int adicionarSimilar();
    // While the list is browsing a row: that row := the object. 0 (also
    // when it is not); -1 on error or refusal.
    int alterarSimilar();
    // Object -> current row, only while the list is inserted or edited.
    void setSimilar();
    // Groups come from the load: nothing is done, 0.
    int removerSimilar();

    void setAtributo() override { setSimilar(); }
};
