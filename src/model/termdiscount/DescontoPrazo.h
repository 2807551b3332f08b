#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termdiscount/uDmDescontoPrazo.h"

#include <QVariant>

// The columns of DESCONTOPRAZO.
#define Q_DESCONTOPRAZO_COLUMNS(X)                          \
    X(CODDESCONTOPRAZO, CodDescontoPrazo, Inteiro)          \
    X(CODDESCONTOPRAZOFORNEC, CodDescontoPrazoFornec, Texto) \
    X(DESCONTO, Desconto, Dinheiro)                         \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)     \
    X(INTERVALO, Intervalo, Inteiro)                        \
    X(PRAZOINICIAL, PrazoInicial, Inteiro)                  \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)          \
    X(TIPOPRAZO, TipoPrazo, Inteiro)                        \
    X(TOTALPARCELAS, TotalParcelas, Inteiro)                \
    X(VALORMINIMO, ValorMinimo, Dinheiro)                   \
    X(GRANULARIDADE, Granularidade, Inteiro)                \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)           \
    X(PRIORIDADE, Prioridade, Inteiro)

// A rule of the single discount-term mode: a discount bound to a payment
// term, attached to a pair (billing type, purchase mode) by
// PESQUISADESCONTOPRAZO (exact codes: -1 is no wildcard here).
class DescontoPrazo : public model::Entidade<DescontoPrazo, CriaDmDescontoPrazo>
{
    Q_MODEL_COLUMNS(DescontoPrazo, "DESCONTOPRAZO", Q_DESCONTOPRAZO_COLUMNS)

public:
    DescontoPrazo();

    // The rules of the pair into the rule list, the first into the object;
    // the count, kept in the object (0 when none: the list and the object
    // stay as they were). Errors reach the caller.
    int getPesquisaDescontoPrazo(int codFormaDeCompra, int codTipoFaturamento);
    // The rule of that key into the rule list and the object; the count,
    // kept in the object. Errors reach the caller.
    int getDescontoPrazo(int codDescontoPrazo);

    // When the rule list is not empty: move (on the last row, stay), copy
    // the row; 0; -1 when the list is empty or on error.
    int primeiro();
    int proximo();
    // Current row of the rule list into the object: 0; -1 when the list is
    // empty or on error. (The parameter only tells it apart from the
    // generic copy of the base, which the look-ups use.)
    int getAtributo(int = 0);
    void getDataSet(QVariant &pacote);

    int getQuantidade() const { return m_quantidade; }   // count of the last look-up

private:
    int mover(const char *operacao, model::Movimento movimento);

    int m_quantidade = 0;
};
