#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/orderstatus/uDmStatusPedido.h"

#include <QList>
#include <QPair>

// The columns of STATUSPEDIDO that the entity holds.
#define Q_STATUSPEDIDO_COLUMNS(X)                 \
    X(CODSTATUSPEDIDO, CodStatusPedido, Inteiro)  \
    X(DESCRICAO, Descricao, Texto)

// An order status (PEDIDO.CODSTATUSPEDIDO). The installation's own statuses
// 101 to 104 mark orders outside their condition's limits.
class StatusPedido : public model::Entidade<StatusPedido, CriaDmStatusPedido>
{
    Q_MODEL_COLUMNS(StatusPedido, "STATUSPEDIDO", Q_STATUSPEDIDO_COLUMNS)

public:
    StatusPedido();   // key -1

    // 1 when the status exists (copied into the object), 0 when not, -1 on
    // error; the status data set is closed again in every case.
    int recuperaCodigoStatus(int codigo);
    // While the status data set is open and has rows: its current row into
    // the object, 1; else 0; -1 on error.
    int dadosStatusPedido();
    // Closes the module's data sets and lists every status: the count, -1 on error.
    int getTodosStatusPedidos();
    // The list of every status as a data packet.
    void getData(QVariant &pacote);
    // Adds the missing statuses of 101 to 104; rows of these codes are kept as
    // they are. 0; errors (a refused insert too) reach the caller.
    int criaStatusDefault();
    // The module's data sources: (component name, data set).
    QList<QPair<QString, ds::DataSet *>> getListDataSourceProgramas();
};
