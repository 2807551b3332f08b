#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/termsearch/uDmPesquisaPrazos.h"

// The columns of PESQUISAPRAZO.
#define Q_PESQUISAPRAZO_COLUMNS(X)                     \
    X(CODPESQUISAPRAZO, CodPesquisaPrazo, Inteiro)     \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro) \
    X(CODFORMADECOMPRA, CodFormadeCompra, Inteiro)     \
    X(CODPRAZO, CodPrazo, Inteiro)                     \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The search key of the terms: (billing type, purchase mode) -> term, -1
// meaning any. Loaded only.
class PesquisaPrazo : public model::Entidade<PesquisaPrazo, criaDmPesquisaPrazos>
{
    Q_MODEL_COLUMNS(PesquisaPrazo, "PESQUISAPRAZO", Q_PESQUISAPRAZO_COLUMNS)

public:
    PesquisaPrazo();   // numbers 0, DATAATUALIZACAO today

    // Look-ups by CODPRAZO: the count (0 for none), the first row into the
    // object; -1 on error.
    int dadosPesquisaPrazo(int codPesquisaPrazo);
    // Billing type with purchase mode -1; purchase mode with billing type -1.
    int dadosPesquisaPrazoTipoFaturamento(int codTipoFaturamento);
    int dadosPesquisaPrazoPorFormadeCompra(int codFormadeCompra);
    int buscarPesquisaPrazo(int codTipoFaturamento, int codFormadeCompra);   // the exact pair
    int listarPesquisaPrazo();
    // The current row into the object: its record number (0 when the list is
    // closed or empty); -1 on error.
    int dadosPesquisaPrazo();

    // To the first row of the list and into the object: its record number;
    // 0 when the list is not browsing or on error.
    int primeiro();
    // To the next row and into the object while browsing: its record number,
    // else 0; errors reach the caller.
    int proximo();

private:
    int achados(const model::Parametros &parametros);
};
