/*
 * Builds the band list, its import set and the query for the smallest minimum. The list's two
 * branches have no flags: a comparison with a null parameter is not true in SQL, so the branch
 * whose parameters are left null adds no rows. Giving both sets of parameters would return the
 * union of both. The MIN query returns one row even for a discount row without bands, holding a
 * null.
 */
#include "model/discountrangeitems/uDmIntervaloDescontoItens.h"

#include "model/discountrangeitems/IntervaloDescontoItens.h"

Q_MODEL_DATA_MODULE(TdmIntervaloDescontoItens, CriaDmIntervaloDescontoItens)

TdmIntervaloDescontoItens::TdmIntervaloDescontoItens()
    : sqlQryIntervaloDescontoItem(triplo(
          QStringLiteral("IntervaloDescontoItem"),
          model::selectDe<IntervaloDescontoItem>()
              + QStringLiteral(" WHERE (CODITEMDESCONTO = :P_CODITEMDESCONTO AND QUANTIDADEMINIMA <= :P_QUANTIDADEMINIMA)"
                               " OR (CODITEMDESCONTO = :P2_CODITEMDESCONTO)"
                               // Two bands at one quantity: by key, so the same one applies every time.
                               " ORDER BY QUANTIDADEMINIMA DESC, CODINTERVALODESCONTOITEM"),
          {QStringLiteral("INTERVALODESCONTOITEM"), {QStringLiteral("CODINTERVALODESCONTOITEM")}}))
    , qryIntervaloDescontoItemImportacao(importacao(
          {QStringLiteral("dspIntervaloDescontoItemImportacao"), QStringLiteral("cdsIntervaloDescontoItemImportacao")},
          QStringLiteral("INTERVALODESCONTOITEM")))
    , sqlQryIntervaloDescontoItem2(QStringLiteral(
          "SELECT MIN(QUANTIDADEMINIMA) AS QTD FROM INTERVALODESCONTOITEM WHERE CODITEMDESCONTO = :P_CODITEMDESCONTO"))
{
}
