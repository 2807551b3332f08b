#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/representantes/uDmRepresentantes.h"

// The columns of REPRESENTANTE the entity holds.
#define Q_REPRESENTANTE_COLUMNS(X)                                  \
    X(CODREPRESENTANTE, CodRepresentante, Inteiro)                  \
    X(CODREPRESENTANTEFORNEC, CodRepresentanteFornec, Texto)        \
    X(NOME, Nome, Texto)                                            \
    X(EMAIL, Email, Texto)                                          \
    X(TELEFONE, Telefone, Texto)                                    \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A sales representative of the distributor; customers name theirs in
// CLIENTE.CODREPRESENTANTE. Representative -1 is the placeholder.
class Representante : public model::Entidade<Representante, CriaDmRepresentantes>
{
    Q_MODEL_COLUMNS(Representante, "REPRESENTANTE", Q_REPRESENTANTE_COLUMNS)

public:
    Representante();                            // -1, "-1", "Nenhum"
    explicit Representante(int codRepresentante);   // as buscarRepresentante(cod)

    // Closes the module's lists; the representative of that code into the
    // object: the count.
    int buscarRepresentante(int codRepresentante);
    // Every representative: the count; nothing copied.
    int buscarRepresentante();
    // Every representative, the first into the object: the count.
    int listarRepresentante();
    // The current row into the object: its row number.
    int dadosRepresentante();
    // Rows of the representative list; 0 on error.
    int quantidade();
    // The object as a new row of the open list, updated now: 0 (also while
    // the list is being edited: nothing is done); -1 on error.
    int adicionar() override;

    // The customers of each representative: the count.
    int buscarRepresentanteCliente();
    QVariant GetCdsRepresentanteCliente();
    // The customer report list: the count, 0 when empty.
    int getRelatorioCliente();
    // The packet of the first open list among: representatives, customers
    // by representative, customer report.
    QVariant getData();
    ds::DataSet *getClientDataSet();

private:
    struct Inicio {};
    explicit Representante(Inicio);   // the module's triples, no field set
};
