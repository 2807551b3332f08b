/*
 * Builds one select for the three look-ups of ItemPrazo, as branches joined by OR, each with its
 * own flag. P_TODOS here means every item of one term; the whole table is P_TODOSITEM, whose
 * condition 1 = 1 holds for any row. Setting two flags would return the rows of both branches.
 * Fewest days come first: 7, 14, 14, with the two equal ones by key.
 */
#include "model/termitems/uDmItemPrazos.h"

#include "model/common/Sql.h"
#include "model/termitems/ItemPrazos.h"

Q_MODEL_DATA_MODULE(TdmItemPrazos, criaDmItemPrazos)

TdmItemPrazos::TdmItemPrazos()
    : sqlItemPrazo(triplo(QStringLiteral("ItemPrazo"),
                          model::selectDe<ItemPrazo>() + QStringLiteral(" WHERE ")
                              + model::sql::ramo(QStringLiteral("CODPRAZO = :P_CODPRAZO"), QStringLiteral("P_TODOS"))
                              + QStringLiteral(" OR ")
                              + model::sql::ramo(QStringLiteral("CODPRAZO = :P_CODPRAZO2 AND CODPRODUTO = :P_CODPRODUTO"),
                                                 QStringLiteral("P_TODOS_PRODUTO"))
                              + QStringLiteral(" OR ") + model::sql::ramo(QStringLiteral("1 = 1"), QStringLiteral("P_TODOSITEM"))
                              // Equal days in order of key.
                              + QStringLiteral(" ORDER BY PRAZO, CODITEMPRAZO"),
                          {QStringLiteral("ITEMPRAZO"), {QStringLiteral("CODITEMPRAZO")}}))
    , qryItemPrazoImportacao(importacao({QStringLiteral("dspItemPrazoImportacao"), QStringLiteral("cdsItemPrazoImportacao")},
                                        QStringLiteral("ITEMPRAZO")))
{
}
