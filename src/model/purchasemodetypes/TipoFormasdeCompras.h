#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/purchasemodetypes/uDmTipoFormasdeCompras.h"

// The columns of TIPOFORMADECOMPRA.
#define Q_TIPOFORMADECOMPRA_COLUMNS(X)                             \
    X(CODTIPOFORMADECOMPRA, CodTipoFormadeCompra, Inteiro)         \
    X(DESCRICAO, Descricao, Texto)                                 \
    X(CODTIPOFORMADECOMPRAFORNEC, CodTipoFormadeCompraFornec, Texto) \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A kind of purchase mode; row -1 "Nenhum" is the placeholder.
class TipoFormadeCompra : public model::Entidade<TipoFormadeCompra, CriaDmTipoFormasdeCompras>
{
    Q_MODEL_COLUMNS(TipoFormadeCompra, "TIPOFORMADECOMPRA", Q_TIPOFORMADECOMPRA_COLUMNS)

public:
    TipoFormadeCompra();   // key -1

    // Every row: the count, 0 when none, -1 on an error.
    int recuperaTipoFormaCompra();
    // The row of that code: 1 found, 0 not found, -1 on an error.
    int recuperaTipoFormaCompra(int cod);
    // Rows of the table; -1 on an error.
    int quantidadeTipoFormaCompra();
    // Code of the last row of the full list + 1; 0 for an empty table; -1 on an error.
    int buscaProximaChave();
    // The object as a new row, applied: 0; -1 when the database refuses it.
    int adicionarTipoFormasdeCompras();
    // While the list is browsing: its current row := the object, applied
    // (0, -1 when refused); otherwise 0 with nothing changed.
    int alterarTipoFormasdeCompras();
    // Deletes the row of that code from the list, in memory: the deletion
    // stays in the change log until it is applied. 0; -1 when not found or
    // on an error.
    int removerTipoFormasdeCompras(int cod);
    // The object into the current row, only while it is edited or inserted.
    void setDadosTipoFormadeCompra();
    // The current row into the object.
    void dadosTipoFormaCompra();
};
