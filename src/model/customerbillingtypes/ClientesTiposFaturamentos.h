#pragma once

#include "model/customerbillingtypes/uDmClientesTiposFaturamentos.h"

// The columns of CLIENTETIPOFATURAMENTO.
#define Q_CLIENTETIPOFATURAMENTO_COLUMNS(X)                          \
    X(CODCLIENTETIPOFATURAMENTO, CodClienteTipoFaturamento, Inteiro) \
    X(CODCLIENTE, CodCliente, Inteiro)                               \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A row of CLIENTETIPOFATURAMENTO: CODCLIENTE linked to
// CODTIPOFATURAMENTO. Loaded from the distributor; the adders do nothing.
class ClienteTipoFaturamento : public model::TabelaLigacao<ClienteTipoFaturamento, CriaDmClientesTiposFaturamentos>
{
    Q_MODEL_COLUMNS(ClienteTipoFaturamento, "CLIENTETIPOFATURAMENTO", Q_CLIENTETIPOFATURAMENTO_COLUMNS)

public:
    ClienteTipoFaturamento();   // key -1

    // The row of that key, every row for 0. 0.
    int recuperarClienteTipoFaturamento(int cod) { return porChave(cod); }
    // The rows of the exact pair when both codes are other than 0; else
    // nothing is done. 0.
    int recuperarClienteTipoFaturamento(int codTipoFaturamento, int codCliente) { return porPar(codTipoFaturamento, codCliente); }
    // The rows of that first code, every row for 0. 0.
    int recuperarListaCliente(int codCliente) { return porPrimeiro(codCliente); }
    // The rows of that second code, every row for 0. 0.
    int recuperarListaTipoFaturamento(int codTipoFaturamento) { return porSegundo(codTipoFaturamento); }
    // Row to object: the current row of the list into the object (the
    // base's record-copy slot, in the other direction).
    using TabelaLigacao::setAtributo;
    void setAtributo() override { copiaLinha(); }
    int adicionarClienteTipoFaturamento() { return 0; }
    int atualizarClienteTipoFaturamento() { return 0; }
};
