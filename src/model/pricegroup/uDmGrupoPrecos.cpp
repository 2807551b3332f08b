/*
 * Sets up the statements of the price groups. One select serves both the look-up and the full
 * listing, as its condition takes either the key or a flag. The flag's name is not given here, so
 * it is the default of chaveOuTodos that must match the P_TODOS bound by GrupoPrecos.
 */
#include "model/pricegroup/uDmGrupoPrecos.h"

#include "model/common/Sql.h"
#include "model/pricegroup/GrupoPrecos.h"

Q_MODEL_DATA_MODULE(TdmGrupoPrecos, CriaDmGrupoPrecos)

TdmGrupoPrecos::TdmGrupoPrecos()
    : sqlGrupoPreco(triplo(QStringLiteral("GrupoPreco"),
                           model::selectDe<GrupoPrecos>() + QStringLiteral(" WHERE ")
                               + model::sql::chaveOuTodos(QStringLiteral("CODGRUPOPRECO"), QStringLiteral("P_CODGRUPOPRECO"))
                               // the first group listed is always the same one
                               + QStringLiteral(" ORDER BY CODGRUPOPRECO"),
                           {QStringLiteral("GRUPOPRECO"), {QStringLiteral("CODGRUPOPRECO")}}))
    , qryGrupoPrecoImportacao(importacao({QStringLiteral("dspGrupoPrecoImportacao"),
                                          QStringLiteral("cdsGrupoPrecoImportacao")},
                                         QStringLiteral("GRUPOPRECO")))
{
}
