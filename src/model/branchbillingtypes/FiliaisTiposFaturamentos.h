#pragma once

#include "model/branchbillingtypes/uDmFiliaisTiposFaturamentos.h"

// The columns of FILIALTIPOFATURAMENTO.
#define Q_FILIALTIPOFATURAMENTO_COLUMNS(X)                         \
    X(CODFILIALTIPOFATURAMENTO, CodFilialTipoFaturamento, Inteiro) \
    X(CODFILIAL, CodFilial, Inteiro)                               \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)             \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A row of FILIALTIPOFATURAMENTO: CODFILIAL linked to
// CODTIPOFATURAMENTO. Loaded from the distributor; the adders do nothing.
class FilialTipoFaturamento : public model::TabelaLigacao<FilialTipoFaturamento, CriaDmFiliaisTiposFaturamentos>
{
    Q_MODEL_COLUMNS(FilialTipoFaturamento, "FILIALTIPOFATURAMENTO", Q_FILIALTIPOFATURAMENTO_COLUMNS)

public:
    FilialTipoFaturamento();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarFilialTipoFaturamento(int cod) { return porChave(cod); }
    // The rows of the exact pair when both codes are other than 0; else
    // nothing is done. 0.
    int recuperarFilialTipoFaturamento(int codTipoFaturamento, int codFilial) { return porPar(codTipoFaturamento, codFilial); }
    // The rows of that first code, every row for 0. 0.
    int recuperarListaFilial(int codFilial) { return porPrimeiro(codFilial); }
    // The rows of that second code, every row for 0. 0.
    int recuperarListaTipoFaturamento(int codTipoFaturamento) { return porSegundo(codTipoFaturamento); }
    // The current row of the list into the object.
    void setAtributos() { copiaLinha(); }
    int adicionarFilialTipoFaturamento() { return 0; }
    int atualizarFilialTipoFaturamento() { return 0; }
};
