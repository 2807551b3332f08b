/*
 * Builds the SQL behind ItemDesconto: the row list, its import set and one scalar command. The
 * list joins three branches with OR, each tied to its own flag, so a caller sets one flag and that
 * branch's codes. Ordering by key decides which row is the first one copied. The scalar does the
 * same with FIRST 1: if rows 12 and 40 of a product both qualify, row 12 gives the quantity, and
 * COALESCE turns a null there into 0.
 */
#include "model/discountitems/uDmItemDescontos.h"

#include "model/common/Sql.h"
#include "model/discountitems/ItemDescontos.h"

Q_MODEL_DATA_MODULE(TdmItemDescontos, CriaDmItemDescontos)

TdmItemDescontos::TdmItemDescontos()
    : qryItemDesconto(triplo(
          QStringLiteral("ItemDesconto"),
          model::selectDe<ItemDesconto>() + QStringLiteral(" WHERE ")
              + model::sql::ramo(QStringLiteral("CODITEMDESCONTO = :P_CODITEMDESCONTO"), QStringLiteral("P_TODOS"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODDESCONTO = :P_CODDESCONTO AND CODPRODUTO = :P_CODPRODUTO"),
                                 QStringLiteral("P_TODOS_PRODUTO"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODDESCONTO = :P_CODDESCONTO2"), QStringLiteral("P_TODOS_DESCONTO"))
              + QStringLiteral(" ORDER BY CODITEMDESCONTO"),
          {QStringLiteral("ITEMDESCONTO"), {QStringLiteral("CODITEMDESCONTO")}}))
    , qryItemDescontoImportacao(importacao(
          {QStringLiteral("dspItemDescontoImportacao"), QStringLiteral("cdsItemDescontoImportacao")},
          QStringLiteral("ITEMDESCONTO")))
    , qryItemDesconto2(QStringLiteral(
          "SELECT FIRST 1 COALESCE(I.QUANTIDADEMINIMA, 0) FROM ITEMDESCONTO I"
          " WHERE I.CODPRODUTO = :P_CODPRODUTO AND EXISTS (SELECT 1 FROM PESQUISADESCONTO P"
          " WHERE P.CODDESCONTO = I.CODDESCONTO AND P.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
          " ORDER BY I.CODITEMDESCONTO"))
{
}
