#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/discountline/uDmLinhaDesconto.h"

// The columns of LINHADESCONTO.
#define Q_LINHADESCONTO_COLUMNS(X)                         \
    X(CODLINHADESCONTO, CodLinhaDesconto, Inteiro)         \
    X(CODLINHA, CodLinha, InteiroEmTexto)                  \
    X(CODDESCONTO, CodDesconto, Inteiro)                   \
    X(NIVEL, Nivel, Inteiro)                               \
    X(VALORMINIMO, ValorMinimo, Dinheiro)                  \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)    \
    X(DESCONTO, Desconto, Dinheiro)                        \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)         \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The discount of a product line (PRODUTO.CODLINHA) for a customer level
// (CLIENTE.NIVEL) in a rule of granularity 6; read by the price
// preparation's procedures, written by the load.
class LinhaDescontos : public model::Entidade<LinhaDescontos, CriaDmLinhaDesconto>
{
    Q_MODEL_COLUMNS(LinhaDescontos, "LINHADESCONTO", Q_LINHADESCONTO_COLUMNS)

public:
    LinhaDescontos();                             // Default
    explicit LinhaDescontos(int codDesconto);     // buscarLinhaDesconto instead of Default

    // Every number 0, DATAATUALIZACAO today.
    void Default();

    // The rows of the rule; the first into the object. The count (0 when
    // none); a failure reaches the caller.
    int buscarLinhaDesconto(int codDesconto);
    // The list reopened with its parameters as they stand (the argument is
    // not used); the first row into the object. The count; -1 when none or
    // on failure.
    int dadosLinhaDesconto(int codDesconto);
    int dadosLinhaDesconto();
    int listarLinhaDesconto();
};
