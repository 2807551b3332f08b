#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termline/uDmLinhaPrazo.h"

// The columns of LINHAPRAZO.
#define Q_LINHAPRAZO_COLUMNS(X)                    \
    X(CODLINHAPRAZO, CodLinhaPrazo, Inteiro)       \
    X(CODLINHA, CodLinha, InteiroEmTexto)          \
    X(CODPRAZO, CodPrazo, Inteiro)                 \
    X(NIVEL, Nivel, Inteiro)                       \
    X(TOTALPARCELAS, TotalParcelas, Inteiro)       \
    X(INTERVALO, Intervalo, Inteiro)               \
    X(PRAZOINICIAL, PrazoInicial, Inteiro)         \
    X(TIPOPRAZO, TipoPrazo, Inteiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The instalment plan of a product line for a customer level (NIVEL) under
// a term of granularity 6. Loaded only.
class LinhaPrazos : public model::Entidade<LinhaPrazos, criaDmLinhaPrazos>
{
    Q_MODEL_COLUMNS(LinhaPrazos, "LINHAPRAZO", Q_LINHAPRAZO_COLUMNS)

public:
    LinhaPrazos();                          // Default()
    explicit LinhaPrazos(int codPrazo);     // buscarLinhaPrazo

    // Numbers 0, DATAATUALIZACAO today.
    void Default();

    // The rows of the term, the first into the object: the count (0 for
    // none); errors reach the caller.
    int buscarLinhaPrazo(int codPrazo);
    // Reopens the list with the parameters last set, the first row into the
    // object: the count; -1 when empty or on error. The argument is not used.
    int dadosLinhaPrazo(int codLinhaPrazo);
    // Every row, the first into the object: the count; -1 when empty or on
    // error.
    int listarLinhaPrazos();
    // The current row into the object: the row count (0 when the list is
    // closed or empty); -1 on error.
    int dadosLinhaPrazo();
};
