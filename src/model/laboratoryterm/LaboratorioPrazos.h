#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/laboratoryterm/uDmLaboratorioPrazos.h"

// The columns of LABORATORIOPRAZO.
#define Q_LABORATORIOPRAZO_COLUMNS(X)                    \
    X(CODLABORATORIOPRAZO, CodLaboratorioPrazo, Inteiro) \
    X(CODLABORATORIO, CodLaboratorio, Inteiro)           \
    X(CODPRAZO, CodPrazo, Inteiro)                       \
    X(INTERVALO, Intervalo, Inteiro)                     \
    X(PRAZOINICIAL, PrazoInicial, Inteiro)               \
    X(TOTALPARCELAS, TotalParcelas, Inteiro)             \
    X(TIPOPRAZO, TipoPrazo, Inteiro)                     \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The instalment plan one laboratory's products earn under a term of
// granularity 5. Loaded only.
class LaboratorioPrazo : public model::Entidade<LaboratorioPrazo, CriaDmLaboratorioPrazos>
{
    Q_MODEL_COLUMNS(LaboratorioPrazo, "LABORATORIOPRAZO", Q_LABORATORIOPRAZO_COLUMNS)

public:
    LaboratorioPrazo();                        // for the load
    explicit LaboratorioPrazo(int codPrazo);   // buscarLaboratorioPrazo

    // The rows of the term, by key, the first into the object: the count (0
    // for none); -1 on error.
    int buscarLaboratorioPrazo(int codPrazo);
    // Rows of the current list (0 when it is closed); -1 on error.
    int quantidade();
    // The name (DESCRICAO) of the current row's laboratory; empty when there
    // is none.
    QString getLaboratorio();
    // To the first or next row and into the object while browsing: 0; -1 on
    // error.
    int primeiro();
    int proximo();

private:
    int mover(model::Movimento movimento);
};
