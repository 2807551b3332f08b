#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termdiscountitems/uDmItemDescontoPrazo.h"

#include <QVariant>

// The columns of ITEMDESCONTOPRAZO.
#define Q_ITEMDESCONTOPRAZO_COLUMNS(X)                                   \
    X(CODITEMDESCONTOPRAZO, CodItemDescontoPrazo, Inteiro)               \
    X(CODITEMDESCONTOPRAZOFORNEC, CodItemDescontoPrazoFornec, Texto)     \
    X(CODDESCONTOPRAZO, CodDescontoPrazo, Inteiro)                       \
    X(QUANTIDADEMINIMAOBRIGATORIA, QuantidadeMinimaObrigatoria, Inteiro) \
    X(CODPRODUTO, CodProduto, Inteiro)                                   \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)                       \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)                        \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)                  \
    X(DESCONTO, Desconto, Dinheiro)                                      \
    X(PRAZO, Prazo, Inteiro)

// The row of a product in a discount-term rule of granularity 2: its
// discount and its term in days.
class ItemDescontoPrazo : public model::Entidade<ItemDescontoPrazo, CriaDmItemDescontoPrazo>
{
    Q_MODEL_COLUMNS(ItemDescontoPrazo, "ITEMDESCONTOPRAZO", Q_ITEMDESCONTOPRAZO_COLUMNS)

public:
    ItemDescontoPrazo();

    // Reopens the rows of the rule; the count (0 when none), kept in the
    // object. Errors reach the caller.
    int getItemDescontoPrazo(int codDescontoPrazo);
    // Current row into the object: 0; -1 when the list is empty or on error.
    // (The parameter only tells it apart from the base's generic copy.)
    int getAtributo(int = 0);
    void getDataSet(QVariant &pacote);

    int getQuantidade() const { return m_quantidade; }   // count of the last look-up

private:
    int m_quantidade = 0;
};
