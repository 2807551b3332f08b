#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/alvaras/uDmAlvaras.h"

// The columns of ALVARA.
#define Q_ALVARA_COLUMNS(X)                                 \
    X(CODALVARA, CodAlvara, Inteiro)                        \
    X(CODCLIENTE, CodCliente, Inteiro)                      \
    X(NOME, Nome, Texto)                                    \
    X(CODALVARAFORNEC, CodAlvaraFornec, Texto)              \
    X(DATAVENCIMENTO, DataVencimento, Data)                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// An operating permit of a customer with its expiry date. Only the permits
// of live customers (REMOVIDO 0) are ever listed.
class Alvara : public model::Entidade<Alvara, CriaDmAlvaras>
{
    Q_MODEL_COLUMNS(Alvara, "ALVARA", Q_ALVARA_COLUMNS)

public:
    Alvara();
    explicit Alvara(int codCliente);   // as buscarAlvara(cliente)

    // Every permit, the first into the object: the count.
    int buscarAlvara();
    // The customer's permits, the first into the object: the count.
    int buscarAlvara(int codCliente);
    // Permits expired before today (01/01/1900 counts as expired), the first
    // into the object: the count; -1 on error.
    int buscaAlvarasVencidos();
    // The current row into the object while the list is browsing or being
    // edited: its row number; 0 otherwise.
    int dadoAlvara();
    int quantidade();
    // Move and copy: the row number; 0 when the list is not browsing; -1 on error.
    int primeiro();
    int proximo();

    // The fields into the current row while it is inserted or edited.
    void setAtributos();
    // The object as a new row.
    int adicionar() override;
    // The fields into the permit of the object's CODALVARA: the count (0: not found).
    int atualizar();
    // Deletes the current row while the list is browsing: 0; -1 on error.
    int remover() override;
};
