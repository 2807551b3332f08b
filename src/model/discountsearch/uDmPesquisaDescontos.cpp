/*
 * Builds the search-row list and its import set. Four branches joined with OR each wait for their
 * own flag, and the pair branch and the single-code branches use different parameter names, so a
 * code given to one does not reach another. The last two fix -1 in the opposite column: purchase
 * mode 5 finds (-1, 5) but not (3, 5). Rows come back in no set order; PesquisaDesconto::buscar()
 * sorts them, and any other reader that relies on the first row must do so too.
 */
#include "model/discountsearch/uDmPesquisaDescontos.h"

#include "model/common/Sql.h"
#include "model/discountsearch/PesquisaDescontos.h"

Q_MODEL_DATA_MODULE(TdmPesquisaDescontos, CriaDmPesquisaDescontos)

TdmPesquisaDescontos::TdmPesquisaDescontos()
    : sqlQryPesquisaDesconto(triplo(
          {QStringLiteral("dspPesquisaDesconto"), QStringLiteral("cdsPesquisaDesconto"), QStringLiteral("dsPesquisaDesconto")},
          model::selectDe<PesquisaDesconto>() + QStringLiteral(" WHERE ")
              + model::sql::ramo(QStringLiteral("CODPESQUISADESCONTO = :P_CODPESQUISA_DESCONTO"), QStringLiteral("P_CODPD"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO"
                                                " AND CODFORMADECOMPRA = :P_CODFORMADECOMPRA"),
                                 QStringLiteral("P_FATURAMENTO_FORMADECOMPRA"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODTIPOFATURAMENTO = -1 AND CODFORMADECOMPRA = :P2_CODFORMADECOMPRA"),
                                 QStringLiteral("P_FORMADECOMPRA"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODTIPOFATURAMENTO = :P2_CODTIPOFATURAMENTO AND CODFORMADECOMPRA = -1"),
                                 QStringLiteral("P_TIPOFATURAMENTO")),
          {QStringLiteral("PESQUISADESCONTO"), {QStringLiteral("CODPESQUISADESCONTO")}}))
    , qryPesquisaDescontoImportacao(importacao(
          {QStringLiteral("dspPesquisaDescontoImportacao"), QStringLiteral("cdsPesquisaDescontoImportacao")},
          QStringLiteral("PESQUISADESCONTO")))
{
}
