#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/discountsearch/uDmPesquisaDescontos.h"

// The columns of PESQUISADESCONTO.
#define Q_PESQUISADESCONTO_COLUMNS(X)                   \
    X(CODPESQUISADESCONTO, CodPesquisaDesconto, Inteiro) \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)  \
    X(CODFORMADECOMPRA, CodFormaDeCompra, Inteiro)      \
    X(CODDESCONTO, CodDesconto, Inteiro)                \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A search row: attaches a discount rule to a pair (billing type, purchase
// mode); -1 in either column stands for any. The look-ups match codes
// exactly; the caller reads -1 as "any".
class PesquisaDesconto : public model::Entidade<PesquisaDesconto, CriaDmPesquisaDescontos>
{
    Q_MODEL_COLUMNS(PesquisaDesconto, "PESQUISADESCONTO", Q_PESQUISADESCONTO_COLUMNS)

public:
    PesquisaDesconto();   // every number 0, DATAATUALIZACAO today

    // The rows by key ascending; the first goes into the object. The count;
    // -1 on failure.
    int dadosPesquisaDesconto(int codPesquisaDesconto);
    int buscarPesquisaDesconto(int codTipoFaturamento, int codFormadeCompra);
    int buscarPesquisaDescontoPorFormadeCompra(int codFormadeCompra);       // billing type -1
    int buscarPesquisaDescontoPorTipoFaturamento(int codTipoFaturamento);   // purchase mode -1

    // While the list is browsing: move, copy, record number; else 0; -1 on
    // failure.
    int primeiro();
    int Proximo();

private:
    int buscar(const char *operacao, const model::Parametros &parametros);
};
