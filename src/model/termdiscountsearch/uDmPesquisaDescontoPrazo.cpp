/*
 * Builds the select of the link rows of one pair, and their import statement. The sort is by the
 * link's own key and not by the rule's priority, so the order can differ from that of
 * qryDescontoPrazoUnico. Two links from a pair to the same rule give two rows here.
 */
#include "model/termdiscountsearch/uDmPesquisaDescontoPrazo.h"

#include "model/termdiscountsearch/PesquisaDescontoPrazo.h"

Q_MODEL_DATA_MODULE(TdmPesquisaDescontoPrazo, CriaDmPesquisaDescontoPrazo)

TdmPesquisaDescontoPrazo::TdmPesquisaDescontoPrazo()
    : qryPesquisaDescontoPrazo(triplo(
          QStringLiteral("PesquisaDescontoPrazo"),
          model::selectDe<PesquisaDescontoPrazo>()
              + QStringLiteral(" WHERE CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND CODFORMADECOMPRA = :P_CODFORMADECOMPRA"
                               // By key, so the walk is the same every time.
                               " ORDER BY CODPESQUISADESCONTOPRAZO"),
          {QStringLiteral("PESQUISADESCONTOPRAZO"), {QStringLiteral("CODPESQUISADESCONTOPRAZO")}}))
    , qryPesquisaDescontoPrazoImportacao(importacao(
          {QStringLiteral("dspPesquisaDescontoPrazoImportacao"), QStringLiteral("cdsPesquisaDescontoPrazoImportacao")},
          QStringLiteral("PESQUISADESCONTOPRAZO")))
{
}
