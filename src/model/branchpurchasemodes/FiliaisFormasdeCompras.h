#pragma once

#include "model/branchpurchasemodes/uDmFiliaisFormasdeCompras.h"

// The columns of FILIALFORMADECOMPRA.
#define Q_FILIALFORMADECOMPRA_COLUMNS(X)                       \
    X(CODFILIALFORMADECOMPRA, CodFilialFormadeCompra, Inteiro) \
    X(CODFILIAL, CodFilial, Inteiro)                           \
    X(CODFORMADECOMPRA, CodFormadeCompra, Inteiro)             \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A row of FILIALFORMADECOMPRA: CODFILIAL linked to
// CODFORMADECOMPRA. Loaded from the distributor; the adders do nothing.
class FilialFormadeCompra : public model::TabelaLigacao<FilialFormadeCompra, CriaDmFiliaisFormasdeCompras>
{
    Q_MODEL_COLUMNS(FilialFormadeCompra, "FILIALFORMADECOMPRA", Q_FILIALFORMADECOMPRA_COLUMNS)

public:
    FilialFormadeCompra();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarFilialFormadeCompra(int cod) { return porChave(cod); }
    // The rows of the exact pair when both codes are other than 0; else
    // nothing is done. 0.
    int recuperarFilialFormadeCompra(int codFormadeCompra, int codFilial) { return porPar(codFormadeCompra, codFilial); }
    // The rows of that first code, every row for 0. 0.
    int recuperarListaFilial(int codFilial) { return porPrimeiro(codFilial); }
    // The rows of that second code, every row for 0. 0.
    int recuperarListaFormadeCompra(int codFormadeCompra) { return porSegundo(codFormadeCompra); }
    // The current row of the list into the object.
    void setAtributos() { copiaLinha(); }
    int adicionarFilialFormadeCompra() { return 0; }
    int atualizarFilialFormadeCompra() { return 0; }
};
