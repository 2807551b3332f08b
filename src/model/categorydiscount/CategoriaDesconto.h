#pragma once

#include "model/common/LinhasDaRegra.h"
#include "model/categorydiscount/uDmCategoriaDesconto.h"

// The columns of CATEGORIADESCONTO.
#define Q_CATEGORIADESCONTO_COLUMNS(X)                    \
    X(CODCATEGORIADESCONTO, CodCategoriaDesconto, Inteiro) \
    X(CODDESCONTO, CodDesconto, Inteiro)                  \
    X(CODCATEGORIA, CodCategoria, Inteiro)                \
    X(DESCONTO, Desconto, Dinheiro)                       \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)   \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)        \
    X(VALORMINIMO, ValorMinimo, Dinheiro)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The category rows of a discount rule of granularity 4. An object opened
// on a rule keeps its own copy of the rule's rows, so two objects of
// different rules never move each other's rows.
class CategoriaDesconto : public model::Entidade<CategoriaDesconto, CriaDmCategoriaDesconto>,
                          public model::LinhasDaRegra<CategoriaDesconto>
{
    Q_MODEL_COLUMNS(CategoriaDesconto, "CATEGORIADESCONTO", Q_CATEGORIADESCONTO_COLUMNS)

public:
    CategoriaDesconto();                          // no rows; the load's object
    explicit CategoriaDesconto(int codDesconto);  // the rows of the rule, the first current

    // Makes the row of the category current and copies it: whether there is one.
    bool localizarCategoria(int codCategoria);
};
