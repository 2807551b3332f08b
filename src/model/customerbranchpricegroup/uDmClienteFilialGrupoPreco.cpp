/*
 * Builds the two datasets behind ClienteFilialGrupoPrecos: the table ordered by key, and the
 * import set. The entity header is included because selectDe takes the column list from that
 * class, so a column added there also enters this SELECT.
 */
#include "model/customerbranchpricegroup/uDmClienteFilialGrupoPreco.h"

#include "model/customerbranchpricegroup/ClienteFilialGrupoPreco.h"

// Names the accessor that the entity takes as its template argument.
Q_MODEL_DATA_MODULE(TdmClienteFilialGrupoPreco, CriaDmClienteFilialGrupoPreco)

TdmClienteFilialGrupoPreco::TdmClienteFilialGrupoPreco()
    // Ordered by key, so "the first row" is the same on every run.
    : sqlClienteFilialGrupoPreco(triplo(QStringLiteral("ClienteFilialGrupoPreco"),
                                        model::selectDe<ClienteFilialGrupoPrecos>()
                                            + QStringLiteral(" ORDER BY CODCLIENTEFILIALGRUPOPRECO"),
                                        {QStringLiteral("CLIENTEFILIALGRUPOPRECO"),
                                         {QStringLiteral("CODCLIENTEFILIALGRUPOPRECO")}}))
    , qryClienteFilialGrupoPrecoImportacao(importacao({QStringLiteral("dspClienteFilialGrupoPrecoImportacao"),
                                                       QStringLiteral("cdsClienteFilialGrupoPrecoImportacao")},
                                                      QStringLiteral("CLIENTEFILIALGRUPOPRECO")))
{
}
