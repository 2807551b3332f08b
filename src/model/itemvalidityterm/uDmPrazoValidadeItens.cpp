/*
 * Builds the select that reads PRAZOVALIDADEITEM whole, its columns taken from the entity's own
 * list, and the import list of the same table. Since removerPrazoValidade deletes the first row,
 * the ORDER BY also decides which row goes.
 */
#include "model/itemvalidityterm/uDmPrazoValidadeItens.h"

#include "model/itemvalidityterm/PrazoValidadeItens.h"

Q_MODEL_DATA_MODULE(TdmPrazoValidadeItens, CriaDmPrazoValidadeItens)

TdmPrazoValidadeItens::TdmPrazoValidadeItens()
    : sqlPrazoValidadeItem(triplo(QStringLiteral("PrazoValidadeItem"),
                                  // The first row goes into the object: in order of key.
                                  model::selectDe<PrazoValidadeItem>() + QStringLiteral(" ORDER BY CODPRAZOVALIDADEITEM"),
                                  {QStringLiteral("PRAZOVALIDADEITEM"), {QStringLiteral("CODPRAZOVALIDADEITEM")}}))
    , qryPrazoValidadeItemImportacao(importacao(
          {QStringLiteral("dspPrazoValidadeItemImportacao"), QStringLiteral("cdsPrazoValidadeItemImportacao")},
          QStringLiteral("PRAZOVALIDADEITEM")))
{
}
