#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/prazos/uDmPrazos.h"

// The columns of PRAZO.
#define Q_PRAZO_COLUMNS(X)                         \
    X(CODPRAZO, CodPrazo, Inteiro)                 \
    X(CODPRAZOFORNEC, CodPrazoFornec, Texto)       \
    X(TOTALPARCELAS, TotalParcelas, Inteiro)       \
    X(INTERVALO, Intervalo, Inteiro)               \
    X(PRAZOINICIAL, PrazoInicial, Inteiro)         \
    X(GRANULARIDADE, Granularidade, Inteiro)       \
    X(TIPOPRAZO, TipoPrazo, Inteiro)               \
    X(PRAZO2, Prazo2, Inteiro)                     \
    X(PRAZO3, Prazo3, Inteiro)                     \
    X(PRAZO4, Prazo4, Inteiro)                     \
    X(PRAZO5, Prazo5, Inteiro)                     \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A payment term: instalments, first day, interval, granularity (1 whole
// order .. 6 product line) and calculation type. Loaded only.
class Prazo : public model::Entidade<Prazo, criaDmPrazos>
{
    Q_MODEL_COLUMNS(Prazo, "PRAZO", Q_PRAZO_COLUMNS)

public:
    Prazo();   // Default()

    // Numbers 0, DATAATUALIZACAO today, supplier code empty.
    void Default();

    // The term of that code into the object: 1; -1 when there is none or
    // on error.
    int dadosPrazo(int codPrazo);
    // The current row into the object: the row count (0 when the list is
    // closed or empty); -1 on error.
    int dadosPrazo();
    // One row per search row of that billing type (any purchase mode), or
    // of that exact pair, by TOTALPARCELAS; the first into the object. The
    // count; -1 when there is none or on error.
    int buscarPrazo(int codTipoFaturamento);
    int buscarPrazo(int codTipoFaturamento, int codFormadeCompra);

private:
    int achados(const model::Parametros &parametros);
};
