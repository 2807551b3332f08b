/*
 * Prepares the status statements: a look-up by code, an ordered list, a write buffer and the
 * import buffer. Of the three selects, just the look-up takes a parameter, and just the write
 * buffer names a table and key for applying its inserts.
 */
#include "model/orderstatus/uDmStatusPedido.h"

#include "model/orderstatus/StatusPedido.h"

Q_MODEL_DATA_MODULE(TdmStatusPedido, CriaDmStatusPedido)

namespace {

// Has no ORDER BY, so the list can append one. DATAATUALIZACAO is included because
// criaStatusDefault fills it, although the entity does not hold it.
const QString todos = QStringLiteral("SELECT CODSTATUSPEDIDO, DESCRICAO, DATAATUALIZACAO FROM STATUSPEDIDO");

} // namespace

TdmStatusPedido::TdmStatusPedido()
    : sqlStatusPedido(triplo({QStringLiteral("dspStatusPedido"), QStringLiteral("cdsStatusPedido"), QStringLiteral("DSStatusPedido")},
                             model::selectDe<StatusPedido>() + QStringLiteral(" WHERE CODSTATUSPEDIDO = :P_CODSTATUSPEDIDO")))
    // The screens list the statuses in code order.
    , qryTodosStatusPedido(triplo({QStringLiteral("dspTodosStatusPedido"), QStringLiteral("cdsTodosStatusPedido")}, todos + QStringLiteral(" ORDER BY CODSTATUSPEDIDO")))
    , qryDefault(triplo({QStringLiteral("dsDefault"), QStringLiteral("cdsDefault")}, todos,
                        {QStringLiteral("STATUSPEDIDO"), {QStringLiteral("CODSTATUSPEDIDO")}}))
    , sqlStatusPedidoImportacao(importacao({QStringLiteral("dsStatusPedidoImportacao"), QStringLiteral("cdsStatusPedidoImportacao")},
                                           QStringLiteral("STATUSPEDIDO")))
{
}
