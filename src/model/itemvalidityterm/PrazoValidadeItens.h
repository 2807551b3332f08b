#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/itemvalidityterm/uDmPrazoValidadeItens.h"

// The columns of PRAZOVALIDADEITEM. The key and CODCOMPANY are held too, so
// that a row the entity inserts is whole and one it edits or deletes is
// found by its key.
#define Q_PRAZOVALIDADEITEM_COLUMNS(X)                         \
    X(CODPRAZOVALIDADEITEM, CodPrazoValidadeItem, Inteiro)     \
    X(CODCOMPANY, CodCompany, Inteiro)                         \
    X(NUMDIASTITULO, NumDiasTitulo, Inteiro)                   \
    X(NUMDIASRETORNO, NumDiasRetorno, Inteiro)                 \
    X(NUMDIASPEDIDO, NumDiasPedido, Inteiro)                   \
    X(NUMDIASFORMADECOMPRA, NumDiasFormadeCompra, Inteiro)     \
    X(NUMDIASTIPOFATURAMENTO, NumDiasTipoFaturamento, Inteiro) \
    X(NUMDIASPRODUTO, NumDiasProduto, Inteiro)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The retention periods: after how many days the removal of old records
// deletes bills, responses, orders, purchase modes, billing types and
// products (a count not above 0 keeps them). The table holds one row.
class PrazoValidadeItem : public model::Entidade<PrazoValidadeItem, CriaDmPrazoValidadeItens>
{
    Q_MODEL_COLUMNS(PrazoValidadeItem, "PRAZOVALIDADEITEM", Q_PRAZOVALIDADEITEM_COLUMNS)

public:
    PrazoValidadeItem();

    // The whole table, the first row into the object: the count (0 when
    // empty); -1 on error.
    int recuperarPrazoValidade();
    // The object as a new row of the list: 0; -1 on error.
    int adicionarPrazoValidade();
    // The first row of the list takes the object's values: the rows found;
    // -1 on error.
    int alterarPrazoValidade();
    // Re-reads the table and deletes its first row: 0 (also when it is
    // empty); -1 on error.
    int removerPrazoValidade();
};
