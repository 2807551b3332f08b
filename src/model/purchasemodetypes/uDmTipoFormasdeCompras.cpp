/*
 * Sets up the statements behind the purchase-mode entity: the list by code or of every row, the
 * list for the import table and a row count. The list names CODTIPOFORMADECOMPRA as its key and
 * sorts by it, so the last row of the full list has the highest code: with codes 1, 2 and 7,
 * buscaProximaChave builds on 7 and gives 8.
 */
#include "model/purchasemodetypes/uDmTipoFormasdeCompras.h"

#include "model/common/Sql.h"
#include "model/purchasemodetypes/TipoFormasdeCompras.h"

Q_MODEL_DATA_MODULE(TdmTipoFormasdeCompras, CriaDmTipoFormasdeCompras)

TdmTipoFormasdeCompras::TdmTipoFormasdeCompras()
    : sqlTipoFormaCompra(triplo(QStringLiteral("TipoFormaCompra"),
                                model::selectDe<TipoFormadeCompra>() + QStringLiteral(" WHERE ")
                                    + model::sql::chaveOuTodos(QStringLiteral("CODTIPOFORMADECOMPRA"),
                                                               QStringLiteral("P_CODTIPOFORMADECOMPRA"))
                                    + QStringLiteral(" ORDER BY CODTIPOFORMADECOMPRA"),
                                {QStringLiteral("TIPOFORMADECOMPRA"), {QStringLiteral("CODTIPOFORMADECOMPRA")}}))
    , qryTipoFormaCompraImportacao(importacao({QStringLiteral("dspTipoFormaCompraImportacao"),
                                               QStringLiteral("cdsTipoFormaCompraImportacao")},
                                              QStringLiteral("TIPOFORMADECOMPRA")))
    , qryQuantidade(QStringLiteral("SELECT COUNT(*) FROM TIPOFORMADECOMPRA"))
{
}
