#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termrangeitems/uDmIntervaloItemPrazos.h"

// The columns of INTERVALOITEMPRAZO.
#define Q_INTERVALOITEMPRAZO_COLUMNS(X)                                \
    X(CODINTERVALOITEMPRAZO, CodIntervaloItemPrazo, Inteiro)           \
    X(CODINTERVALOITEMPRAZOFORNEC, CodIntervaloItemPrazoFornec, Texto) \
    X(CODITEMPRAZO, CodItemPrazo, Inteiro)                             \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)                     \
    X(PRAZO, Prazo, Inteiro)                                           \
    X(PRAZOFINANCEIRO, PrazoFinanceiro, Inteiro)                       \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A quantity band of a term item (granularity 3): PRAZO days from
// QUANTIDADEMINIMA units. Loaded only.
class IntervaloItemPrazo : public model::Entidade<IntervaloItemPrazo, criaDMIntervaloItemPrazos>
{
    Q_MODEL_COLUMNS(IntervaloItemPrazo, "INTERVALOITEMPRAZO", Q_INTERVALOITEMPRAZO_COLUMNS)

public:
    IntervaloItemPrazo();   // numbers 0, DATAATUALIZACAO today

    // Look-ups, largest QUANTIDADEMINIMA first, the first row into the
    // object: the count; -1 when there is none or on error.
    // The bands of the item from at most that quantity: the first applies.
    int dadosIntervaloItemPrazo(int codItemPrazo, int quantidade);
    int buscarIntervaloItemPrazo(int codItemPrazo);
    int dadosIntervaloItemPrazo(int codItemPrazo);   // buscarIntervaloItemPrazo
    int listarIntervaloItemPrazo();
    // The bands of every item of the term.
    int buscarIntervalosDoPrazo(int codPrazo);
    // The list as a data packet.
    QVariant getIntervalos();
    // The current row into the object: the row count (0 when the list is
    // closed or empty); -1 on error.
    int dadosIntervaloItemPrazo();

private:
    int achados(const model::Parametros &parametros);
};
