#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/pricegroup/uDmGrupoPrecos.h"

// The columns of GRUPOPRECO. ALIQUOTA is the group's tax rate in percent.
#define Q_GRUPOPRECO_COLUMNS(X)                             \
    X(CODGRUPOPRECO, CodGrupoPreco, Inteiro)                \
    X(CODGRUPOPRECOFORNEC, CodGrupoPrecoFornec, Texto)      \
    X(ALIQUOTA, Aliquota, Dinheiro)                         \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A price group of the distributor. Group -1 is the placeholder the main
// program adds at start-up when it is missing.
class GrupoPrecos : public model::Entidade<GrupoPrecos, CriaDmGrupoPrecos>
{
    Q_MODEL_COLUMNS(GrupoPrecos, "GRUPOPRECO", Q_GRUPOPRECO_COLUMNS)

public:
    GrupoPrecos();   // Default()

    // Group 0, no distributor code, rate 0, updated today (date only).
    void Default();

    // The group of that code into the object: the count; -1 when none.
    int dadosGrupoPreco(int codGrupoPreco);
    // The list's current row into the object: the row count; -1 on error.
    int dadosGrupoPreco();
    // Every group, the first into the object: the count; -1 when none.
    int listarGrupoPreco();
    // The object as a new row of the open list: 0 (also while the list is
    // being edited: nothing is done); -1 when the list is closed or the row
    // is refused.
    int adcionarGrupoPreco();
    // The four fields into the current row while it is edited or inserted.
    void setGrupoPreco();
};
