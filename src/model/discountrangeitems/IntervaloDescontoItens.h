#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/discountrangeitems/uDmIntervaloDescontoItens.h"

// The columns of INTERVALODESCONTOITEM.
#define Q_INTERVALODESCONTOITEM_COLUMNS(X)                                   \
    X(CODINTERVALODESCONTOITEM, CodIntervaloDescontoItem, Inteiro)           \
    X(CODINTERVALODESCONTOITEMFORNEC, CodIntervaloDescontoItemFornec, Texto) \
    X(CODITEMDESCONTO, CodItemDesconto, Inteiro)                             \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)                           \
    X(DESCONTO, Desconto, Dinheiro)                                          \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro)                      \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A quantity band of a discount row (granularity 3): the band that applies
// to a quantity is the one with the largest QUANTIDADEMINIMA not above it.
class IntervaloDescontoItem : public model::Entidade<IntervaloDescontoItem, CriaDmIntervaloDescontoItens>
{
    Q_MODEL_COLUMNS(IntervaloDescontoItem, "INTERVALODESCONTOITEM", Q_INTERVALODESCONTOITEM_COLUMNS)

public:
    IntervaloDescontoItem();

    // The bands of the row that begin at or below the quantity, largest
    // first; the first (the one that applies) goes into the object. The
    // count; -1 when none or on failure.
    int recuperarDesconto(int codItemDesconto, int quantidade);
    // Every band of the row, largest first; the first into the object.
    int recuperarDesconto(int codItemDesconto);
    // The smallest QUANTIDADEMINIMA of the row's bands; 0 when it has none;
    // -1 on failure.
    int recuperarQuantidadeMinima(int codItemDesconto);
    // Current band into the object.
    void dadoIntervaloDescontoItens();

    // Bands are written by the load only: these change nothing.
    void adicionarDesconto() {}
    void alterarDesconto() {}
    void removerDesconto() {}
    void ValidaIntervaloComercial(int) {}
    void ValidaIntervaloFinanceiro(int) {}
};
