#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termdiscountsearch/uDmPesquisaDescontoPrazo.h"

#include <QVariant>

// The columns of PESQUISADESCONTOPRAZO.
#define Q_PESQUISADESCONTOPRAZO_COLUMNS(X)                        \
    X(CODPESQUISADESCONTOPRAZO, CodPesquisaDescontoPrazo, Inteiro) \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)            \
    X(CODFORMADECOMPRA, CodFormaDeCompra, Inteiro)                \
    X(CODDESCONTOPRAZO, CodDescontoPrazo, Inteiro)                \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A discount-term search row: attaches a rule to a pair (billing type,
// purchase mode), matched on exact codes.
class PesquisaDescontoPrazo : public model::Entidade<PesquisaDescontoPrazo, CriaDmPesquisaDescontoPrazo>
{
    Q_MODEL_COLUMNS(PesquisaDescontoPrazo, "PESQUISADESCONTOPRAZO", Q_PESQUISADESCONTOPRAZO_COLUMNS)

public:
    PesquisaDescontoPrazo();

    // Reopens the rows of the exact pair; the count (0 when none), kept in
    // the object. Errors reach the caller.
    int getPesquisaDescontoPrazo(int codFormaDeCompra, int codTipoFaturamento);
    // When the list is not empty: move (on the last row, stay), copy the
    // row; 0; -1 when the list is empty or on error.
    int primeiro();
    int proximo();
    // Current row into the object: 0; -1 when the list is empty or on error.
    // (The parameter only tells it apart from the base's generic copy.)
    int getAtributo(int = 0);
    void getDataSet(QVariant &pacote);

    int getQuantidade() const { return m_quantidade; }   // count of the last look-up

private:
    int mover(const char *operacao, model::Movimento movimento);

    int m_quantidade = 0;
};
