#pragma once

#include "model/purchasemodebillingtypes/uDmFormasdeComprasTiposFaturamentos.h"

// The columns of FORMADECOMPRATIPOFATURAMENTO.
#define Q_FORMADECOMPRATIPOFATURAMENTO_COLUMNS(X)                \
    X(CODFORMADECOMPRATIPOFAT, CodFormadeCompraTipoFat, Inteiro) \
    X(CODFORMADECOMPRA, CodFormadeCompra, Inteiro)               \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)           \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A row of FORMADECOMPRATIPOFATURAMENTO: CODFORMADECOMPRA linked to
// CODTIPOFATURAMENTO. Loaded from the distributor; the adders do nothing.
class FormadeCompraTipoFaturamento : public model::TabelaLigacao<FormadeCompraTipoFaturamento, CriaDmFormasdeComprasTiposFaturamentos>
{
    Q_MODEL_COLUMNS(FormadeCompraTipoFaturamento, "FORMADECOMPRATIPOFATURAMENTO", Q_FORMADECOMPRATIPOFATURAMENTO_COLUMNS)

public:
    FormadeCompraTipoFaturamento();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarFormadeCompraTipoFaturamento(int cod) { return porChave(cod); }
    // The rows of the exact pair when both codes are other than 0; else
    // nothing is done. 0.
    int recuperarFormadeCompraTipoFaturamento(int codTipoFaturamento, int codFormadeCompra) { return porPar(codTipoFaturamento, codFormadeCompra); }
    // The rows of that first code, every row for 0. 0.
    int recuperarListaFormadeCompra(int codFormadeCompra) { return porPrimeiro(codFormadeCompra); }
    // The rows of that second code, every row for 0: the count with the
    // first row copied; -1 on an error.
    int recuperarListaTipoFaturamento(int codTipoFaturamento) { return porSegundoContando(codTipoFaturamento); }
    // The current row of the list into the object.
    void setAtributos() { copiaLinha(); }
    int adicionarFormadeCompraTipoFaturamento() { return 0; }
    int atualizarFormadeCompraTipoFaturamento() { return 0; }
};
