/*
 * Builds the select of the product rows of one rule, and their import statement. There is no
 * switch for every row, so a rule code is needed each time. If a product has two rows in a rule,
 * with keys 4 and 9, the sort puts 4 first on every run.
 */
#include "model/termdiscountitems/uDmItemDescontoPrazo.h"

#include "model/termdiscountitems/ItemDescontoPrazo.h"

Q_MODEL_DATA_MODULE(TdmItemDescontoPrazo, CriaDmItemDescontoPrazo)

TdmItemDescontoPrazo::TdmItemDescontoPrazo()
    : qryItemDescontoPrazo(triplo(QStringLiteral("ItemDescontoPrazo"),
                                  model::selectDe<ItemDescontoPrazo>()
                                      + QStringLiteral(" WHERE CODDESCONTOPRAZO = :P_CODDESCONTOPRAZO"
                                                       // By key, so a product's row is found the same way every time.
                                                       " ORDER BY CODITEMDESCONTOPRAZO"),
                                  {QStringLiteral("ITEMDESCONTOPRAZO"), {QStringLiteral("CODITEMDESCONTOPRAZO")}}))
    , qryItemDescontoPrazoImportacao(importacao(
          {QStringLiteral("dspPesquisaDescontoPrazoImportacao"), QStringLiteral("cdsItemDescontoPrazoImportacao")},
          QStringLiteral("ITEMDESCONTOPRAZO")))
{
}
