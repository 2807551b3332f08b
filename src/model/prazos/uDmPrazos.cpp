#include "model/prazos/uDmPrazos.h"

#include "model/prazos/Prazos.h"

Q_MODEL_DATA_MODULE(TdmPrazos, criaDmPrazos)

TdmPrazos::TdmPrazos()
    // The search rows are joined, not tested with EXISTS: a term reached by
    // two search rows comes twice. The look-up by code never joins them.
    : sqlPrazo(triplo(QStringLiteral("Prazo"),
                      model::selectDe<Prazo>()
                          + QStringLiteral(
                              " LEFT JOIN (SELECT PP.CODPRAZO AS PRAZOPESQUISADO, PP.CODPESQUISAPRAZO FROM PESQUISAPRAZO PP"
                              " WHERE PP.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO"
                              " OR (PP.CODTIPOFATURAMENTO = :P2_CODTIPOFATURAMENTO"
                              " AND PP.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)) S ON S.PRAZOPESQUISADO = CODPRAZO"
                              " WHERE CODPRAZO = :P_CODPRAZO OR S.PRAZOPESQUISADO IS NOT NULL"
                              // Ties in order of key, then of search row.
                              " ORDER BY TOTALPARCELAS, CODPRAZO, S.CODPESQUISAPRAZO")))
    , qryPrazoImportacao(importacao({QStringLiteral("dspPrazoImportacao"), QStringLiteral("cdsPrazoImportacao")},
                                    QStringLiteral("PRAZO")))
{
}
