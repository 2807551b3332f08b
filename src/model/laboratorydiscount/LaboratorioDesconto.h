#pragma once

#include "model/common/LinhasDaRegra.h"
#include "model/laboratorydiscount/uDmLaboratorioDesconto.h"

// The columns of LABORATORIODESCONTO.
#define Q_LABORATORIODESCONTO_COLUMNS(X)                    \
    X(CODLABORATORIODESCONTO, CodLaboratorioDesconto, Inteiro) \
    X(CODDESCONTO, CodDesconto, Inteiro)                  \
    X(CODLABORATORIO, CodLaboratorio, Inteiro)                \
    X(DESCONTO, Desconto, Dinheiro)                       \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)   \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)        \
    X(VALORMINIMO, ValorMinimo, Dinheiro)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The laboratory rows of a discount rule of granularity 5. An object opened
// on a rule keeps its own copy of the rule's rows, so two objects of
// different rules never move each other's rows.
class LaboratorioDesconto : public model::Entidade<LaboratorioDesconto, CriaDmLaboratorioDesconto>,
                            public model::LinhasDaRegra<LaboratorioDesconto>
{
    Q_MODEL_COLUMNS(LaboratorioDesconto, "LABORATORIODESCONTO", Q_LABORATORIODESCONTO_COLUMNS)

public:
    LaboratorioDesconto();                          // no rows; the load's object
    explicit LaboratorioDesconto(int codDesconto);  // the rows of the rule, the first current

    // Makes the row of the laboratory current and copies it: whether there is one.
    bool localizarLaboratorio(int codLaboratorio);
};
